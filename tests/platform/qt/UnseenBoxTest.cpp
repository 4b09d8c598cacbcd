// Boxes, dialogs and file dialogs where nobody can ever see them (the
// offscreen platform) and no script answers: none waits. A box answers its
// unseen button at once, a dialog is cancelled, a file dialog chooses
// nothing; each says on the standard error, in one line, what it said and
// how it answered. A script still answers when there is one.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatScript.h"
#include "tests/support/CapturedErrorLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test makes one call that would normally wait for a person, and proves it did not wait by a
// loop timer installed beforehand: the timer can fire only if an event loop runs during the call.
// SetUp puts the platform in the state under test, with the script queue empty and off, and Said
// wraps the call to return its standard error text, which the tests compare with the answer. The
// last test turns the script on itself.
class UnseenBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        PlatScriptReset();
        PlatScriptSetEnabled(false);
        ASSERT_TRUE(PlatAlertCanShow());
        // Runs only if a loop runs under the call: something waited.
        m_pTimer = PlatInstallLoopTimer(0, 0, [this] { m_bLooped = true; });
        ASSERT_NE(m_pTimer, nullptr);
    }
    // The timer's callback holds this, so it has to go before googletest destroys the fixture.
    void TearDown() override { PlatRemoveTimer(m_pTimer); }

    // What a call wrote on the standard error.
    template <typename Call>
    std::string Said(Call call)
    {
        // Capturing starts before the call so that its first line is kept. Said returns only the
        // text, so a call's own result leaves through what its lambda captures.
        CaptureErrorLines();
        call();
        return CapturedErrorLines();
    }

    PlatTimerRef m_pTimer = nullptr;
    // Never set back within a test: once one case has looped, the later cases of that test fail
    // too. Each test starts with a new fixture, and so with false.
    bool m_bLooped = false;
};

TEST_F(UnseenBoxTest, ABoxAnswersItsUnseenButtonAtOnceAndSaysWhatItSaid)
{
    struct Case {
        const char* what;
        int32_t buttons;
        int32_t unseen;  // 0: left at its default
        int32_t answer;
    };
    // Buttons count from 1. A named button is answered only if the box has it: 3 of 3 gives 3,
    // while 5 of 2 and -1 fall back to button 1.
    const Case cases[] = {
        {"a message", 1, 0, 1},
        {"a question, its cancel named", 2, 2, 2},
        {"the save question, its default", 3, 0, 1},
        {"the save question, its third named", 3, 3, 3},
        {"a button it does not have: the default", 2, 5, 1},
        {"no button: the default", 2, -1, 1},
    };
    const char* const texts[3] = {"Yes", "Cancel", "No"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatAlertSpec spec;
        spec.sTitle = "Save changes?";
        spec.sMessage = "Do you want to save \"Untitled\"?";
        spec.iButtonCount = c.buttons;
        for (int32_t i = 0; i < c.buttons; ++i)
            spec.asButton[i] = texts[i];
        if (c.unseen != 0)
            spec.iUnseenButton = c.unseen;
        // No case expects -2, so a call that never assigned its answer cannot pass.
        int32_t answered = -2;
        const std::string said = Said([&] { answered = PlatRunAlert(spec); });
        EXPECT_EQ(answered, c.answer);
        EXPECT_FALSE(m_bLooped) << "the box waited";
        // The answer counts from 1 and texts from 0: answer 3 is texts[2], "No".
        EXPECT_EQ(said, std::string("Nobody can see the box \"Save changes?\" (no screen): answered \"") +
                            texts[c.answer - 1] + "\". Do you want to save \"Untitled\"?\n");
    }
}

TEST_F(UnseenBoxTest, WhatABoxSaysStaysOneLineWhateverItsTextsHold)
{
    PlatAlertSpec spec;
    spec.sTitle = "Open Library";
    spec.sMessage = "The file could not be opened.\n\n\"evil\x1B[2J\n.tolvane2_all\": it is a folder.";
    spec.asButton[0] = "OK";
    const std::string said = Said([&] { EXPECT_EQ(PlatRunAlert(spec), 1); });
    // The one newline allowed is the line's own end; those within the message must be gone.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.find('\x1B'), std::string::npos) << said;
    // The two newlines after "opened." become a single space, as does the one before
    // ".tolvane2_all". The escape character becomes U+FFFD, the bytes EF BF BD, so "[2J" stays as
    // plain text and no terminal acts on it.
    EXPECT_NE(said.find("opened. \"evil\xEF\xBF\xBD[2J .tolvane2_all\": it is a folder."), std::string::npos) << said;
}

