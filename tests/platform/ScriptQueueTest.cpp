// The script queue: answers in order with their prompts recorded, and an
// empty queue or an answer of the wrong kind failing at once (by default
// aborting the test program).
#include "platform/qt/PlatScript.h"
#include "tests/platform/qt/ScriptedTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the shared fixture a name in this namespace. The tests take m_asFailures from it, the
// messages of failures that would otherwise abort the program.
class ScriptQueueTest : public plattest::ScriptQueueTest {};

// Only the title is filled in; it is what the tests look for in the recorded prompts and in the
// failure messages.
PlatScriptPrompt Prompt(const char* title)
{
    PlatScriptPrompt p;
    p.sTitle = title;
    return p;
}

TEST_F(ScriptQueueTest, AnswersComeInOrderAndPromptsAreRecorded)
{
    PlatScriptPushAlert(2);
    PlatScriptPushFile("/tmp/a.tolvane2_all");
    // A cancel is an answer of the file dialog kind, so it is taken by the second file prompt and
    // not by the dialog after it.
    PlatScriptPushFileCancel();
    PlatScriptPushDialog(7);
    PlatScriptPushPopup(-1);
    EXPECT_EQ(PlatScriptPending(), 5u);

    // One object is used for all five takes, so each check also shows that the take before it left
    // nothing misleading behind.
    PlatScriptAnswer a;
    ASSERT_TRUE(PlatScriptTake(PlatScriptKind::Alert, Prompt("first"), &a));
    EXPECT_EQ(a.iValue, 2);
    ASSERT_TRUE(PlatScriptTake(PlatScriptKind::FileDialog, Prompt("open"), &a));
    ASSERT_EQ(a.asPaths.size(), 1u);
    EXPECT_EQ(a.asPaths[0], "/tmp/a.tolvane2_all");
    EXPECT_FALSE(a.bCancel);
    ASSERT_TRUE(PlatScriptTake(PlatScriptKind::FileDialog, Prompt("save"), &a));
    EXPECT_TRUE(a.bCancel);
    ASSERT_TRUE(PlatScriptTake(PlatScriptKind::ModalDialog, Prompt("dlg"), &a));
    EXPECT_EQ(a.iValue, 7);
    ASSERT_TRUE(PlatScriptTake(PlatScriptKind::PopupMenu, Prompt("menu"), &a));
    EXPECT_EQ(a.iValue, -1);
    EXPECT_EQ(PlatScriptPending(), 0u);
    EXPECT_TRUE(m_asFailures.empty());

    auto prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0].sTitle, "first");
    EXPECT_EQ(prompts[0].iAnswer, 2);
    EXPECT_EQ(prompts[2].eKind, PlatScriptKind::FileDialog);
    // A cancelled file dialog is recorded as -1, the same number the popup menu was given as its
    // answer.
    EXPECT_EQ(prompts[2].iAnswer, -1);
}

TEST_F(ScriptQueueTest, EmptyQueueOrWrongKindFailsAtOnce)
{
    PlatScriptAnswer a;
    EXPECT_FALSE(PlatScriptTake(PlatScriptKind::Alert, Prompt("nobody answers"), &a));
    ASSERT_EQ(m_asFailures.size(), 1u);
    EXPECT_NE(m_asFailures[0].find("nobody answers"), std::string::npos);
    EXPECT_NE(m_asFailures[0].find("no answer queued"), std::string::npos);

    // The front answer is for a file dialog while an alert asks. The queue is not searched for a
    // fitting one; the call fails.
    PlatScriptPushFile("/x");
    EXPECT_FALSE(PlatScriptTake(PlatScriptKind::Alert, Prompt("alert"), &a));
    ASSERT_EQ(m_asFailures.size(), 2u);
    EXPECT_NE(m_asFailures[1].find("another kind"), std::string::npos);
    EXPECT_EQ(PlatScriptPending(), 1u) << "a mismatched answer stays for its own call";
    // Counts both causes, the empty queue and the wrong kind, in step with the two messages
    // collected.
    EXPECT_EQ(PlatScriptFailures(), 2);
}

TEST(ScriptQueueDefault, EmptyQueueAbortsWithoutAHandler)
{
    // Empties the queue, so that the take below finds no answer left by another test.
    PlatScriptReset();
    PlatScriptSetEnabled(true);
    // The block runs in a child process, so the abort ends only that one and the test goes on. The
    // last argument is a pattern looked for in the child's error output, here the prompt's title.
    EXPECT_DEATH(
        {
            PlatScriptAnswer a;
            PlatScriptTake(PlatScriptKind::Alert, Prompt("unanswered"), &a);
        },
        "unanswered");
    PlatScriptSetEnabled(false);
}

}  // namespace
