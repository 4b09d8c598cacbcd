// Alerts: results by style and button, the OK/Cancel and message boxes, the
// save-changes question, alerts that cannot be shown, the modal-dialog count
// while one is up, missing strings, texts never taken as a format, and the
// answers each gives by itself where nobody can see it.
#include "framework/services/CAlert.h"

#include "framework/hfc/HfcMessageBox.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/platform/qt/ScriptedTest.h"
#include "tests/support/CapturedErrorLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Scripted alerts over a small strings document of our own.
class CAlertTest : public plattest::ScriptQueueTest {
protected:
    // Writes the strings document first, then creates the resource over its directory, and last
    // points the global state at it. The dialog count starts at 0 so that the tests can compare
    // exact values.
    void SetUp() override
    {
        plattest::ScriptQueueTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/tl2alertXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
        // The stream is a temporary and closes at the end of this statement, so the document is
        // complete on disk before the resource is created.
        std::ofstream(m_sDir + "/LocalizableStrings.xml")
            << "<S><ButtonOk Text=\"OK\"/><ButtonCancel Text=\"Cancel\"/><ButtonYes Text=\"Yes\"/>"
               "<ButtonNo Text=\"No\"/><TitleSaveChanges Text=\"Save changes?\"/>"
               "<ConfirmSaveChangesBefore Text=\"Save &quot;\"/>"
               "<ConfirmSaveChangesAfter Text=\"&quot; first?\"/></S>";
        m_pResource = std::make_unique<CTNWResource>(m_sDir);
        InstallAppGlobalServiceHooks();
        // The global pointer only borrows the resource; m_pResource owns it.
        g_sGlobal.pResource = m_pResource.get();
        g_sGlobal.iDialogCount = 0;
    }
    void TearDown() override
    {
        plattest::ScriptQueueTest::TearDown();
        // Cleared here because the fixture frees the resource after TearDown, and the global
        // pointer would otherwise dangle.
        g_sGlobal.pResource = nullptr;
        RemoveAppGlobalServiceHooks();
        std::string cmd = "rm -rf '" + m_sDir + "'";
        (void)std::system(cmd.c_str());
    }
    // Gives an empty prompt when none was recorded, so a missing alert fails in the comparison of
    // texts instead of reading from an empty list.
    PlatScriptPrompt LastPrompt()
    {
        auto p = PlatScriptPrompts();
        return p.empty() ? PlatScriptPrompt() : p.back();
    }

    std::string m_sDir;
    std::unique_ptr<CTNWResource> m_pResource;
};

// The button is a position counted from 1, and the result depends on the label there: with style
// 141, position 1 is Yes and gives 2, while position 2 is Cancel and gives 0.
TEST_F(CAlertTest, ResultsByStyleAndButton)
{
    struct Case {
        int32_t style;
        int32_t button;
        int32_t result;
        std::vector<std::string> buttons;
        int32_t icon;
    };
    // In these cases the low hex digit of the style goes with the buttons: 2 is OK, 3 is OK and
    // Cancel, C is Yes, D is all three with Yes first. The next digit goes with the icon: 2 is
    // Stop, 4 is Note, 8 is Caution, and 0 or 1 is none. So 141, which is 0x8D, shows Yes, Cancel
    // and No with Caution.
    const std::vector<Case> cases = {
        {18, 1, 1, {"OK"}, 0},
        {130, 1, 1, {"OK"}, static_cast<int32_t>(PlatAlertIcon::Caution)},
        {3, 1, 1, {"OK", "Cancel"}, 0},
        {0x43, 2, 0, {"OK", "Cancel"}, static_cast<int32_t>(PlatAlertIcon::Note)},
        {0x2C, 1, 2, {"Yes"}, static_cast<int32_t>(PlatAlertIcon::Stop)},
        {141, 1, 2, {"Yes", "Cancel", "No"}, static_cast<int32_t>(PlatAlertIcon::Caution)},
        {141, 2, 0, {"Yes", "Cancel", "No"}, static_cast<int32_t>(PlatAlertIcon::Caution)},
        {0x1D, 3, 3, {"Yes", "Cancel", "No"}, 0},
    };
    for (const Case& c : cases) {
        // The answer has to be queued before the alert is shown, because the script answers as
        // soon as the alert comes up.
        PlatScriptPushAlert(c.button);
        CAlert alert;
        EXPECT_EQ(alert.ShowNativeDialogBox("T", "M", c.style), c.result) << "style " << c.style;
        PlatScriptPrompt p = LastPrompt();
        EXPECT_EQ(p.asButtons, c.buttons) << "style " << c.style;
        EXPECT_EQ(p.iIcon, c.icon) << "style " << c.style;
    }
    EXPECT_TRUE(m_asFailures.empty());
}

