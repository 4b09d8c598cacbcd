// The menu-state manager: enabled items for every status, renames that
// follow the status, and items found by their command only.
#include "shell/CCustomMenu.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "shell/AppGlobal.h"
#include "tests/support/MenuTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The main menu bar from the shipped interface file, the shipped strings.
class CCustomMenuTest : public ::testing::Test {
protected:
    // The order matters here. The strings go into the global before the bar is loaded, and the bar
    // must hold its menus before its handle is given to the menu manager. A failed ASSERT in SetUp
    // also keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        m_pResource = std::make_unique<CTNWResource>();
        ASSERT_TRUE(m_pResource->IsLoaded());
        g_sGlobal.pResource = m_pResource.get();
        ASSERT_TRUE(m_mBar.LoadFromNib("main", "MainMenuBar"));
        ASSERT_TRUE(m_mMenu.Create(m_mBar.GetMenuHandle()));
    }
    // The resource object is a fixture member and is destroyed after TearDown, so the global
    // pointer is cleared first and never points at a dead object.
    void TearDown() override { g_sGlobal.pResource = nullptr; }

    // Reads the state back from the platform's own menu, not from the manager under test. The item
    // is looked up again on each call, and a command that isn't in the bar records a failure that
    // names it.
    bool Enabled(const char* cmd)
    {
        PlatMenuRef menu = nullptr;
        int32_t index = -1;
        EXPECT_TRUE(PlatMenuBarFindCommand(m_mBar.GetMenuHandle(), HfcMakeCommandId(cmd), &menu, &index)) << cmd;
        return PlatMenuIsItemEnabled(menu, index);
    }
    // The same lookup as Enabled, but returning the text the item shows at this moment, so a
    // rename can be seen right after a status change.
    std::string Text(const char* cmd)
    {
        PlatMenuRef menu = nullptr;
        int32_t index = -1;
        std::string t;
        EXPECT_TRUE(PlatMenuBarFindCommand(m_mBar.GetMenuHandle(), HfcMakeCommandId(cmd), &menu, &index)) << cmd;
        PlatMenuGetItemText(menu, index, &t);
        return t;
    }

    std::unique_ptr<CTNWResource> m_pResource;
    CHfcMenuBar m_mBar;
    CCustomMenu m_mMenu;
};

