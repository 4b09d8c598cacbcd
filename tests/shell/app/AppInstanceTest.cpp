// The running editor's side of a hand-over, the editor in this process and
// a later start as a real one: handed files open as documents (a file that
// cannot be opened shows its box, a file already open raises its window),
// files handed over while a dialog is open wait for it, and a start without
// files brings the window in front forward, restored when minimised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/CAlert.h"
#include "platform/qt/PlatWindow.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::PumpUntil;

namespace {

constexpr int kWaitMs = 30000;

std::string TitleOf(CHfcWindow* window)
{
    char title[256] = {};
    if (window != nullptr)
        window->GetTitle(title, sizeof title);
    return title;
}

// A later start of the editor with these arguments; this process's loop
// runs meanwhile, as the running editor answers from it. Its exit status.
int HandOverFrom(const std::vector<std::string>& args)
{
    const std::string editor = TestBinPath("tl2editor");
    CTestProcess start;
    if (editor.empty() || !start.Start(editor, args, {{"TL2_MIDI_BACKEND", "none"}, {"QT_QPA_PLATFORM", "offscreen"}}))
        return -2;
    // Its last line says it handed over; it ends right after.
    PumpUntil(
        [&start] {
            std::string line;
            start.ReadLine(line, 1);
            return start.GetOutput().find("the editor already running") != std::string::npos;
        },
        kWaitMs);
    const int status = start.WaitForExit(kWaitMs);
    EXPECT_NE(start.GetOutput().find("the editor already running"), std::string::npos) << start.GetOutput();
    return status;
}

int LibraryCount()
{
    return g_sGlobal.pFrameWindow != nullptr ? g_sGlobal.pFrameWindow->GetLibraryWindowCount() : 0;
}

class AppInstanceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (TestBinPath("tl2editor").empty())
            GTEST_SKIP() << "tl2editor is not built beside the tests";
        m_mApp.SetOneInstancePerUser("Tolvane 2 Sound Editor");
    }
    CTestApp m_mApp;
};

}  // namespace

TEST_F(AppInstanceTest, HandedFilesOpenAsDocumentsAndThoseThatCannotSayWhy)
{
    const std::string bank = PathOf("Bank A.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(bank));
    PlatScriptPushAlert(1);
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_EQ(LibraryCount(), 1);
        EXPECT_EQ(HandOverFrom({PathOf("gone.tolvane2_all"), bank}), 0);
        ASSERT_TRUE(PumpUntil([] { return LibraryCount() == 2; }));
        CLibraryWindow* opened = a.Library(1);
        EXPECT_EQ(TitleOf(opened), "Bank A.tolvane2_all - Program");
        EXPECT_EQ(a.GetActiveWindow(), opened);
        const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].sTitle, "Open Library");
        EXPECT_EQ(prompts[0].sMessage.rfind("\"gone.tolvane2_all\"\n\n", 0), 0u) << prompts[0].sMessage;

        // Handed over again while another window is in front: no second
        // window, the one that has it comes forward.
        a.Library(0)->Activate();
        ASSERT_EQ(a.GetActiveWindow(), a.Library(0));
        EXPECT_EQ(HandOverFrom({bank}), 0);
        EXPECT_TRUE(PumpUntil([&] { return a.GetActiveWindow() == opened; }));
        EXPECT_EQ(LibraryCount(), 2);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}

TEST_F(AppInstanceTest, FilesHandedOverUnderADialogWaitUntilItCloses)
{
    const std::string bank = PathOf("Later.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(bank));
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        {
            CDialogFlag dialog;
            // The later start is answered and ends; its files wait.
            EXPECT_EQ(HandOverFrom({bank}), 0);
            PlatProcessPendingEvents();
            EXPECT_EQ(LibraryCount(), 1) << "opened under the dialog";
        }
        EXPECT_TRUE(PumpUntil([] { return LibraryCount() == 2; }));
        EXPECT_EQ(TitleOf(a.Library(1)), "Later.tolvane2_all - Program");
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}

TEST_F(AppInstanceTest, AStartWithoutFilesBringsTheWindowInFrontForward)
{
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        PlatWindow* window = library->GetPlatWindow();
        library->Collapse();
        ASSERT_TRUE(PumpUntil([window] { return PlatIsWindowCollapsed(window); }));
        EXPECT_EQ(HandOverFrom({}), 0);
        EXPECT_TRUE(PumpUntil([window] { return !PlatIsWindowCollapsed(window); })) << "still minimised";
        EXPECT_EQ(a.GetActiveWindow(), library);
        EXPECT_EQ(LibraryCount(), 1) << "no new library for a start without files";
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}