TEST_F(CAlertTest, OkCancelAndMessageBox)
{
    CAlert alert;
    PlatScriptPushAlert(2);
    EXPECT_FALSE(alert.ShowOkCancelBox("Title", "Question", true));
    PlatScriptPushAlert(1);
    EXPECT_TRUE(alert.ShowOkCancelBox("Title", "Question", false));
    PlatScriptPushAlert(1);
    EXPECT_EQ(alert.ShowMessageBox("Done", "All programs received.", false), 1);
    EXPECT_EQ(LastPrompt().sTitle, "Done");
    EXPECT_EQ(LastPrompt().sMessage, "All programs received.");
}

// The message is the Before string, the name and the After string joined, with the quotation marks
// coming from the strings. Buttons 1, 2 and 3 give 2, 0 and 3.
TEST_F(CAlertTest, SaveAlertJoinsTheTextsAndMapsTheAnswers)
{
    CAlert alert;
    PlatScriptPushAlert(3);
    EXPECT_EQ(alert.SaveAlert("Untitled"), 3);
    PlatScriptPrompt p = LastPrompt();
    EXPECT_EQ(p.sTitle, "Save changes?");
    EXPECT_EQ(p.sMessage, "Save \"Untitled\" first?");
    EXPECT_EQ(p.iIcon, static_cast<int32_t>(PlatAlertIcon::Caution));
    PlatScriptPushAlert(1);
    EXPECT_EQ(alert.SaveAlert("My Library"), 2);
    PlatScriptPushAlert(2);
    EXPECT_EQ(alert.SaveAlert("My Library"), 0);
}

TEST_F(CAlertTest, AnAlertThatCannotBeShownIsTheNegativeAnswer)
{
    CAlert alert;
    // Nothing queued: the script fails at once, the alert answers 0.
    EXPECT_FALSE(alert.ShowOkCancelBox("Title", "Question", false));
    EXPECT_EQ(alert.SaveAlert("x"), 0);
    // One failure for each of the two alerts that found no answer; the dialog count must be back
    // at 0 all the same.
    EXPECT_EQ(m_asFailures.size(), 2u);
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
}

// The outer flag holds one count and the alert adds its own, so the callback sees 2. One is left
// when the alert closes and none after the scope.
TEST_F(CAlertTest, CountsAsAModalDialogWhileShown)
{
    // No real count is -1, so the value also reveals a callback that never ran.
    int32_t during = -1;
    PlatScriptPushAlert(1, [&](void*) { during = g_sGlobal.iDialogCount; });
    {
        CDialogFlag outer;  // an alert over a modal dialog
        CAlert().ShowMessageBox("T", "M", false);
        EXPECT_EQ(during, 2);
        EXPECT_TRUE(CDialogFlag::IsDialogShown()) << "the dialog still holds its count";
    }
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
}

TEST_F(CAlertTest, EmptyTitleAndMissingStrings)
{
    PlatScriptPushAlert(1);
    CAlert().ShowMessageBox("", "Only the explanation", false);
    EXPECT_EQ(LastPrompt().sTitle, "");
    EXPECT_EQ(LastPrompt().sMessage, "Only the explanation");

    g_sGlobal.pResource = nullptr;  // no strings: empty labels, same results
    PlatScriptPushAlert(1);
    EXPECT_TRUE(CAlert().ShowOkCancelBox("T", "M", false));
    EXPECT_EQ(LastPrompt().asButtons, (std::vector<std::string>{"", ""}));
}