TEST_F(UnseenBoxTest, ADialogIsCancelledAtOnceByItsCancelButtonElseItsCloseBox)
{
    for (bool hasCancel : {true, false}) {
        SCOPED_TRACE(hasCancel ? "a cancel button" : "only its close box");
        PlatDialogSpec spec;
        spec.sName = "DialogPreferences";
        spec.sTitle = "Preferences";
        spec.iWidth = 300;
        spec.iHeight = 120;
        PlatDialogItemSpec ok;
        ok.eKind = PlatDialogItemKind::PushButton;
        ok.iId = 1;
        ok.sText = "OK";
        ok.bDefault = true;
        ok.iWidth = 80;
        ok.iHeight = 24;
        spec.aItems.push_back(ok);
        if (hasCancel) {
            // Copied from OK for its kind and size, so the default flag has to be cleared again:
            // otherwise both buttons would claim it.
            PlatDialogItemSpec cancel = ok;
            cancel.iId = 2;
            cancel.sText = "Cancel";
            cancel.bDefault = false;
            cancel.bCancel = true;
            spec.aItems.push_back(cancel);
        }
        std::vector<int32_t> pressed;
        int32_t closes = 0;
        // Declared before the dialog is created because both callbacks capture it by reference:
        // they run later, when it holds the dialog. Captured by value it would still be null.
        PlatDialog* dialog = nullptr;
        dialog = PlatCreateDialog(
            spec, nullptr,
            [&](uint32_t, int32_t id) {
                pressed.push_back(id);
                PlatEndDialogLoop(dialog);
            },
            [&] {
                ++closes;
                PlatEndDialogLoop(dialog);
            });
        ASSERT_NE(dialog, nullptr);
        const std::string said = Said([&] { PlatRunDialogLoop(dialog); });
        PlatDisposeDialog(dialog);
        EXPECT_FALSE(m_bLooped) << "the dialog waited";
        // Exactly one press, of id 2: OK is the default button, yet it is not what an unseen
        // dialog answers. Without a cancel button nothing is pressed and the close callback runs
        // once instead.
        EXPECT_EQ(pressed, hasCancel ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        EXPECT_EQ(closes, hasCancel ? 0 : 1);
        EXPECT_EQ(said, hasCancel
                            ? "Nobody can see the dialog \"Preferences\" (no screen): answered \"Cancel\".\n"
                            : "Nobody can see the dialog \"Preferences\" (no screen): answered by its close box.\n");
    }
}

TEST_F(UnseenBoxTest, AFileDialogChoosesNothingAtOnce)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        PlatFileDialogSpec spec;
        spec.bSave = save;
        spec.sTitle = save ? "Save Library" : "Open Library";
        spec.sMessage = "Choose a library.";
        spec.sDefaultName = "Untitled.tolvane2_all";
        PlatFileDialogResult result;
        // Starts as true so that the false expected below must have been written by the call.
        result.bAccepted = true;
        bool ran = false;
        const std::string said = Said([&] { ran = PlatRunFileDialog(spec, &result); });
        // The call returns true even though nothing was chosen; the cancel shows only in the
        // result. The suggested name must not turn up as a chosen path either.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(result.bAccepted);
        EXPECT_TRUE(result.asPaths.empty());
        EXPECT_FALSE(m_bLooped) << "the file dialog waited";
        EXPECT_EQ(said, std::string("Nobody can see the ") + (save ? "save" : "open") + " dialog \"" + spec.sTitle +
                            "\" (no screen): answered Cancel. Choose a library.\n");
    }
}

// The tests that script boxes go on as they did: the script answers.
TEST_F(UnseenBoxTest, AScriptStillAnswersWhereNobodyCanSee)
{
    PlatScriptSetEnabled(true);
    // The script says 1 and the unseen button is 2, so an answer of 1 can only have come from the
    // script.
    PlatScriptPushAlert(1);
    PlatScriptPushFile("/tmp/Chosen.tolvane2_all");
    PlatAlertSpec alert;
    alert.sTitle = "Receive all data?";
    alert.asButton[0] = "OK";
    alert.asButton[1] = "Cancel";
    alert.iButtonCount = 2;
    alert.iUnseenButton = 2;
    PlatFileDialogSpec open;
    open.sTitle = "Open Library";
    PlatFileDialogResult result;
    const std::string said = Said([&] {
        EXPECT_EQ(PlatRunAlert(alert), 1);
        EXPECT_TRUE(PlatRunFileDialog(open, &result));
    });
    EXPECT_TRUE(result.bAccepted);
    // Nothing on the standard error: the line is for answers nobody gave. An empty queue then
    // shows that the box and the file dialog each used up their entry.
    EXPECT_EQ(said, "");
    EXPECT_EQ(PlatScriptPending(), 0u);
    // TearDown removes only the timer, so the script is emptied and turned off here, before other
    // tests in the process run.
    PlatScriptReset();
    PlatScriptSetEnabled(false);
}

}  // namespace
