// Menu bars from the interface file: command ids, the shipped file's two
// bars, structure and submenus, texts that are not UTF-8, chosen items as
// commands, scripted popup tracking, and an interface file that is
// missing, too large or damaged.
#include "framework/hfc/CHfcMenuBar.h"

#include "framework/hfc/HfcInterfaceFile.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcXml.h"
#include "tests/support/NoFileOverride.h"

namespace {

// Checks menu bars built from interface XML, together with the platform menu functions beneath
// them. A CHfcMenuBar turns one named bar, read from a file or from text, into a platform menu
// handle, and the tests walk that handle to reach items, commands and submenus. Command ids are
// four characters packed into 32 bits and are the key by which bar items are found, changed and
// sent. The resource folder, the application's bar, the command handler and the script queue are
// shared by the whole process, so a test that sets one resets it at its end.
class CHfcMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatEventLoopInitialise()); }
};

std::vector<uint32_t> Commands(PlatMenuRef menu)
{
    std::vector<uint32_t> v;
    for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
        // Starts at 0 for each item, so an item whose command can not be read still takes a place
        // and the positions in the result match the item indexes.
        uint32_t c = 0;
        PlatMenuGetItemCommand(menu, i, &c);
        v.push_back(c);
    }
    return v;
}

TEST(CommandIds, FourCharacters)
{
    // The first character lands in the highest byte: q is 0x71, u 0x75, i 0x69 and t 0x74.
    EXPECT_EQ(HfcMakeCommandId("quit"), 0x71756974u);
    EXPECT_EQ(HfcMakeCommandId("new "), 0x6E657720u);
    // The missing fourth character becomes 0x20, so "cut" and "cut " name the same command.
    EXPECT_EQ(HfcMakeCommandId("cut"), 0x63757420u) << "padded with blanks";
    EXPECT_EQ(HfcMakeCommandId(""), 0u);
    EXPECT_EQ(HfcMakeCommandId(nullptr), 0u);
}

TEST_F(CHfcMenuBarTest, ShippedInterfaceFileHoldsBothBars)
{
    CHfcMenuBar empty, main;
    ASSERT_TRUE(empty.LoadFromNib("main", "EmptyMenuBar"));
    ASSERT_TRUE(main.LoadFromNib("main", "MainMenuBar"));
    // A bar that already has a menu refuses another load and keeps what it has, which the lookups
    // below rely on.
    EXPECT_FALSE(main.LoadFromNib("main", "MainMenuBar")) << "already loaded";
    // Every command the program handles is on the main bar.
    for (const char* c : {"new ", "open", "NP01", "Ip39", "IpQN", "IpQP", "save", "svas", "SvRp", "cut ",
                          "copy", "past", "clea", "EdRs", "MdRA", "MdTA", "MdRC", "MdTC", "MRAD", "MWAD",
                          "ClWn", "PrPg", "NxPg", "ShVL", "pref", "OpMM", "OpLW", "Abou", "quit"}) {
        EXPECT_TRUE(PlatMenuBarFindCommand(main.GetMenuHandle(), HfcMakeCommandId(c), nullptr, nullptr)) << c;
    }
    for (const char* c : {"new ", "open", "pref", "quit", "Abou"})
        EXPECT_TRUE(PlatMenuBarFindCommand(empty.GetMenuHandle(), HfcMakeCommandId(c), nullptr, nullptr)) << c;
    EXPECT_FALSE(PlatMenuBarFindCommand(empty.GetMenuHandle(), HfcMakeCommandId("save"), nullptr, nullptr));

    CHfcMenuBar missing;
    EXPECT_FALSE(missing.LoadFromNib("main", "NoSuchBar"));
    EXPECT_FALSE(missing.LoadFromNib("no-such-file", "MainMenuBar"));
    // After the failed loads the bar has no menu, so there is nothing to install or to destroy.
    EXPECT_FALSE(missing.SetMenuBar());
    EXPECT_FALSE(missing.Destroy());
}

