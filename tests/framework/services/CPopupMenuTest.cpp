// The popup menu of the services: its id conventions, bounded texts, the
// message a failure shows, and menus loaded from the interface file.
#include "framework/services/CPopupMenu.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"

#include "tests/platform/qt/ScriptedTest.h"
#include "tests/support/MenuFileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Alerts count in the application's record, as in the editor.
class CPopupMenuTest : public plattest::ScriptedTest {
protected:
    // The base is set up first and torn down last, so the hooks are only in place while the
    // scripted platform is.
    void SetUp() override
    {
        plattest::ScriptedTest::SetUp();
        InstallAppGlobalServiceHooks();
    }
    void TearDown() override
    {
        RemoveAppGlobalServiceHooks();
        plattest::ScriptedTest::TearDown();
    }
};

TEST_F(CPopupMenuTest, IdConventions)
{
    CPopupMenu m;
    ASSERT_TRUE(m.Create(0));
    ASSERT_TRUE(m.InsertItemWithId(0, 0, "Cutoff"));
    ASSERT_TRUE(m.InsertItemWithId(1, 41, "Resonance"));
    // InsertItem stores the id as given, 7, while InsertItemWithId stores 1 for 0 and 42 for 41.
    // TrackPopupById takes the 1 off again.
    ASSERT_TRUE(m.InsertItem(2, 7, "plain"));
    EXPECT_EQ(m.GetItemId(0), 1) << "stored as id + 1";
    EXPECT_EQ(m.GetItemId(2), 7);
    juce::String t;
    ASSERT_TRUE(m.GetItemText(2, t));
    EXPECT_EQ(t, juce::String("plain"));

    // The script is given the position of the item to choose, not its id, and has to be told
    // before the call that opens the menu. Each call uses up one answer.
    PlatScriptPushPopup(0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 0) << "the id given, also 0";
    PlatScriptPushPopup(1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 1), 41);
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), -1) << "dismissed";
    PlatScriptPushPopup(-1);
    // The cast picks the overload; a bare nullptr would not say which one is meant.
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), -1);

    CPopupMenu sub;
    ASSERT_TRUE(sub.Create(3));
    sub.InsertItemWithId(0, 99, "inner");
    ASSERT_TRUE(m.InsertItem(3, 0, "more"));
    ASSERT_TRUE(m.SetSubMenu(3, &sub));
    EXPECT_EQ(m.GetSubMenu(3), &sub);
    // Two positions: item 3 of the menu, then item 0 of its submenu. The id comes from the
    // submenu's item, so the 0 given to "more" plays no part.
    PlatScriptPushPopup(3, 0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 99);

    // The largest id plus 1 does not fit in 32 bits and is stored as the smallest negative number.
    // That must not be taken for a dismissed menu.
    ASSERT_TRUE(m.InsertItemWithId(4, std::numeric_limits<int32_t>::max(), "largest"));
    PlatScriptPushPopup(4);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), std::numeric_limits<int32_t>::max()) << "id + 1 wraps back";
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CPopupMenuTest, TextsAreBoundedAndFailuresShowAMessage)
{
    CPopupMenu m;
    ASSERT_TRUE(m.Create(0));
    ASSERT_TRUE(m.InsertItemWithId(0, 1, juce::String::repeatedString("x", 400)));
    juce::String t;
    ASSERT_TRUE(m.GetItemText(0, t));
    EXPECT_EQ(t.length(), 255);

    // Zero is not kept as a break number: 32 is read back instead.
    m.SetBreakNumber(0);
    EXPECT_EQ(m.GetBreakNumber(), 32);
    m.SetBreakNumber(10);
    EXPECT_EQ(m.GetBreakNumber(), 10);

    g_sGlobal.iDialogCount = 0;
    PlatScriptPushAlert(1);
    // The menu has one item, so position 5 is outside it. The alert this raises takes the answer
    // pushed just before.
    EXPECT_FALSE(m.DeleteItem(5));
    auto prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].sTitle, "CPopupMenu::DeleteItem");
    EXPECT_EQ(prompts[0].sMessage, "Failed to remove menu item.");

    // Never created, so it has no menu handle. This failure is reported under another title than
    // that of a bad position in an existing menu.
    CPopupMenu none;
    PlatScriptPushAlert(1);
    EXPECT_FALSE(none.EnableItem(0, true));
    EXPECT_EQ(PlatScriptPrompts().back().sTitle, "HFC Error");
    EXPECT_EQ(PlatScriptPrompts().back().sMessage, "MenuRef = 0.");
    // Back at 0 after two alerts, so each one that was counted when it opened was also taken off
    // when it closed.
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    EXPECT_EQ(m_iFailures, 0);
}

