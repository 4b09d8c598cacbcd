// The knob-assign menu through the scripted popup: the categories and their
// numbered items, the number each choice returns, the check mark, the LFO
// sync texts, empty texts for missing strings, and the menus freed again.
#include "shell/CKnobAssignMenu.h"

#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/CX8830ProgramData.h"
#include "framework/ef/CX8830StringTable.h"
#include "framework/services/CPopupMenu.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"

#include "tests/platform/qt/ScriptedTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One item of the menu as it was shown.
struct tagShownItem {
    std::string sText;
    int64_t iRef = 0;  // the stored reference value: the number + 1
    bool bChecked = false;
    // A vector may be a member of the very type it holds, because std::vector accepts an
    // incomplete element type since C++17. That lets one struct describe both a category title and
    // the items under it.
    std::vector<tagShownItem> asSub;
};

// Copies the menu into plain values, going down into submenus by recursion. A copy is needed
// because the menu is freed when Execute returns, while the tests compare texts and marks
// afterwards.
std::vector<tagShownItem> Snapshot(PlatMenu* menu)
{
    std::vector<tagShownItem> items;
    for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
        tagShownItem item;
        PlatMenuGetItemText(menu, i, &item.sText);
        PlatMenuGetItemRef(menu, i, &item.iRef);
        item.bChecked = PlatMenuIsItemChecked(menu, i);
        if (PlatMenu* sub = PlatMenuGetSubMenu(menu, i))
            item.asSub = Snapshot(sub);
        items.push_back(item);
    }
    return items;
}

// Installs a string table as the process's table for its lifetime: the
// shipped one, an empty one to be filled, or none at all.
class CScopedStringTable {
public:
    enum class Kind { Shipped, Empty, None };
    // The previous table is saved in the initialiser list, before the body overwrites the global
    // pointer. With Kind::None nothing is built, so get() yields null and the process has no table
    // at all.
    explicit CScopedStringTable(Kind kind) : m_pSaved(CEfStringTable::sm_pInstance)
    {
        if (kind == Kind::Shipped) {
            m_pTable = std::make_unique<CX8830StringTable>();
            // Only the shipped table is loaded, so IsLoaded() stays false for the Empty and None
            // kinds.
            m_bLoaded = m_pTable->OnCreate();
        } else if (kind == Kind::Empty) {
            m_pTable = std::make_unique<CEfStringTable>();
        }
        CEfStringTable::sm_pInstance = m_pTable.get();
    }
    // The body runs before m_pTable is destroyed, so the global pointer is back on the saved table
    // before this one is freed.
    ~CScopedStringTable() { CEfStringTable::sm_pInstance = m_pSaved; }
    CScopedStringTable(const CScopedStringTable&) = delete;
    CScopedStringTable& operator=(const CScopedStringTable&) = delete;

    CEfStringTable* Table() { return m_pTable.get(); }
    bool IsLoaded() const { return m_bLoaded; }
    // Gives "" both when there is no table and when the key or index is missing. Two missing
    // strings therefore compare equal, which is why a test that needs a real text must also check
    // that it is not empty.
    std::string Text(const char* key, int32_t index)
    {
        const char* t = m_pTable != nullptr ? m_pTable->GetString(key, index) : nullptr;
        return t != nullptr ? t : "";
    }

private:
    std::unique_ptr<CEfStringTable> m_pTable;
    // Not owned: it is the table that was installed before, put back by the destructor.
    CEfStringTable* m_pSaved;
    bool m_bLoaded = false;
};

