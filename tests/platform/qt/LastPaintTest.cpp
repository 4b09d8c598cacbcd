// The content area last painted: a paint that draws none of the content
// (the band of the menu bar alone, as when the bar changes) leaves the area
// the last paint of the content drew, so that "painted" stays true.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"
#include "tests/platform/qt/QuietWindow.h"

namespace {

using plattest::CQuietClient;
using plattest::MakeOneMenuBar;

constexpr int32_t kWidth = 120;
constexpr int32_t kHeight = 80;

// A window with a menu bar and an image of one colour, not shown yet;
// disposed of with the object.
struct CPaintedWindow {
    CQuietClient client;
    PlatWindow* window = nullptr;
    PlatMenuBarRef bar = nullptr;
    std::vector<uint32_t> image = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, 0xFF336699u);

    bool Make()
    {
        if (!PlatEventLoopInitialise(0, nullptr, "tl2test"))
            return false;
        window = PlatCreateWindow(&client, 0, 0, kWidth, kHeight, 0x1);
        bar = MakeOneMenuBar("Paint");
        if (window == nullptr || bar == nullptr)
            return false;
        PlatSetWindowMenuBar(window, PlatCreateMenuBarWidget(bar));
        PlatSetWindowImage(window, image.data(), kWidth, kHeight, kWidth * 4);
        return true;
    }
    ~CPaintedWindow()
    {
        if (window != nullptr)
            PlatDisposeWindow(window);
        if (bar != nullptr)
            PlatDisposeMenuBar(bar);
        PlatProcessPendingEvents();
    }
};

TEST(LastPaint, APaintOfTheMenuBarAloneKeepsTheContentPainted)
{
    CPaintedWindow painted;
    ASSERT_TRUE(painted.Make());
    PlatWindow* window = painted.window;
    const int32_t band = PlatGetWindowMenuBarHeight(window);
    ASSERT_GT(band, 0);
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_FALSE(PlatGetLastPaintedRect(window, &x, &y, &w, &h));
    PlatShowWindow(window);
    PlatRepaintWindowNow(window);
    ASSERT_TRUE(PlatGetLastPaintedRect(window, &x, &y, &w, &h));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    PlatInvalidateWindow(window, 0, -band, kWidth, band);
    PlatRepaintWindowNow(window);
    ASSERT_TRUE(PlatGetLastPaintedRect(window, &x, &y, &w, &h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    // A part of the content painted is the last area painted.
    PlatInvalidateWindow(window, 10, 20, 30, 40);
    PlatRepaintWindowNow(window);
    ASSERT_TRUE(PlatGetLastPaintedRect(window, &x, &y, &w, &h));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
}

// Each widget shown posts a repaint of itself. A window shown from inside
// an event, as a new library window is, is exposed before those come: the
// exposure's paint is the only one.
TEST(LastPaint, AWindowShownFromInsideAnEventIsPaintedOnce)
{
    CPaintedWindow painted;
    ASSERT_TRUE(painted.Make());
    PlatWindow* window = painted.window;
    bool shown = false;
    ASSERT_TRUE(PlatPostToMainThread([window, &shown] { shown = PlatShowWindow(window); }));
    int32_t x = 0, y = 0, w = 0, h = 0;
    for (int i = 0; i < 200 && !PlatGetLastPaintedRect(window, &x, &y, &w, &h); ++i) {
        PlatProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(shown);
    ASSERT_TRUE(PlatGetLastPaintedRect(window, &x, &y, &w, &h));
    for (int i = 0; i < 20; ++i) {
        PlatProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(PlatGetContentPaintCount(window), 1);
    EXPECT_EQ(PlatGetShownPixel(window, 5, 5), 0xFF336699u);
}

}  // namespace
