// The popup menu of the services: its id conventions, bounded texts and the
// message a failure shows.
#include "framework/services/CPopupMenu.h"

#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"

#include "tests/platform/qt/ScriptedTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Alerts count in the application's record, as in the editor.
class CPopupMenuTest : public plattest::ScriptedTest {
protected:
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
    ASSERT_TRUE(m.InsertItem(2, 7, "plain"));
    EXPECT_EQ(m.GetItemId(0), 1) << "stored as id + 1";
    EXPECT_EQ(m.GetItemId(2), 7);
    juce::String t;
    ASSERT_TRUE(m.GetItemText(2, t));
    EXPECT_EQ(t, juce::String("plain"));

    PlatScriptPushPopup(0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 0) << "the id given, also 0";
    PlatScriptPushPopup(1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 1), 41);
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), -1) << "dismissed";
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), -1);

    CPopupMenu sub;
    ASSERT_TRUE(sub.Create(3));
    sub.InsertItemWithId(0, 99, "inner");
    ASSERT_TRUE(m.InsertItem(3, 0, "more"));
    ASSERT_TRUE(m.SetSubMenu(3, &sub));
    EXPECT_EQ(m.GetSubMenu(3), &sub);
    PlatScriptPushPopup(3, 0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 99);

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

    m.SetBreakNumber(0);
    EXPECT_EQ(m.GetBreakNumber(), 32);
    m.SetBreakNumber(10);
    EXPECT_EQ(m.GetBreakNumber(), 10);

    g_sGlobal.iDialogCount = 0;
    PlatScriptPushAlert(1);
    EXPECT_FALSE(m.DeleteItem(5));
    auto prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].sTitle, "CPopupMenu::DeleteItem");
    EXPECT_EQ(prompts[0].sMessage, "Failed to remove menu item.");

    CPopupMenu none;
    PlatScriptPushAlert(1);
    EXPECT_FALSE(none.EnableItem(0, true));
    EXPECT_EQ(PlatScriptPrompts().back().sTitle, "HFC Error");
    EXPECT_EQ(PlatScriptPrompts().back().sMessage, "MenuRef = 0.");
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    EXPECT_EQ(m_iFailures, 0);
}

}  // namespace
