// The framework's popup menu: insertion order and item state, tracking
// results, menus loaded from the interface file, texts in bytes that are
// not UTF-8, and the mouse capture released before the menu opens.
#include "framework/hfc/CHfcPopupMenu.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcMouseListener.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"

#include "tests/platform/qt/ScriptedTest.h"
#include "tests/support/MenuFileFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests the popup menu both when built item by item and when loaded from the interface file by
// name or id. A menu has to be created or loaded before it takes items, and each tracking call
// uses up one scripted answer pushed before it. TrackPopup packs its result as (menu id << 16 |
// index + 1) - 1, which is the plain index for a menu of id 0, and gives -1 when nothing is
// chosen. TrackPopupById gives the id of the chosen item instead, and 0 when nothing is chosen.
class PopupTest : public plattest::ScriptedTest {};

TEST_F(PopupTest, InsertionOrderAndItemState)
{
    CHfcPopupMenu m;
    EXPECT_FALSE(m.InsertItem(0, 1, "no menu", 0));
    ASSERT_TRUE(m.Create(0));
    EXPECT_FALSE(m.Create(0)) << "already created";
    ASSERT_TRUE(m.InsertItem(0, 10, "first", 0));
    ASSERT_TRUE(m.InsertItem(1, 11, "second", 0));
    // Going in at index 1 moves "second" to 2, which is why the ids read back below are 10, 12,
    // 11.
    ASSERT_TRUE(m.InsertItem(1, 12, "a&b", CHfcPopupMenu::kItemDisabled));
    ASSERT_TRUE(m.InsertItem(3, 0, "", CHfcPopupMenu::kItemSeparator));
    // The four items allow an insertion index of up to 4, the place just past the last, so 9 is
    // refused.
    EXPECT_FALSE(m.InsertItem(9, 13, "beyond", 0));
    EXPECT_EQ(m.GetNumItems(), 4);
    char buf[8];
    ASSERT_TRUE(m.GetItemText(1, buf, sizeof buf));
    EXPECT_STREQ(buf, "a&b");
    char small[4];
    ASSERT_TRUE(m.GetItemText(2, small, sizeof small));
    // Four bytes hold three characters and the closing zero, so a long text is cut, yet the call
    // still succeeds.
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
    // This item was inserted disabled, so the call for all items has really changed it.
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
    // The submenu's id 5 fills the upper half and index 1 the lower: 327680 | 2 is 327682, less 1
    // is 327681.
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), (5 << 16 | 2) - 1);
    PlatScriptPushPopup(0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 1), 100);
    PlatScriptPushPopup(2, 0);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 200) << "ids of submenu items too";
    PlatScriptPushPopup(-1);
    EXPECT_EQ(m.TrackPopupById(0, 0, nullptr, 0), 0) << "dismissed";
    CHfcPopupMenu none;
    EXPECT_EQ(none.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0) << "no menu";
    // A menu of its own id reports it for its own items too.
    CHfcPopupMenu own;
    ASSERT_TRUE(own.Create(7));
    own.InsertItem(0, 300, "only", 0);
    PlatScriptPushPopup(0);
    // 7 << 16 is 458752. Setting the low bit and taking 1 away again gives 458752, so index 0
    // leaves the lower half empty.
    EXPECT_EQ(own.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), (7 << 16 | 1) - 1);
    EXPECT_EQ(m_iFailures, 0);
}

std::string TextOf(CHfcPopupMenu& m, int32_t index)
{
    char text[256] = {};
    // A failed read gives a visible "(none)", so that it can not be mistaken for an item whose
    // text is empty. The result is copied into a string before the local buffer goes.
    return m.GetItemText(index, text, sizeof text) ? text : "(none)";
}

