// Where a window goes so that its window manager's frame lies on the
// screen's available area: left alone when it fits, moved by the least
// that brings each edge on, and with its title bar kept on the area when
// the frame is larger than it. (The frame itself exists only under a window
// manager: the tests under one are in tests/x11.)
#include "platform/qt/PlatWindow.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WindowFrameFitTest, TheFrameIsMovedOntoTheAreaByTheLeastThatFitsIt)
{
    struct Case {
        const char* name;
        PlatScreenRect frame;
        PlatScreenRect area;
        int32_t dx, dy;
    };
    const PlatScreenRect screen{0, 0, 1280, 800};
    const Case cases[] = {
        {"on the area", {100, 100, 600, 400}, screen, 0, 0},
        {"at its very edges", {0, 0, 1280, 800}, screen, 0, 0},
        {"its title bar above the top, its border left of the edge", {-1, -17, 984, 707}, screen, 1, 17},
        {"its border beyond the right edge", {679, 183, 602, 218}, screen, -1, 0},
        {"beyond the right and bottom edges", {1000, 700, 600, 218}, screen, -320, -118},
        {"below a panel across the top", {10, 0, 400, 300}, {0, 32, 1280, 768}, 0, 32},
        {"right of a panel down the left edge", {0, 50, 400, 300}, {48, 0, 1232, 800}, 48, 0},
        {"on a second screen to the right", {1270, 10, 400, 300}, {1280, 0, 1920, 1080}, 10, 0},
        {"wider and taller than the area: the title bar's corner on it", {-50, -40, 1400, 900}, screen, 50, 40},
        {"larger than the area and beyond its far edges", {500, 300, 1400, 900}, screen, -500, -300},
        {"at the ends of int", {INT_MAX - 10, INT_MIN + 10, 100, 100}, screen, 1180 - (INT_MAX - 10), -(INT_MIN + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t dx = 12345, dy = 12345;
        PlatFitFrameOnArea(c.frame, c.area, &dx, &dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

}  // namespace
