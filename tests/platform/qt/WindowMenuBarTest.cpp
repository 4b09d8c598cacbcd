// A window's menu bar takes its band on the screen however it was given: to
// a shown window it is measured at once; given before the first showing it
// is measured by the showing (measuring waits for the installed fonts), or
// earlier when its height is asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"
#include "tests/platform/qt/QuietWindow.h"

namespace {

using plattest::CQuietClient;
using plattest::MakeOneMenuBar;

TEST(WindowMenuBar, TheBarTakesItsBandHoweverItWasGiven)
{
    ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test"));
    struct Case {
        const char* name;
        bool givenShown;
        bool askedBeforeShowing;
        bool shownByExpanding;
    };
    const Case cases[] = {
        {"given before the showing", false, false, false},
        {"given before the showing, its height asked for", false, true, false},
        {"given to a shown window", true, false, false},
        {"given before the window is shown by its expanding", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int32_t kWidth = 160;
        constexpr int32_t kHeight = 90;
        CQuietClient client;
        PlatWindow* window = PlatCreateWindow(&client, 0, 0, kWidth, kHeight, 0x1);
        ASSERT_NE(window, nullptr);
        std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0xFF204060u);
        PlatSetWindowImage(window, image.data(), kWidth, kHeight, kWidth * 4);
        PlatMenuBarRef bar = MakeOneMenuBar("Band");
        ASSERT_NE(bar, nullptr);
        if (c.givenShown) {
            PlatShowWindow(window);
            PlatProcessPendingEvents();
        }
        PlatSetWindowMenuBar(window, PlatCreateMenuBarWidget(bar));
        int32_t asked = 0;
        if (c.askedBeforeShowing)
            asked = PlatGetWindowMenuBarHeight(window);
        if (!c.givenShown) {
            if (c.shownByExpanding)
                PlatCollapseWindow(window, false);
            else
                PlatShowWindow(window);
            PlatProcessPendingEvents();
        }
        const int32_t shown = PlatGetShownMenuBarHeight(window);
        EXPECT_GT(shown, 0);
        EXPECT_EQ(PlatGetWindowMenuBarHeight(window), shown);
        if (c.askedBeforeShowing) {
            EXPECT_EQ(asked, shown);
        }
        // The content stays where it was, below the band.
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        PlatGetWindowContentBounds(window, &left, &top, &right, &bottom);
        EXPECT_EQ(right - left, kWidth);
        EXPECT_EQ(bottom - top, kHeight);
        PlatDisposeWindow(window);
        PlatDisposeMenuBar(bar);
        PlatProcessPendingEvents();
    }
}

}  // namespace