TEST_F(PopupTest, AMenuLoadedFromTheInterfaceFileHasItsItemsAndSubmenus)
{
    const menufile::CResourceFolder resources;
    ASSERT_TRUE(resources.IsReady());
    // By name and by id: the same menu.
    CHfcPopupMenu byName, byId;
    ASSERT_TRUE(byName.LoadFromNib("main", "ListMenu"));
    ASSERT_TRUE(byId.Load(128));
    for (CHfcPopupMenu* m : {&byName, &byId}) {
        EXPECT_EQ(m->GetMenuId(), 128);
        ASSERT_EQ(m->GetNumItems(), 5);
        EXPECT_EQ(TextOf(*m, 0), "Copy");
        // An item's id can be a four-character command, as here, or a plain number such as the 12
        // of the next item.
        EXPECT_EQ(m->GetItemId(0), static_cast<int32_t>(HfcMakeCommandId("copy")));
        EXPECT_TRUE(m->IsItemEnabled(0));
        EXPECT_EQ(TextOf(*m, 1), "Paste");
        EXPECT_EQ(m->GetItemId(1), 12);
        EXPECT_FALSE(m->IsItemEnabled(1));
        EXPECT_TRUE(PlatMenuIsSeparator(m->GetMenuHandle(), 2));
        EXPECT_EQ(m->GetItemId(3), -3);
        EXPECT_TRUE(m->IsItemChecked(3));
        EXPECT_FALSE(m->IsItemChecked(0));
        EXPECT_EQ(TextOf(*m, 4), "Category");
        // Loading makes a popup object for the submenu as well, with an id of its own, and
        // FromHandle leads from the platform handle back to it.
        CHfcPopupMenu* sub = CHfcPopupMenu::FromHandle(PlatMenuGetSubMenu(m->GetMenuHandle(), 4));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetMenuId(), 129);
        ASSERT_EQ(sub->GetNumItems(), 2);
        EXPECT_EQ(TextOf(*sub, 0), "Lead");
        EXPECT_EQ(TextOf(*sub, 1), menufile::ShownCafe());
        EXPECT_EQ(sub->GetItemId(1), 201);
    }
    EXPECT_FALSE(byName.LoadFromNib("main", "ListMenu")) << "a second load";
    EXPECT_FALSE(byId.Load(130)) << "a second load";
    // The refused second load asked for 130, so an id of 128 shows that the first menu was left
    // untouched.
    EXPECT_EQ(byId.GetMenuId(), 128);
    EXPECT_EQ(byId.GetNumItems(), 5);

    // Chosen items give the results of a menu built by hand.
    struct Case {
        const char* what;
        int32_t item, subItem;
        int32_t tracked, byId;
    };
    // Index 3 in menu 128 is 8388608 + 3, and index 1 in submenu 129 is 8454144 + 1. The id -3
    // comes back as it is, since by id only 0 stands for no choice.
    const Case cases[] = {
        {"first item", 0, -1, (128 << 16 | 1) - 1, static_cast<int32_t>(HfcMakeCommandId("copy"))},
        {"a negative id", 3, -1, (128 << 16 | 4) - 1, -3},
        {"in the submenu", 4, 1, (129 << 16 | 2) - 1, 201},
        {"disabled: no choice", 1, -1, -1, 0},
        {"the item opening the submenu: no choice", 4, -1, -1, 0},
        {"dismissed", -1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pushed again before the second call, because the first one uses up its answer.
        PlatScriptPushPopup(c.item, c.subItem);
        EXPECT_EQ(byName.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), c.tracked);
        PlatScriptPushPopup(c.item, c.subItem);
        EXPECT_EQ(byName.TrackPopupById(0, 0, nullptr, 0), c.byId);
    }
    EXPECT_EQ(m_iFailures, 0);

    // The submenus go with the menu.
    PlatMenu* subHandle = PlatMenuGetSubMenu(byName.GetMenuHandle(), 4);
    EXPECT_TRUE(byName.Destroy());
    // The handle was fetched while the menu existed and serves here only as a key. Null shows that
    // the destroyed submenu is no longer registered.
    EXPECT_EQ(CHfcPopupMenu::FromHandle(subHandle), nullptr);
    EXPECT_TRUE(byName.LoadFromNib("main", "Bar menu")) << "loadable again";
    EXPECT_EQ(TextOf(byName, 0), "Popup one") << "a bar's menu of that name is no popup";
    EXPECT_EQ(byName.GetMenuId(), 130);
}

