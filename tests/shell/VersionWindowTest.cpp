// The version window: centred on the window in front, as the dialogs are,
// or in the frame's client area when none is shown, its title, kind
// and size, out of the window registry, the version and the publisher's
// line drawn on its first tick and nothing on later ones, its deactivation
// ignored, and the window rendered in the three colour schemes.
#include "shell/CVersionInfoWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/hfc/CEfResourceManager.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

class VersionWindowTest : public ShellWindowEnv {
protected:
    // The pixels of a text row that differ from the screen behind it.
    static int LitPixels(const CHfcBmp* image, int x, int y, int chars)
    {
        // The background is sampled three pixels left of the text and halfway down the row, where
        // no character reaches. The count is only meaningful where the background is even along
        // the whole row.
        const uint32_t back = image->GetPixel(x - 3, y + 4);
        int lit = 0;
        // A character cell is 6 pixels wide and a row 9 high, so 15 characters give 15 * 6 * 9 =
        // 810 pixels to look at.
        for (int row = y; row < y + 9; ++row)
            for (int col = x; col < x + 6 * chars; ++col)
                lit += image->GetPixel(col, row) != back ? 1 : 0;
        return lit;
    }
};

}  // namespace

TEST_F(VersionWindowTest, ItOpensCentredOnItsWindowOrInTheClientArea)
{
    struct Case {
        const char* name;
        tagHfcRect client;
        tagHfcRect over;
        int x, y;
    };
    const Case cases[] = {
        {"a wide screen", {0, 0, 1280, 800}, {0, 0, 1280, 800}, 469, 261},
        {"an odd size", {0, 0, 1025, 769}, {0, 0, 1025, 769}, 341, 245},
        {"smaller than the window", {0, 0, 300, 250}, {0, 0, 300, 250}, 0, 0},
        {"a library window at the top left", {0, 0, 1280, 800}, {0, 0, 982, 667}, 320, 194},
        {"a window to the right", {0, 0, 1280, 800}, {600, 100, 1194, 582}, 726, 202},
        {"a window against the right and bottom edges", {0, 0, 1280, 800}, {980, 600, 1280, 800}, 938, 499},
        {"a window smaller than it at the top left", {0, 0, 1280, 800}, {10, 5, 110, 55}, 0, 0},
    };
    // The window is 342 x 279, so half of it is 171 x 139, rounded down. Over {600, 100, 1194,
    // 582} the middle is 897, 341, which gives 726, 202. Against the right edge, 1130 - 171 = 959
    // is held back to 1280 - 342 = 938. A negative result becomes 0, and this limit wins when the
    // client area is smaller than the window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = -1, y = -1;
        CVersionInfoWindow::CalcOpenPosition(c.client, c.over, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(VersionWindowTest, ItOpensOverTheWindowInFront)
{
    auto* library = new CStubLibraryWindow;
    ASSERT_TRUE(library->Create("Untitled", 200, 150, m_pFrame));
    library->Show();
    // Activating the library window makes it the one in front, which Open then centres on.
    library->Activate();
    CVersionInfoWindow* w = CVersionInfoWindow::Open(m_pFrame);
    ASSERT_NE(w, nullptr);
    int x = -1, y = -1;
    w->GetWindowPosition(&x, &y);
    // The same halves, 171 and 139, now taken from the middle of a real window at 200, 150.
    EXPECT_EQ(x, 200 + library->GetWidth() / 2 - 171);
    EXPECT_EQ(y, 150 + library->GetHeight() / 2 - 139);
    EXPECT_TRUE(w->Destroy(false));
    library->CHfcWindow::Destroy();
    Deliver();
}

TEST_F(VersionWindowTest, TheWindowIsTheVersionToolWindowOutsideTheRegistry)
{
    const int registered = m_pRegistry->GetWindowCount();
    // Read before Open, because the window takes this number for itself even though it is not
    // entered in the registry and the window count stays the same.
    const int32_t number = m_pRegistry->GetNextWindowNumber();
    CVersionInfoWindow* w = CVersionInfoWindow::Open(m_pFrame);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g_sGlobal.pVersionInfoWindow, w);
    char title[64] = {};
    w->GetTitle(title, sizeof(title));
    EXPECT_STREQ(title, "Version");
    EXPECT_EQ(w->GetWindowId().windowNumber, number);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindVersion);
    EXPECT_EQ(w->GetWidth(), 342);
    EXPECT_EQ(w->GetHeight(), 279);
    EXPECT_EQ(m_pRegistry->GetWindowCount(), registered);
    // While the global pointer is set, Open hands back the existing window. Destroy resets the
    // pointer, so a later Open makes a new one.
    EXPECT_EQ(CVersionInfoWindow::Open(m_pFrame), w) << "opened once";
    char text[32];
    CVersionInfoLayer::GetVersionText(text, sizeof(text));
    EXPECT_STREQ(text, "Version 1.0.0.0");
    EXPECT_TRUE(w->Destroy(false));
    EXPECT_EQ(g_sGlobal.pVersionInfoWindow, nullptr);
}