class CKnobAssignMenuTest : public plattest::ScriptedTest {
protected:
    // Runs the menu once; the script dismisses it after taking a snapshot.
    std::vector<tagShownItem> Shown(CKnobAssignMenu& menu)
    {
        std::vector<tagShownItem> shown;
        PlatScriptAnswer answer;
        answer.eKind = PlatScriptKind::PopupMenu;
        // A value of -1 dismisses the menu, so Execute must return kCancelled and no choice
        // disturbs the snapshot.
        answer.iValue = -1;
        // The snapshot has to be taken in this callback, as the menu exists only while Execute
        // runs. Capturing shown by reference works because Execute, called below, uses up the
        // answer before this function returns.
        answer.fnWhileShown = [&shown](void* context) { shown = Snapshot(static_cast<PlatMenu*>(context)); };
        PlatScriptPush(answer);
        EXPECT_EQ(menu.Execute(10, 20, nullptr), CKnobAssignMenu::kCancelled);
        return shown;
    }

    // The item that carries an assignment number (0: the root's first).
    static const tagShownItem* Find(const std::vector<tagShownItem>& root, int32_t number)
    {
        // Number 0 is an item of the root itself and has no submenu, so the search below, which
        // starts at root item 1, would not find it.
        if (number == 0)
            return root.empty() ? nullptr : &root[0];
        for (size_t c = 1; c < root.size(); ++c) {
            for (const tagShownItem& item : root[c].asSub) {
                // References are stored one higher than the number: 27 is found as 28. The pointer
                // returned points into the caller's snapshot and is valid only as long as that
                // vector is.
                if (item.iRef == number + 1)
                    return &item;
            }
        }
        return nullptr;
    }
};

