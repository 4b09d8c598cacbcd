// The fonts loaded ahead on a worker: started once and only from the main
// thread, a menu bar measured while the worker may still run gets its
// height, and waiting for the worker may be asked any number of times.
#include "platform/qt/PlatFonts.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"
#include "tests/platform/qt/QuietWindow.h"

namespace {

using plattest::CQuietClient;
using plattest::MakeOneMenuBar;

TEST(FontsAhead, StartOnceFromTheMainThreadAndTheFirstTextWaitsForThem)
{
    ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test"));
    bool offMain = true;
    std::thread([&] { offMain = PlatLoadFontsAhead(); }).join();
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(PlatLoadFontsAhead());
    EXPECT_TRUE(PlatLoadFontsAhead());

    CQuietClient client;
    PlatWindow* window = PlatCreateWindow(&client, 0, 0, 400, 300, 0x1);
    ASSERT_NE(window, nullptr);
    PlatMenuBarRef bar = MakeOneMenuBar("Fonts");
    ASSERT_NE(bar, nullptr);
    PlatSetWindowMenuBar(window, PlatCreateMenuBarWidget(bar));
    EXPECT_GT(PlatGetWindowMenuBarHeight(window), 0);

    PlatWaitForFontsAhead();
    PlatWaitForFontsAhead();
    EXPECT_TRUE(PlatLoadFontsAhead());
    PlatDisposeWindow(window);
    PlatDisposeMenuBar(bar);
    PlatProcessPendingEvents();
}

}  // namespace