TEST_F(VersionWindowTest, TheFirstTickDrawsTheTextAndLaterTicksNothing)
{
    // Created directly instead of through Open, so that the counting wrapper can record the update
    // rectangles. The window needs only the frame; no program or bank is passed.
    auto* w = new CPaintCounting<CVersionInfoWindow>;
    ASSERT_TRUE(w->Create("Version", 10, 10, tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, nullptr, nullptr}));
    w->Show();
    EXPECT_GT(LitPixels(w->GetImage(), 30, 228, 15), 40) << "the version line";
    EXPECT_GT(LitPixels(w->GetImage(), 30, 246, 20), 40) << "the publisher's line";
    // Drops what opening the window recorded, so that the single update found next belongs to the
    // tick.
    w->asUpdates.clear();
    Tick();
    ASSERT_EQ(w->asUpdates.size(), 1u) << "the whole page, once";
    EXPECT_EQ(w->asUpdates[0].right - w->asUpdates[0].left, 342);
    w->asUpdates.clear();
    Tick();
    Tick();
    EXPECT_TRUE(w->asUpdates.empty());
}

TEST_F(VersionWindowTest, ItIgnoresItsOwnDeactivation)
{
    CVersionInfoWindow* w = CVersionInfoWindow::Open(m_pFrame);
    ASSERT_NE(w, nullptr);
    w->OnActivated();
    // Makes sure activation really set a focus; without one, the check after OnDeactivated would
    // prove nothing.
    ASSERT_NE(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    w->OnDeactivated();
    // The focus is held as a key listener pointer, so the layer is converted to that base before
    // the addresses are compared.
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), static_cast<CHfcKeyListener*>(w->GetMainLayer()));
}

TEST_F(VersionWindowTest, TheWindowInTheThreeColourSchemes)
{
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        g_sGlobal.iBackgroundColourInUse = scheme;
        CVersionInfoWindow* w = CVersionInfoWindow::Open(m_pFrame);
        ASSERT_NE(w, nullptr);
        Tick();
        static const char* const kBackgrounds[3] = {"BG_VersionInfo", "BG_VersionInfoBlack", "BG_VersionInfoWhite"};
        // The table is indexed by scheme number, so its order must match the values of
        // iBackgroundColourInUse.
        EXPECT_EQ(w->GetMainLayer()->GetBackground(), GetBitmap(kBackgrounds[scheme]));
        Render(w, std::string("version-") + std::to_string(scheme));
        // The window has to go before the next round. Open would otherwise return this one again,
        // still with the background of the previous scheme.
        w->CHfcWindow::Destroy();
        Deliver();
    }
    g_sGlobal.iBackgroundColourInUse = 0;
}
