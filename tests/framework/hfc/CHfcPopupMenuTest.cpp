// The framework's popup menu: insertion order and item state, tracking
// results, and the mouse capture released before the menu opens.
#include "framework/hfc/CHfcPopupMenu.h"

#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "platform/qt/PlatScript.h"

#include "tests/platform/qt/ScriptedTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PopupTest : public plattest::ScriptedTest {};

TEST_F(PopupTest, InsertionOrderAndItemState)
{
    CHfcPopupMenu m;
    EXPECT_FALSE(m.InsertItem(0, 1, "no menu", 0));
    ASSERT_TRUE(m.Create(0));
    EXPECT_FALSE(m.Create(0)) << "already created";
    ASSERT_TRUE(m.InsertItem(0, 10, "first", 0));
    ASSERT_TRUE(m.InsertItem(1, 11, "second", 0));
    ASSERT_TRUE(m.InsertItem(1, 12, "a&b", CHfcPopupMenu::kItemDisabled));
    ASSERT_TRUE(m.InsertItem(3, 0, "", CHfcPopupMenu::kItemSeparator));
    EXPECT_FALSE(m.InsertItem(9, 13, "beyond", 0));
    EXPECT_EQ(m.GetNumItems(), 4);
    char buf[8];
    ASSERT_TRUE(m.GetItemText(1, buf, sizeof buf));
    EXPECT_STREQ(buf, "a&b");
    char small[4];
    ASSERT_TRUE(m.GetItemText(2, small, sizeof small));
    EXPECT_STREQ(small, "sec");
    EXPECT_EQ(m.GetItemId(0), 10);
    EXPECT_EQ(m.GetItemId(1), 12);
    EXPECT_EQ(m.GetItemId(2), 11);
    EXPECT_EQ(m.GetItemId(99), 0);
    EXPECT_FALSE(m.IsItemEnabled(1));
    EXPECT_TRUE(m.CheckItem(2, true));
    EXPECT_TRUE(m.IsItemChecked(2));
    EXPECT_TRUE(m.CheckAllItems(false));
    EXPECT_FALSE(m.IsItemChecked(2));
    EXPECT_TRUE(m.EnableAllItems(true));
    EXPECT_TRUE(m.IsItemEnabled(1));
    EXPECT_TRUE(m.SetItemId(0, 77));
    EXPECT_EQ(m.GetItemId(0), 77);
    EXPECT_TRUE(m.RenameItem(0, "renamed"));
    EXPECT_TRUE(m.DeleteItem(0));
    EXPECT_EQ(m.GetNumItems(), 3);
    EXPECT_TRUE(m.Destroy());
    EXPECT_FALSE(m.Destroy());
}

TEST_F(PopupTest, TrackingResults)
{
    CHfcPopupMenu m, sub;
    ASSERT_TRUE(m.Create(0));
    ASSERT_TRUE(sub.Create(5));
    m.InsertItem(0, 100, "zero", 0);
    m.InsertItem(1, 101, "one", 0);
    m.InsertItem(2, 0, "more", 0);
    sub.InsertItem(0, 200, "deep zero", 0);
    sub.InsertItem(1, 201, "deep one", 0);
    ASSERT_TRUE(m.SetSubMenu(2, &sub));

    PlatScriptPushPopup(1);
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 1);
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), -1) << "dismissed";
    PlatScriptPushPopup(2, 1);
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), (5 << 16 | 2) - 1);
    PlatScriptPushPopup(0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 1), 100);
    PlatScriptPushPopup(2, 0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 200) << "ids of submenu items too";
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 0) << "dismissed";
    CHfcPopupMenu none;
    EXPECT_EQ(none.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0) << "no menu";
    EXPECT_EQ(m_iFailures, 0);
}

class CaptureHolder : public CHfcMouseListener {
public:
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        bLost = true;
        return true;
    }
    bool bLost = false;
};

TEST_F(PopupTest, CaptureIsReleasedBeforeTheMenuOpens)
{
    ASSERT_TRUE(CHfcMouse::Initialize(true));
    CaptureHolder holder;
    CHfcMouse::sm_pInstance->SetCapture(&holder, nullptr);
    CHfcPopupMenu m;
    ASSERT_TRUE(m.Create(0));
    m.InsertItem(0, 1, "only", 0);
    bool lostBeforeShown = false;
    PlatScriptAnswer a;
    a.eKind = PlatScriptKind::PopupMenu;
    a.iValue = 0;
    a.fnWhileShown = [&](void*) { lostBeforeShown = holder.bLost; };
    PlatScriptPush(a);
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0);
    EXPECT_TRUE(lostBeforeShown);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    CHfcMouse::Uninitialize();
}

}  // namespace