TEST_F(CCustomMenuTest, EnabledItemsForEveryStatus)
{
    // The statuses each group is enabled for, and whether a status outside
    // 1 to 15 enables it.
    struct Group {
        std::vector<const char*> commands;
        std::set<int> statuses;
        bool outOfRange;
    };
    const std::vector<Group> groups = {
        {{"EdRs"}, {1, 3, 11}, false},
        {{"MdRA", "MdTA", "MRAD", "MWAD"}, {1, 3, 11, 12, 14}, false},
        {{"MdRC"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}, true},
        {{"MdTC"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14}, true},
        {{"cut ", "copy", "past", "clea"}, {1, 3, 11, 14, 15}, false},
        {{"PrPg", "NxPg"}, {2, 4, 5, 6, 7, 8, 9, 10}, true},
        {{"new ", "open"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, true},
        {{"save", "svas"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}, true},
    };
    // The walk runs from two values below the statuses to one above them, without a new menu
    // between steps. Each status therefore has to switch items both ways: "MdTC" is on at 11, off
    // at 12 and 13, and on again at 14.
    for (int status = -1; status <= 16; ++status) {
        m_mMenu.SetMenuStatus(status);
        EXPECT_EQ(m_mMenu.GetMenuStatus(), status);
        for (const Group& g : groups) {
            // Two examples: at 13 the "new " group is on and the "save" group off, as 13 is
            // missing from that set. At 0 or 16 the sets aren't consulted, so "MdRC" is on and
            // "EdRs" off.
            const bool expected = (status < 1 || status > 15) ? g.outOfRange : g.statuses.count(status) == 1;
            for (const char* c : g.commands) {
                EXPECT_EQ(Enabled(c), expected) << "status " << status << " command " << c;
                // The static rule has to give the same answer as the item on screen, since it can
                // be asked without a created menu.
                EXPECT_EQ(CCustomMenu::IsEnabledForStatus(HfcMakeCommandId(c), status), expected);
            }
        }
        // Commands outside the groups are never touched.
        EXPECT_TRUE(Enabled("OpMM")) << status;
        EXPECT_TRUE(Enabled("quit")) << status;
    }
}

TEST_F(CCustomMenuTest, RenamesFollowTheStatus)
{
    m_mMenu.SetMenuStatus(1);
    EXPECT_EQ(Text("MdRA"), "Receive All Programs");
    EXPECT_EQ(Text("MdTA"), "Write All Programs");
    EXPECT_EQ(Text("MdRC"), "Receive Program");
    EXPECT_EQ(Text("MdTC"), "Transmit Program");
    EXPECT_EQ(Text("PrPg"), "Previous Item");
    m_mMenu.SetMenuStatus(12);
    EXPECT_EQ(Text("MdRA"), "Receive Global Data");
    EXPECT_EQ(Text("MdTA"), "Write Global Data");
    EXPECT_EQ(Text("MdRC"), "Receive Current Program");
    m_mMenu.SetMenuStatus(2);
    EXPECT_EQ(Text("MdRA"), "Receive All Items");
    EXPECT_EQ(Text("MdTA"), "Write All Items");
    EXPECT_EQ(Text("MdTC"), "Transmit Current Program");
    EXPECT_EQ(Text("PrPg"), "Previous Program");
    EXPECT_EQ(Text("NxPg"), "Next Program");
    // Status 2 has just named this item "Next Program". A status with no program wording must put
    // the item's own name back, not leave the last rename standing.
    m_mMenu.SetMenuStatus(13);
    EXPECT_EQ(Text("NxPg"), "Next Item");
}

// The items renamed for a window without whole-library items of its own
// keep names apart from the whole library's "Receive All Data" and "Write
// All Data" beside them.
TEST_F(CCustomMenuTest, NoMenuShowsATextTwiceInAnyStatus)
{
    struct State {
        int status;
        const char* what;
    };
    const State states[] = {
        {1, "a library on its programs"},
        {2, "an editing window"},
        {12, "a library on its global page"},
        {13, "a tool window"},
        {15, "no window yet"},
        {3, "a kind no window has"},
        {4, "a kind no window has"},
        {11, "a kind no window has"},
        {14, "a kind no window has"},
        {0, "below the statuses"},
        {16, "above the statuses"},
    };
    for (const State& s : states) {
        SCOPED_TRACE(std::to_string(s.status) + " " + s.what);
        m_mMenu.SetMenuStatus(s.status);
        // Comparing with an empty list, not testing for emptiness, makes a failure print the texts
        // that occur twice.
        EXPECT_EQ(menutest::RepeatedMenuTexts(m_mBar.GetMenuHandle()), std::vector<std::string>{});
        EXPECT_EQ(Text("MRAD"), "Receive All Data");
        EXPECT_EQ(Text("MWAD"), "Write All Data");
    }
}

TEST_F(CCustomMenuTest, ItemsAreFoundByCommandOnly)
{
    // The number after the command doesn't decide which item is meant: an unknown command fails
    // with 3 or 0, while "ShVL" is found with 99 and with 0.
    EXPECT_FALSE(m_mMenu.RenameItem(HfcMakeCommandId("zzzz"), 3, "x"));
    EXPECT_FALSE(m_mMenu.EnableItem(HfcMakeCommandId("zzzz"), 0, false));
    EXPECT_TRUE(m_mMenu.CheckItem(HfcMakeCommandId("ShVL"), 99, true));
    PlatMenuRef menu = nullptr;
    int32_t index = -1;
    ASSERT_TRUE(PlatMenuBarFindCommand(m_mBar.GetMenuHandle(), HfcMakeCommandId("ShVL"), &menu, &index));
    EXPECT_TRUE(PlatMenuIsItemChecked(menu, index));
    EXPECT_TRUE(m_mMenu.CheckItem(HfcMakeCommandId("ShVL"), 0, false));
    EXPECT_FALSE(PlatMenuIsItemChecked(menu, index));

    // Before Create the manager has no menu to act on, so each change is refused. Its status
    // already reads 15, and a second Create is turned down.
    CCustomMenu uncreated;
    EXPECT_FALSE(uncreated.EnableItem(HfcMakeCommandId("save"), 0, true));
    EXPECT_FALSE(uncreated.CheckItem(HfcMakeCommandId("ShVL"), 0, true));
    EXPECT_FALSE(uncreated.RenameItem(HfcMakeCommandId("save"), 0, "x"));
    EXPECT_EQ(uncreated.GetMenuStatus(), 15);
    EXPECT_TRUE(uncreated.Create(m_mBar.GetMenuHandle()));
    EXPECT_FALSE(uncreated.Create(m_mBar.GetMenuHandle())) << "already created";
}

}  // namespace