// Only the format argument is expanded. Percent signs in a message or in an inserted value come
// through as plain text.
TEST_F(CAlertTest, MessageAlertTakesNoTextAsAFormat)
{
    int32_t during = -1;
    PlatScriptPushAlert(1, [&](void*) { during = g_sGlobal.iDialogCount; });
    // MessageAlert answers 0 for its OK, where ShowMessageBox answers 1.
    EXPECT_EQ(MessageAlert("100%s %n %x", "Error"), 0);
    EXPECT_EQ(during, 1);
    PlatScriptPrompt p = LastPrompt();
    EXPECT_EQ(p.sTitle, "Error");
    EXPECT_EQ(p.sMessage, "100%s %n %x");
    EXPECT_EQ(p.asButtons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(p.iIcon, static_cast<int32_t>(PlatAlertIcon::None));

    PlatScriptPushAlert(1);
    const std::string outside = "%s%s%s%n";
    MessageAlertFormated("Error", "Failed to initialize the application. : %s", outside.c_str());
    EXPECT_EQ(LastPrompt().sMessage, "Failed to initialize the application. : %s%s%s%n");

    // Bounded: a long text is cut to 1023 characters.
    PlatScriptPushAlert(1);
    const std::string longText(3000, 'x');
    MessageAlertFormated("Error", "%s", longText.c_str());
    EXPECT_EQ(LastPrompt().sMessage.size(), 1023u);
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
}

// Nobody at the screen and no script: every alert answers at once, and no
// answer acts on data nobody was asked about. A message is its OK, a
// question Cancel (or No), the save-changes question Yes: a save loses
// nothing.
TEST_F(CAlertTest, WhereNobodyCanSeeThemEachAnswersAtOnceAndNoneActsUnasked)
{
    // This fixture does not open the event loop in its own SetUp, and the timer below depends on
    // one.
    ASSERT_TRUE(PlatEventLoopInitialise());
    PlatScriptSetEnabled(false);
    CAlert alert;
    struct Case {
        const char* what;
        std::function<int32_t()> show;
        int32_t result;
        const char* answered;
    };
    // Several answers share the result 2, so the label in the error line is what tells Cancel, No
    // and Yes apart.
    const Case cases[] = {
        {"a message", [&] { return alert.ShowMessageBox("Done", "All received.", false); }, 1, "\"OK\""},
        {"OK or Cancel", [&] { return alert.ShowOkCancelBox("Receive", "Replace all?", true) ? 1 : 0; }, 0,
         "\"Cancel\""},
        {"the save question", [&] { return alert.SaveAlert("Live Set"); }, 2, "\"Yes\""},
        {"the framework's message", [] { return MessageAlert("Receive succeeded.", "Receive Program"); }, 0, "\"OK\""},
        {"the framework's OK, Cancel", [] { return HfcMessageBox("text", "title", 1, 0); }, 2, "\"Cancel\""},
        {"the framework's Yes, No", [] { return HfcMessageBox("text", "title", 2, 0); }, 2, "\"No\""},
        {"the framework's three", [] { return HfcMessageBox("text", "title", 3, 0); }, 2, "\"Cancel\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool looped = false;
        // The timer is due at once and would fire as soon as a box ran an event loop. If looped is
        // still false afterwards, the box returned without waiting.
        PlatTimerRef timer = PlatInstallLoopTimer(0, 0, [&looped] { looped = true; });
        CaptureErrorLines();
        EXPECT_EQ(c.show(), c.result);
        const std::string said = CapturedErrorLines();
        // Removed before the pass ends, because the callback refers to this pass's looped.
        PlatRemoveTimer(timer);
        EXPECT_FALSE(looped) << "the box waited";
        EXPECT_NE(said.find(std::string("(no screen): answered ") + c.answered + "."), std::string::npos) << said;
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    }
    EXPECT_TRUE(m_asFailures.empty());
}

}  // namespace