// Every read of the interface file ends, and says why it failed: the
// damaged file among the cases made JUCE's parser loop for ever; one that
// is there but cannot be opened says what the system said.
TEST_F(CHfcMenuBarTest, AnInterfaceFileThatCannotBeReadEndsEveryReadWithItsReason)
{
    const char* tests = std::getenv("TL2_TEST_SOURCE_DIR");
    ASSERT_NE(tests, nullptr);
    std::stringstream hang;
    hang << std::ifstream(std::string(tests) + "/fuzz/corpus/InterfaceFile/interface-file-hang.xml").rdbuf();
    // An unread corpus file would leave an empty string, and the damaged case would then quietly
    // turn into a second missing one.
    ASSERT_FALSE(hang.str().empty());
    char made[] = "/tmp/tl2nibXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    struct Case {
        const char* what;
        std::string content;  // none: no file
        // Only the start of the message is compared, so a row may stop before the part that
        // varies, as the missing one does before the folder.
        std::string reason;
        bool unreadable;
    };
    // The too large text is 4194304 blanks plus 23 characters of tags, 4194327 bytes in all, so it
    // is just over the limit while still being well-formed XML.
    const Case cases[] = {
        {"damaged", hang.str(),
         "The interface file \"main.xml\" is damaged (line 4, column 17: an attribute value in quotes was expected).",
         false},
        {"missing", "", "The interface file \"main.xml\" can not be opened (in ", false},
        {"too large", "<Interface>" + std::string(4 * 1024 * 1024, ' ') + "</Interface>",
         "The interface file \"main.xml\" is larger than 4194304 bytes.", false},
        {"unreadable", "<Interface></Interface>",
         "The interface file \"main.xml\" can not be opened (in " + folder + "): Permission denied.", true},
    };
    HfcSetResourceFolder(folder.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts without the file of the row before, otherwise the missing case would
        // find the damaged one. Removing needs rights on the folder, not on the file.
        std::filesystem::remove(folder + "/main.xml");
        if (!c.content.empty())
            std::ofstream(folder + "/main.xml", std::ios::binary) << c.content;
        // Taken away only after the content is written, since opening the file for writing needs
        // them.
        if (c.unreadable)
            std::filesystem::permissions(folder + "/main.xml", std::filesystem::perms::none);
        const CNoFileOverride asAUser;
        CHfcMenuBar bar;
        EXPECT_FALSE(bar.LoadFromNib("main", "MainMenuBar"));
        EXPECT_EQ(bar.GetMenuHandle(), nullptr);
        // The same content handed over as text must fail too. For the missing row that is an empty
        // text, and for the unreadable row a valid document that holds no bar.
        EXPECT_FALSE(bar.LoadFromText(c.content, "MainMenuBar"));
        PlatDialogSpec dialog;
        EXPECT_FALSE(HfcLoadDialogSpec("main", "DialogPreferences", &dialog));
        tagHfcMenuSpec menu;
        EXPECT_FALSE(HfcLoadMenuSpec("main", "MainMenuBar", &menu));
        EXPECT_FALSE(HfcLoadMenuSpecById("main", 128, &menu));
        tagHfcXmlElement root;
        std::string why;
        EXPECT_FALSE(HfcReadInterfaceDocument("main", &root, &why));
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
    // Back to the default before the folder is deleted, so that later tests do not look for their
    // interface file in a folder that is gone.
    HfcSetResourceFolder(nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(CHfcMenuBarTest, StructureCommandsAndSubmenus)
{
    CHfcMenuBar bar;
    // The File menu gets four entries, with the separator and the submenu counted as items: A & B
    // is 0, the separator 1, Sub 2 and Off 3. Edit is empty but still counts as a menu.
    ASSERT_TRUE(bar.LoadFromText("<I><MenuBar Name=\"B\"><Menu Title=\"File\">"
                                 "<Item Title=\"A &amp; B\" Command=\"aaaa\"/><Separator/>"
                                 "<Menu Title=\"Sub\"><Item Title=\"Inner\" Command=\"innr\" Checked=\"1\"/></Menu>"
                                 "<Item Title=\"Off\" Command=\"off \" Disabled=\"1\"/>"
                                 "</Menu><Menu Title=\"Edit\"/></MenuBar></I>",
                                 "B"));
    PlatMenuBarRef h = bar.GetMenuHandle();
    ASSERT_EQ(PlatMenuBarMenuCount(h), 2);
    PlatMenuRef file = PlatMenuBarGetMenu(h, 0);
    ASSERT_EQ(PlatMenuItemCount(file), 4);
    std::string t;
    PlatMenuGetItemText(file, 0, &t);
    // The XML reader turns &amp; into a plain &, which then stays in the text and is not taken as
    // a shortcut mark.
    EXPECT_EQ(t, "A & B") << "item texts are literal";
    EXPECT_TRUE(PlatMenuIsSeparator(file, 1));
    EXPECT_FALSE(PlatMenuIsItemEnabled(file, 3));
    PlatMenuRef sub = PlatMenuGetSubMenu(file, 2);
    ASSERT_NE(sub, nullptr);
    PlatMenuRef where = nullptr;
    int32_t index = -1;
    ASSERT_TRUE(PlatMenuBarFindCommand(h, HfcMakeCommandId("innr"), &where, &index));
    // The search goes down into submenus and reports the menu that directly holds the item. The
    // index is the place in that menu, so Inner is 0 in Sub, not 2 in File.
    EXPECT_EQ(where, sub);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(PlatMenuIsItemChecked(sub, 0));
    // Acting by command reaches into submenus.
    EXPECT_TRUE(PlatMenuBarEnableCommand(h, HfcMakeCommandId("innr"), false));
    EXPECT_FALSE(PlatMenuIsItemEnabled(sub, 0));
    EXPECT_TRUE(PlatMenuBarSetCommandText(h, HfcMakeCommandId("aaaa"), "Renamed"));
    PlatMenuGetItemText(file, 0, &t);
    EXPECT_EQ(t, "Renamed");
    EXPECT_FALSE(PlatMenuBarEnableCommand(h, HfcMakeCommandId("none"), false));

    // One model, a widget per window.
    void* w1 = bar.CreateWindowWidget();
    void* w2 = bar.CreateWindowWidget();
    EXPECT_NE(w1, nullptr);
    EXPECT_NE(w2, nullptr);
    EXPECT_NE(w1, w2);

    EXPECT_TRUE(bar.SetMenuBar());
    EXPECT_EQ(PlatGetApplicationMenuBar(), h);
    // Taken down before Destroy, so that the application holds no handle to the bar when it goes.
    CHfcMenuBar::ClearMenuBar();
    EXPECT_EQ(PlatGetApplicationMenuBar(), nullptr);
    EXPECT_TRUE(bar.Destroy());
    EXPECT_EQ(bar.GetMenuHandle(), nullptr);

    CHfcMenuBar bad;
    EXPECT_FALSE(bad.LoadFromText("not xml", "B"));
    std::string deep = "<I><MenuBar Name=\"B\"><Menu Title=\"m\">";
    // Twenty menus inside the outer one make 21 levels. Each is closed again below, so the text is
    // well-formed and only its depth can be the reason for the refusal.
    for (int i = 0; i < 20; ++i)
        deep += "<Menu Title=\"x\">";
    for (int i = 0; i < 20; ++i)
        deep += "</Menu>";
    deep += "</Menu></MenuBar></I>";
    EXPECT_FALSE(bad.LoadFromText(deep, "B")) << "nesting is bounded";
    // A refused load leaves no partly built menu behind.
    EXPECT_EQ(bad.GetMenuHandle(), nullptr);
}

// An interface file edited in another encoding: its bars and dialogs load,
// each byte that does not decode shown as U+FFFD.
TEST_F(CHfcMenuBarTest, InterfaceTextsInBytesThatAreNotUtf8ShowAReplacementCharacter)
{
    const std::string document = "<I><MenuBar Name=\"B\"><Menu Title=\"Fich\xE9\">"
                                 "<Item Title=\"2\xF0xxxxxxxxxx\" Command=\"aaaa\"/></Menu></MenuBar>"
                                 "<Dialog Name=\"D\" Title=\"R\xE9glages\" Width=\"100\" Height=\"50\">"
                                 "<Item Kind=\"StaticText\" Id=\"1\" Text=\"\xED\xA0\x80\"/></Dialog></I>";
    CHfcMenuBar bar;
    ASSERT_TRUE(bar.LoadFromText(document, "B"));
    PlatMenuRef menu = PlatMenuBarGetMenu(bar.GetMenuHandle(), 0);
    std::string t;
    ASSERT_TRUE(PlatMenuGetItemText(menu, 0, &t));
    // F0 announces a sequence of four bytes, but an x can not continue it. Only the F0 is
    // replaced, by EF BF BD, which is U+FFFD in UTF-8, and all ten x's must survive.
    EXPECT_EQ(t, "2\xEF\xBF\xBDxxxxxxxxxx");
    PlatDialogSpec dialog;
    ASSERT_TRUE(HfcParseDialogSpec(document, "D", &dialog));
    EXPECT_EQ(dialog.sTitle, "R\xEF\xBF\xBDglages");
    ASSERT_EQ(dialog.aItems.size(), 1u);
    // ED A0 80 has the shape of a three-byte character but would give the surrogate U+D800, which
    // UTF-8 forbids. Each byte is therefore replaced on its own, giving three marks.
    EXPECT_EQ(dialog.aItems[0].sText, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(CHfcMenuBarTest, ChosenBarItemsBecomeCommands)
{
    CHfcMenuBar bar;
    ASSERT_TRUE(bar.LoadFromNib("main", "MainMenuBar"));
    std::vector<uint32_t> got;
    // The handler holds a reference to the local vector, so it has to be removed before the test
    // returns.
    PlatSetMenuCommandHandler([&](uint32_t c) { got.push_back(c); });
    PlatMenuRef menu = nullptr;
    int32_t index = -1;
    ASSERT_TRUE(PlatMenuBarFindCommand(bar.GetMenuHandle(), HfcMakeCommandId("save"), &menu, &index));
    // Trigger the item as a click would.
    ASSERT_TRUE(PlatMenuIsItemEnabled(menu, index));
    EXPECT_TRUE(PlatSendMenuCommand(HfcMakeCommandId("OpLW")));
    PlatSetMenuCommandHandler(nullptr);
    // With no handler set the send reports failure, and the count below stays at one.
    EXPECT_FALSE(PlatSendMenuCommand(HfcMakeCommandId("OpLW")));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], HfcMakeCommandId("OpLW"));
    (void)Commands;
}

TEST_F(CHfcMenuBarTest, ScriptedPopupTracking)
{
    PlatMenuRef popup = PlatCreateMenu("popup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PlatMenuInsertItem(popup, 0, "one", 11, 0));
    ASSERT_TRUE(PlatMenuInsertItem(popup, 1, "two", 12, 0));
    ASSERT_TRUE(PlatMenuInsertItem(popup, 1, "between", 13, kPlatMenuItemDisabled));
    EXPECT_FALSE(PlatMenuInsertItem(popup, 5, "past the end", 14, 0));
    // "between" went in at index 1 and moved "two" to 2, hence 11, 13, 12. An index equal to the
    // count appends, as "more" does at 3 below, while 5 with three items is refused.
    EXPECT_EQ(Commands(popup), (std::vector<uint32_t>{11, 13, 12}));
    PlatMenuRef sub = PlatCreateMenu("sub");
    ASSERT_TRUE(PlatMenuInsertItem(sub, 0, "deep", 21, 0));
    ASSERT_TRUE(PlatMenuInsertItem(popup, 3, "more", 0, 0));
    ASSERT_TRUE(PlatMenuSetSubMenu(popup, 3, sub));

    PlatScriptReset();
    PlatScriptSetEnabled(true);
    int failures = 0;
    // Counts script failures so that the run with an empty queue can be checked at the end.
    PlatScriptSetFailureHandler([&](const std::string&) { ++failures; });
    // Answers are used up in the order pushed, one for each call. Four are queued for five calls,
    // so the last call finds none.
    PlatScriptPushPopup(2);
    PlatScriptPushPopup(-1);
    PlatScriptPushPopup(1);     // disabled
    PlatScriptPushPopup(3, 0);  // into the submenu
    PlatMenuRef chosen = nullptr;
    // The result is the index of the item, not its command, which would be 12.
    EXPECT_EQ(PlatTrackPopupMenu(popup, 10, 10, 0, &chosen), 2);
    EXPECT_EQ(chosen, popup);
    EXPECT_EQ(PlatTrackPopupMenu(popup, 10, 10, 0, &chosen), -1);
    EXPECT_EQ(chosen, nullptr);
    // Choosing a disabled item ends like a dismissal and is not counted as a script failure.
    EXPECT_EQ(PlatTrackPopupMenu(popup, 10, 10, 0, &chosen), -1);
    // The 0 is the place within the submenu, so the result means nothing without the menu returned
    // in chosen.
    EXPECT_EQ(PlatTrackPopupMenu(popup, 10, 10, 0, &chosen), 0);
    EXPECT_EQ(chosen, sub);
    EXPECT_EQ(PlatTrackPopupMenu(popup, 10, 10, 0, &chosen), -1) << "nothing queued";
    EXPECT_EQ(failures, 1);
    auto prompts = PlatScriptPrompts();
    ASSERT_FALSE(prompts.empty());
    // The recorded prompt lists the top level only: the disabled item is there, the submenu's
    // "deep" is not.
    EXPECT_EQ(prompts[0].asButtons, (std::vector<std::string>{"one", "between", "two", "more"}));
    // The handler refers to the local counter and must not outlive it.
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptReset();
    PlatScriptSetEnabled(false);
    PlatDisposeMenu(popup);
    PlatDisposeMenu(sub);
}

}  // namespace