TEST_F(CKnobAssignMenuTest, EveryAssignmentByCategory)
{
    CScopedStringTable table(CScopedStringTable::Kind::Shipped);
    ASSERT_TRUE(table.IsLoaded());
    CKnobAssignMenu menu(false, false);
    const std::vector<tagShownItem> root = Shown(menu);
    // Eleven is the "no assignment" item plus ten categories. It is an ASSERT because the loop
    // below indexes root by category up to 10.
    ASSERT_EQ(root.size(), 11u);
    EXPECT_EQ(root[0].sText, table.Text("KnobAssignCategory", 0));
    EXPECT_EQ(root[0].iRef, 1) << "the first root item is number 0";
    EXPECT_TRUE(root[0].asSub.empty());

    struct Case {
        int category, count, first, last;
    };
    // The ranges follow on from one another without gaps, each first being the previous last plus
    // one. The counts add up to 54, so together with number 0 the menu offers 55 choices.
    const Case cases[] = {
        {1, 8, 1, 8},   {2, 7, 9, 15},  {3, 3, 16, 18}, {4, 8, 19, 26}, {5, 2, 27, 28},
        {6, 6, 29, 34}, {7, 2, 35, 36}, {8, 6, 37, 42}, {9, 3, 43, 45}, {10, 9, 46, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        const tagShownItem& title = root[c.category];
        EXPECT_EQ(title.sText, table.Text("KnobAssignCategory", c.category));
        ASSERT_EQ(title.asSub.size(), static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i) {
            // An item's number comes from its category's first number and its place in the
            // submenu. In category 4, which starts at 19, item 7 is number 26 and so carries
            // reference 27.
            const int number = c.first + i;
            EXPECT_EQ(title.asSub[i].iRef, number + 1) << "item " << i;
            EXPECT_EQ(title.asSub[i].sText, table.Text("KnobAssign", number)) << "item " << i;
            // Without this, a string missing from the table would pass the comparison above, as
            // both sides would be empty.
            EXPECT_FALSE(title.asSub[i].sText.empty()) << "item " << i;
            EXPECT_TRUE(title.asSub[i].asSub.empty());
        }
        EXPECT_EQ(title.asSub.back().iRef, c.last + 1);
    }
    EXPECT_EQ(root[10].asSub.back().iRef, 55) << "the last item is number 54";

    // The prompt lists the root as it was shown.
    const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    ASSERT_EQ(prompts[0].asButtons.size(), 11u);
    EXPECT_EQ(prompts[0].asButtons[10], table.Text("KnobAssignCategory", 10));
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CKnobAssignMenuTest, ChoicesReturnTheAssignmentNumber)
{
    CScopedStringTable table(CScopedStringTable::Kind::Shipped);
    ASSERT_TRUE(table.IsLoaded());
    struct Case {
        const char* what;
        int index, sub;
        int expected;
    };
    // The index is the root item and sub the item in its submenu, -1 for none. Choosing item 7 of
    // category 4 gives 19 + 7 = 26. A dismissal, a category title and a position past the end all
    // give -1, which stays distinct from 0, the valid choice of no assignment.
    const Case cases[] = {
        {"no assignment", 0, -1, 0},
        {"first of the oscillator", 1, 0, 1},
        {"last of the oscillator", 1, 7, 8},
        {"first of the filter", 2, 0, 9},
        {"last of the envelopes", 4, 7, 26},
        {"LFO 1", 5, 0, 27},
        {"LFO 2", 5, 1, 28},
        {"last of the vocoder", 10, 8, 54},
        {"dismissed", -1, -1, -1},
        {"a category itself", 3, -1, -1},
        {"past the end of a submenu", 1, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKnobAssignMenu menu(true, true);
        // 12 is none of the expected results, so a menu that stored the choice as its own
        // selection would be noticed below.
        menu.SetSelectedItem(12);
        // The answer must be queued before Execute, which takes it while it runs.
        PlatScriptPushPopup(c.index, c.sub);
        EXPECT_EQ(menu.Execute(5, 5, nullptr), c.expected);
        EXPECT_EQ(menu.GetMenu(), nullptr) << "freed after the choice";
        EXPECT_EQ(menu.GetSelectedItem(), 12) << "the caller writes the choice, not the menu";
    }
    // Every queued answer was taken, including those that led to no choice, so none is left over
    // to answer a later menu.
    EXPECT_EQ(PlatScriptPending(), 0u);
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CKnobAssignMenuTest, CheckMarkAndLfoSyncTexts)
{
    CScopedStringTable table(CScopedStringTable::Kind::Shipped);
    ASSERT_TRUE(table.IsLoaded());
    const std::string lfo1 = table.Text("KnobAssign", 27);
    const std::string lfo2 = table.Text("KnobAssign", 28);
    const std::string sync1 = table.Text("KnobAssignLfoSync", 0);
    const std::string sync2 = table.Text("KnobAssignLfoSync", 1);
    // If the plain and the sync text were the same, the cases below could not tell which one the
    // menu had used.
    ASSERT_NE(lfo1, sync1);
    ASSERT_NE(lfo2, sync2);

    struct Case {
        int selected;
        bool lfo1Sync, lfo2Sync;
        int checked;  // the one number with the mark, -1 none
        // References to the four strings above, which outlive the table of cases.
        const std::string& text27;
        const std::string& text28;
    };
    // The sync flags change only the texts of 27 and 28, each flag its own LFO, and leave the mark
    // alone. The selections 55 and -1 lie just outside the numbers 0 to 54 and must leave the
    // whole menu unmarked.
    const Case cases[] = {
        {27, true, false, 27, sync1, lfo2}, {27, false, false, 27, lfo1, lfo2}, {28, false, true, 28, lfo1, sync2},
        {28, true, true, 28, sync1, sync2}, {0, false, false, 0, lfo1, lfo2},   {1, false, true, 1, lfo1, sync2},
        {54, false, false, 54, lfo1, lfo2}, {55, false, false, -1, lfo1, lfo2}, {-1, false, false, -1, lfo1, lfo2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected) + " sync " + std::to_string(c.lfo1Sync) +
                     std::to_string(c.lfo2Sync));
        CKnobAssignMenu menu(c.lfo1Sync, c.lfo2Sync);
        menu.SetSelectedItem(c.selected);
        const std::vector<tagShownItem> root = Shown(menu);
        ASSERT_EQ(root.size(), 11u);
        ASSERT_EQ(root[5].asSub.size(), 2u);
        EXPECT_EQ(root[5].asSub[0].sText, c.text27) << "category 5's first item";
        EXPECT_EQ(root[5].asSub[1].sText, c.text28);
        // The bound is inclusive because 0, no assignment, comes on top of the kNumAssignments
        // real ones.
        for (int n = 0; n <= CKnobAssignMenu::kNumAssignments; ++n) {
            const tagShownItem* item = Find(root, n);
            ASSERT_NE(item, nullptr) << n;
            // Checks the mark on every number, not just the selected one, so a second mark would
            // fail too. When checked is -1 no n equals it, and all items must be clear.
            EXPECT_EQ(item->bChecked, n == c.checked) << n;
        }
        // The mark belongs to the item alone; the title of the category that contains it stays
        // unmarked.
        for (size_t i = 1; i < root.size(); ++i)
            EXPECT_FALSE(root[i].bChecked) << "category " << i;
    }
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CKnobAssignMenuTest, MissingStringsGiveEmptyTexts)
{
    {
        CScopedStringTable table(CScopedStringTable::Kind::Empty);
        // Strings added under one key are indexed in the order they are added: "None" becomes
        // index 0 and "Osc" index 1, and from index 2 on there is nothing.
        table.Table()->AddString("KnobAssignCategory", "None");
        table.Table()->AddString("KnobAssignCategory", "Osc");
        table.Table()->AddString("KnobAssign", "None");
        table.Table()->AddString("KnobAssign", "Glide");
        // LFO 1 is given as synced so that its item asks for the sync key, which this table lacks.
        // LFO 2 is not synced and asks for KnobAssign 28, past the end of a list of two.
        CKnobAssignMenu menu(true, false);
        const std::vector<tagShownItem> root = Shown(menu);
        ASSERT_EQ(root.size(), 11u);
        EXPECT_EQ(root[0].sText, "None");
        EXPECT_EQ(root[1].sText, "Osc");
        EXPECT_EQ(root[2].sText, "") << "past the end of the list";
        // The submenu keeps its full eight items although only the first has a text: the layout
        // does not depend on the strings.
        ASSERT_EQ(root[1].asSub.size(), 8u);
        EXPECT_EQ(root[1].asSub[0].sText, "Glide");
        EXPECT_EQ(root[1].asSub[1].sText, "");
        ASSERT_EQ(root[5].asSub.size(), 2u);
        EXPECT_EQ(root[5].asSub[0].sText, "") << "no sync key at all";
        EXPECT_EQ(root[5].asSub[1].sText, "");
    }
    {
        CScopedStringTable none(CScopedStringTable::Kind::None);
        CKnobAssignMenu menu(false, false);
        const std::vector<tagShownItem> root = Shown(menu);
        ASSERT_EQ(root.size(), 11u);
        for (size_t c = 0; c < root.size(); ++c)
            EXPECT_EQ(root[c].sText, "") << c;
        ASSERT_EQ(root[10].asSub.size(), 9u);
        // The same menu object is run a second time, so Execute must be able to build its menus
        // anew after the first dismissal.
        PlatScriptPushPopup(10, 8);
        EXPECT_EQ(menu.Execute(0, 0, nullptr), 54) << "the numbers need no texts";
    }
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CKnobAssignMenuTest, MenusExistOnlyWhileBuilt)
{
    CScopedStringTable table(CScopedStringTable::Kind::Shipped);
    CKnobAssignMenu menu(false, false);
    EXPECT_EQ(menu.GetSelectedItem(), 0);
    EXPECT_EQ(menu.GetMenu(), nullptr);
    ASSERT_TRUE(menu.CreateMenu());
    ASSERT_NE(menu.GetMenu(), nullptr);
    ASSERT_TRUE(menu.CreateMenu()) << "built again over the first";
    // The root is fetched only after the second CreateMenu, as a pointer taken from the first
    // build need not be valid any more.
    CPopupMenu* root = menu.GetMenu();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetNumItems(), 11);
    EXPECT_TRUE(root->IsItemChecked(0)) << "0 is the selected number";
    CPopupMenu* vocoder = root->GetSubMenu(10);
    ASSERT_NE(vocoder, nullptr);
    EXPECT_EQ(vocoder->GetNumItems(), 9);
    EXPECT_EQ(vocoder->GetItemId(8), 55) << "number 54, stored as id + 1";
    menu.DestroyMenu();
    EXPECT_EQ(menu.GetMenu(), nullptr);
    // Destroying twice must be harmless, with GetMenu() still null afterwards.
    menu.DestroyMenu();
    EXPECT_EQ(menu.GetMenu(), nullptr);

    struct Case {
        int number, category;
    };
    // Both ends of each category's range are listed, where an off-by-one would show: 8 still
    // belongs to category 1 and 9 already to 2. Numbers outside 0 to 54 belong to no category and
    // give -1.
    const Case cases[] = {
        {0, 0},  {1, 1},  {8, 1},  {9, 2},  {15, 2}, {16, 3}, {18, 3}, {19, 4},  {26, 4},  {27, 5},  {28, 5},  {29, 6},
        {34, 6}, {35, 7}, {36, 7}, {37, 8}, {42, 8}, {43, 9}, {45, 9}, {46, 10}, {54, 10}, {55, -1}, {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKnobAssignMenu::GetCategoryOf(c.number), c.category) << c.number;
    EXPECT_EQ(m_iFailures, 0);
}

// The menu names each number as the knob's own value text does, with the
// tempo-sync state of the timbre's LFOs: what is chosen is what the page
// then shows.
TEST_F(CKnobAssignMenuTest, ItemTextsMatchTheKnobValueTexts)
{
    CScopedStringTable table(CScopedStringTable::Kind::Shipped);
    ASSERT_TRUE(table.IsLoaded());
    CX8830ProgramAccessor accessor;
    CX8830ProgramData data;
    // These two and the parameter numbers below form the addresses passed to the accessor, in the
    // order group, parameter, timbre.
    const uint32_t kGroupTimbreCommon = 1, kGroupTimbreSynth = 2;
    const uint32_t kKnob1Assign = 22, kLfo1BpmSync = 82, kLfo2BpmSync = 89;
    struct Case {
        uint32_t timbre;
        bool lfo1Sync, lfo2Sync;
    };
    const Case cases[] = {{0, false, false}, {0, true, false}, {1, false, true}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("timbre " + std::to_string(c.timbre) + " sync " + std::to_string(c.lfo1Sync) +
                     std::to_string(c.lfo2Sync));
        // Both flags are written in every case because data is shared by all of them. Timbre 1
        // would otherwise carry its sync state from one case into the next.
        accessor.SetParameter(&data, {kGroupTimbreSynth, kLfo1BpmSync, c.timbre}, c.lfo1Sync ? 1 : 0);
        accessor.SetParameter(&data, {kGroupTimbreSynth, kLfo2BpmSync, c.timbre}, c.lfo2Sync ? 1 : 0);
        // The menu is told the sync state and not the timbre, so it must be given the same flags
        // as were just stored for that timbre.
        CKnobAssignMenu menu(c.lfo1Sync, c.lfo2Sync);
        const std::vector<tagShownItem> root = Shown(menu);
        for (int n = 0; n <= CKnobAssignMenu::kNumAssignments; ++n) {
            char text[64];
            // The number to be named is passed as n and not stored in data first; data supplies
            // the sync state that decides the texts of 27 and 28.
            accessor.GetParameterValueString(&data, {kGroupTimbreCommon, kKnob1Assign, c.timbre}, n, text,
                                             static_cast<int32_t>(sizeof text));
            const tagShownItem* item = Find(root, n);
            ASSERT_NE(item, nullptr) << n;
            EXPECT_EQ(item->sText, text) << n;
        }
    }
    EXPECT_EQ(m_iFailures, 0);
}

}  // namespace
