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

namespace {

class CQuietClient : public PlatWindowClient {
public:
    int32_t OnPlatWindowEvent(PlatEvent&) override { return kPlatEventNotHandled; }
};

TEST(LastPaint, APaintOfTheMenuBarAloneKeepsTheContentPainted)
{
    ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test"));
    constexpr int32_t kWidth = 120;
    constexpr int32_t kHeight = 80;
    CQuietClient client;
    PlatWindow* window = PlatCreateWindow(&client, 0, 0, kWidth, kHeight, 0x1);
    ASSERT_NE(window, nullptr);
    PlatMenuBarRef bar = PlatCreateMenuBar("Paint");
    PlatMenuRef file = PlatCreateMenu("File");
    ASSERT_TRUE(PlatMenuInsertItem(file, 0, "Open", 0x6F70656E, 0));
    ASSERT_TRUE(PlatMenuBarAppendMenu(bar, file));
    PlatSetWindowMenuBar(window, PlatCreateMenuBarWidget(bar));
    const int32_t band = PlatGetWindowMenuBarHeight(window);
    ASSERT_GT(band, 0);
    std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0xFF336699u);
    PlatSetWindowImage(window, image.data(), kWidth, kHeight, kWidth * 4);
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

    PlatDisposeWindow(window);
    PlatDisposeMenuBar(bar);
    PlatProcessPendingEvents();
}

// Each widget shown posts a repaint of itself. A window shown from inside
// an event, as a new library window is, is exposed before those come: the
// exposure's paint is the only one.
TEST(LastPaint, AWindowShownFromInsideAnEventIsPaintedOnce)
{
    ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test"));
    constexpr int32_t kWidth = 120;
    constexpr int32_t kHeight = 80;
    CQuietClient client;
    PlatWindow* window = PlatCreateWindow(&client, 0, 0, kWidth, kHeight, 0x1);
    ASSERT_NE(window, nullptr);
    PlatMenuBarRef bar = PlatCreateMenuBar("Paint");
    PlatMenuRef file = PlatCreateMenu("File");
    ASSERT_TRUE(PlatMenuInsertItem(file, 0, "Open", 0x6F70656E, 0));
    ASSERT_TRUE(PlatMenuBarAppendMenu(bar, file));
    PlatSetWindowMenuBar(window, PlatCreateMenuBarWidget(bar));
    std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0xFF336699u);
    PlatSetWindowImage(window, image.data(), kWidth, kHeight, kWidth * 4);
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

    PlatDisposeWindow(window);
    PlatDisposeMenuBar(bar);
    PlatProcessPendingEvents();
}

}  // namespace