TEST_F(PopupTest, MenusThatAreMissingOrBrokenDoNotLoad)
{
    const menufile::CResourceFolder resources;
    ASSERT_TRUE(resources.IsReady());
    struct Case {
        const char* what;
        const char* nib;
        const char* name;  // null: by id
        int32_t id;
    };
    const Case cases[] = {
        {"unknown name", "main", "NoSuchMenu", 0},
        {"unknown id", "main", nullptr, 999},
        {"id 0", "main", nullptr, 0},
        {"negative id", "main", nullptr, -128},
        {"no interface file", "nothere", "ListMenu", 0},
        {"no name", "main", nullptr, -1},
        {"item id beyond 32 bits", "main", "BadItemId", 0},
        {"menu id beyond 16 bits", "main", "BadMenuId", 0},
        {"submenu id negative", "main", "BadSubMenuId", 0},
        {"submenus too deep", "main", "TooDeep", 0},
        {"a broken one by id", "main", nullptr, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHfcPopupMenu m;
        // A row with a name or a negative id goes through LoadFromNib, the others through Load. Id
        // 999 is thus looked up by number, while the row with -1 passes a null name.
        EXPECT_FALSE(c.name != nullptr || c.id < 0 ? m.LoadFromNib(c.nib, c.name) : m.Load(c.id));
        EXPECT_EQ(m.GetMenuHandle(), nullptr) << "nothing is left created";
    }
    // The first menu of a name is the one.
    tagHfcMenuSpec spec;
    ASSERT_TRUE(HfcParseMenuSpec(menufile::Document(), "ListMenu", 0, &spec));
    EXPECT_EQ(spec.iMenuId, 128);
    // A null name makes the id decide. That reaches the later menu of the same name, which a
    // search by name never gets to because it stops at the first.
    ASSERT_TRUE(HfcParseMenuSpec(menufile::Document(), nullptr, 140, &spec));
    EXPECT_EQ(spec.aItems.at(0).sText, "Second of the name");
    EXPECT_FALSE(HfcParseMenuSpec("<Interface><Menu Name=\"x\"", "x", 0, &spec)) << "not XML";
}

TEST_F(PopupTest, ItemTextsInBytesThatAreNotUtf8ShowAReplacementCharacter)
{
    CHfcPopupMenu m;
    ASSERT_TRUE(m.Create(0));
    // Qt alone would give three for the cut sequence F0 90 80.
    ASSERT_TRUE(m.InsertItem(0, 1, "2\xF0xxxxxxxxxx", 0));
    ASSERT_TRUE(m.InsertItem(1, 2, "\xF0\x90\x80z", 0));
    EXPECT_EQ(TextOf(m, 0), "2\xEF\xBF\xBDxxxxxxxxxx");
    // F0 90 80 is a proper start of a four-byte character that the z cuts short, so the three
    // bytes together become one mark and the z is kept.
    EXPECT_EQ(TextOf(m, 1), "\xEF\xBF\xBDz");
    ASSERT_TRUE(m.RenameItem(1, "\xE9t\xE9"));
    EXPECT_EQ(TextOf(m, 1), "\xEF\xBF\xBDt\xEF\xBF\xBD");
    // A short buffer takes whole characters only.
    char small[4] = {};
    ASSERT_TRUE(m.GetItemText(0, small, sizeof small));
    // The buffer has room for three bytes besides the closing zero. "2" takes one and the mark
    // needs three, so the text ends before the mark instead of inside it.
    EXPECT_STREQ(small, "2");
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
    // Creates the shared instance that the next lines use, and Uninitialize at the end takes it
    // away again.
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
    // Runs while the menu is up and notes the flag at that moment. A look after TrackPopup
    // returned would show that the capture was lost, but not that it was lost first.
    a.fnWhileShown = [&](void*) { lostBeforeShown = holder.bLost; };
    PlatScriptPush(a);
    // Menu id 0 and index 0 give 0, so this is the item chosen by the script and not a dismissal.
    EXPECT_EQ(m.TrackPopup(0, 0, static_cast<CHfcWindow*>(nullptr), 0), 0);
    EXPECT_TRUE(lostBeforeShown);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    CHfcMouse::Uninitialize();
}

}  // namespace