// Loaded items keep the id convention: TrackPopupById returns the Id the
// file gives, also in a submenu, which is a CPopupMenu of its own.
TEST_F(CPopupMenuTest, AMenuLoadedFromTheInterfaceFileReturnsTheIdsOfTheFile)
{
    // Declared before the menus, so the folder is there for every load in this test.
    const menufile::CResourceFolder resources;
    ASSERT_TRUE(resources.IsReady());
    CPopupMenu byName, byId;
    // The same menu by two routes, by name and by number; the loop below expects the same content
    // from both.
    ASSERT_TRUE(byName.LoadFromNib("main", "ListMenu"));
    ASSERT_TRUE(byId.Load(128));
    for (CPopupMenu* m : {&byName, &byId}) {
        ASSERT_EQ(m->GetNumItems(), 5);
        juce::String t;
        ASSERT_TRUE(m->GetItemText(1, t));
        EXPECT_EQ(t, juce::String("Paste"));
        EXPECT_EQ(m->GetItemId(1), 13) << "stored as id + 1";
        EXPECT_FALSE(m->IsItemEnabled(1));
        EXPECT_TRUE(m->IsItemChecked(3));
        EXPECT_TRUE(PlatMenuIsSeparator(m->GetMenuHandle(), 2));
        CPopupMenu* sub = m->GetSubMenu(4);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->GetNumItems(), 2);
        ASSERT_TRUE(sub->GetItemText(1, t));
        EXPECT_EQ(t.toStdString(), menufile::ShownCafe());
    }
    struct Case {
        const char* what;
        // Positions for the script. A subItem of -1 means the choice is not in a submenu, an item
        // of -1 that the menu is dismissed.
        int32_t item, subItem;
        // byId is the id from the file. tracked is the menu's number in the high 16 bits and the
        // item's position, counted from 1, in the low ones, less 1: for the first item of menu 128
        // that is 8388609 - 1 = 8388608. The submenu counts as menu 129.
        int32_t byId, tracked;
    };
    const Case cases[] = {
        {"four characters", 0, -1, static_cast<int32_t>(HfcMakeCommandId("copy")), (128 << 16 | 1) - 1},
        {"negative", 3, -1, -3, (128 << 16 | 4) - 1},
        {"in the submenu", 4, 0, 200, (129 << 16 | 1) - 1},
        {"disabled", 1, -1, -1, -1},
        {"dismissed", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatScriptPushPopup(c.item, c.subItem);
        EXPECT_EQ(byName.TrackPopupById(0, 0, nullptr, 0), c.byId);
        // Pushed a second time because the call above has used up the first answer.
        PlatScriptPushPopup(c.item, c.subItem);
        EXPECT_EQ(byName.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), c.tracked);
    }

    EXPECT_FALSE(byName.LoadFromNib("main", "Bar menu")) << "a second load";
    EXPECT_FALSE(byName.Load(130)) << "a second load";
    // A refused load leaves the items of the first one untouched.
    EXPECT_EQ(byName.GetNumItems(), 5);
    CPopupMenu missing;
    EXPECT_FALSE(missing.LoadFromNib("main", "NoSuchMenu"));
    EXPECT_FALSE(missing.Load(999));
    EXPECT_FALSE(missing.LoadFromNib("main", "TooDeep"));
    // None of the three failed loads may leave a half-built menu behind.
    EXPECT_EQ(missing.GetMenuHandle(), nullptr);
    EXPECT_TRUE(byName.Destroy());
    // Destroy also lets go of the submenu that the load had made.
    EXPECT_EQ(byName.GetSubMenu(4), nullptr);
    EXPECT_EQ(m_iFailures, 0) << "no message box, which nobody answered";
}

}  // namespace
