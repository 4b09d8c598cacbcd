// The running editor's side of a hand-over, the editor in this process and
// a later start as a real one: handed files open as documents (a file that
// cannot be opened shows its box, a file already open raises its window),
// files handed over while a dialog is open wait for it, and a start without
// files brings the window in front forward, restored when minimised. A file
// named again, on the command line or by later starts, under any of its
// names, builds no window of its own. Files kept take their places among
// the most libraries open at once until they open. While the quit asks its
// questions a start waits for their answer, past the time it gives an
// editor that does not answer: Cancel, and its files open here; Yes, and
// this editor ends and the start runs the editor itself with them. Files
// handed over while the last window asks whether to save open instead of
// the quit that window's end would ask for. Files held back are waited for
// by the quit and the last window's close until a deadline on the clock.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/CAlert.h"
#include "framework/services/CWindowManager.h"
#include "platform/qt/PlatWindow.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::LogHas;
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
// runs meanwhile, as the running editor answers from it. Its exit status
// (and what it said).
int HandOverFrom(const std::vector<std::string>& args, std::string* said = nullptr)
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
    if (said != nullptr)
        *said = start.GetOutput();
    return status;
}

int LibraryCount()
{
    return g_sGlobal.pFrameWindow != nullptr ? g_sGlobal.pFrameWindow->GetLibraryWindowCount() : 0;
}

// Every window built takes a number, also one thrown away at once.
int32_t WindowsBuilt()
{
    return g_sGlobal.pWindowManager != nullptr ? g_sGlobal.pWindowManager->GetNextWindowNumber() : -1;
}

class AppInstanceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        std::string editor;
        TL2_TEST_PROGRAM(editor, "tl2editor");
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
        EXPECT_NE(prompts[0].sMessage.find("\n\n\"gone.tolvane2_all\": it does not exist."), std::string::npos)
            << prompts[0].sMessage;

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
    const std::string link = PathOf("link.tolvane2_all");
    ASSERT_EQ(::symlink(bank.c_str(), link.c_str()), 0);
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        const int32_t built = WindowsBuilt();
        {
            CDialogFlag dialog;
            // The later starts are answered and end; their files wait, the
            // same library by another name too.
            EXPECT_EQ(HandOverFrom({bank}), 0);
            EXPECT_EQ(HandOverFrom({link}), 0);
            PlatProcessPendingEvents();
            EXPECT_EQ(LibraryCount(), 1) << "opened under the dialog";
        }
        EXPECT_TRUE(PumpUntil([] { return LibraryCount() == 2; }));
        EXPECT_EQ(TitleOf(a.Library(1)), "Later.tolvane2_all - Program");
        PlatProcessPendingEvents();
        EXPECT_EQ(WindowsBuilt(), built + 1) << "a window built for the library named again";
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

// However often and under whatever names a file is named (a link, "..", the
// bytes of a name that is not UTF-8), on the command line or by later
// starts, it opens once; named while open, its window comes forward.
TEST_F(AppInstanceTest, AFileNamedAgainOrAlreadyOpenBuildsNoWindow)
{
    const std::string bank = PathOf("Bank A.tolvane2_all");
    const std::string odd = PathOf("2\xF0xxxxxxxxxx.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(bank));
    ASSERT_TRUE(SaveTestLibrary(odd));
    const std::string link = PathOf("link.tolvane2_all");
    const std::string oddLink = PathOf("\xFFlink.tolvane2_all");
    ASSERT_EQ(::symlink(bank.c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(odd.c_str(), oddLink.c_str()), 0);
    ASSERT_EQ(::mkdir(PathOf("sub").c_str(), 0755), 0);
    const std::string through = PathOf("sub/../Bank A.tolvane2_all");
    m_mApp.asStartupFiles = {bank, link, through, bank, odd, oddLink, odd};
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_EQ(LibraryCount(), 2);
        EXPECT_EQ(TitleOf(a.Library(0)), "Bank A.tolvane2_all - Program");
        const int32_t built = WindowsBuilt();
        EXPECT_EQ(built, 2) << "windows built for the names given again";
        struct Case {
            const char* what;
            std::vector<std::string> args;
            int front;  // the library that comes forward
        };
        const Case cases[] = {
            {"the open library under each of its names", {through, bank, link, bank}, 0},
            {"the name that is not UTF-8, and its link", {oddLink, odd}, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            a.Library(1 - c.front)->Activate();
            EXPECT_EQ(HandOverFrom(c.args), 0);
            EXPECT_TRUE(PumpUntil([&] { return a.GetActiveWindow() == a.Library(c.front); }));
            PlatProcessPendingEvents();
            EXPECT_EQ(WindowsBuilt(), built);
            EXPECT_EQ(LibraryCount(), 2);
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}

// A file handed over takes the place of the library window it will open
// from the moment it is kept, among the most open at once: under a dialog
// a start is told which of its files were kept and why not the others, the
// box of a command says they are about to open, and they open once the
// dialog closes. A file open already only comes forward; a window closed
// frees its place.
TEST_F(AppInstanceTest, HandedFilesTakeTheirPlacesAmongTheMostLibrariesFromWhenTheyAreKept)
{
    std::vector<std::string> banks;
    for (int i = 0; i < 5; ++i) {
        banks.push_back(PathOf("Bank " + std::to_string(i) + ".tolvane2_all"));
        ASSERT_TRUE(SaveTestLibrary(banks.back()));
    }
    m_mApp.iMaxOpenLibraries = 4;
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CHfcAppBase::SendCommand(PlatFourCC("new "));
        ASSERT_EQ(LibraryCount(), 2);
        const std::string running = "the editor already running (process " + std::to_string(::getpid()) + ")";
        const std::string most = "has as many libraries open as it keeps open at once";
        std::string said;
        {
            CDialogFlag dialog;
            EXPECT_EQ(HandOverFrom({banks[0], banks[1], banks[2], banks[3]}, &said), 1);
            EXPECT_NE(said.find("handed 2 of 4 files to " + running + "; 2 were not taken: it " + most),
                      std::string::npos)
                << said;
            EXPECT_EQ(HandOverFrom({banks[4]}, &said), 1);
            EXPECT_NE(said.find(running + " " + most + ": the file was not taken"), std::string::npos) << said;
            EXPECT_TRUE(PumpUntil([] {
                return LogHas("2 of a start's 4 files were turned away: 2 libraries are open and 2 about to open, "
                              "the most at once");
            }));
            PlatProcessPendingEvents();
            EXPECT_EQ(LibraryCount(), 2) << "opened under the dialog";
        }
        // Not yet opened (the loop has not run since): their places are
        // taken all the same.
        PlatScriptPushAlert(1);
        const size_t prompts = PlatScriptPrompts().size();
        EXPECT_EQ(a.OnMacCommand(PlatFourCC("new ")), 0);
        ASSERT_EQ(PlatScriptPrompts().size(), prompts + 1);
        EXPECT_EQ(PlatScriptPrompts().back().sTitle,
                  "2 libraries are open and 2 are about to open, the most one editor keeps open at once.");
        EXPECT_TRUE(PumpUntil([] { return LibraryCount() == 4; }));
        EXPECT_EQ(TitleOf(a.Library(2)), "Bank 0.tolvane2_all - Program");
        EXPECT_EQ(TitleOf(a.Library(3)), "Bank 1.tolvane2_all - Program");

        a.Library(0)->Activate();
        EXPECT_EQ(HandOverFrom({banks[1]}, &said), 0) << said;
        EXPECT_TRUE(PumpUntil([&] { return a.GetActiveWindow() == a.Library(3); })) << "not brought forward";
        a.Library(2)->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
        EXPECT_EQ(HandOverFrom({banks[4]}, &said), 0) << said;
        EXPECT_TRUE(PumpUntil([&] { return TitleOf(a.Library(3)) == "Bank 4.tolvane2_all - Program"; }));
        EXPECT_EQ(LibraryCount(), 4);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}

// A name of nothing, or of a folder, can never become a library: handed
// over at the bound it takes no place, is kept, and is told in the log as
// every file that cannot be opened, named before its box; only the files
// that might have become libraries are not taken.
TEST_F(AppInstanceTest, HandedFilesThatCanNeverBeLibrariesTakeNoPlace)
{
    const std::string bank = PathOf("Bank.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(bank));
    const std::string folder = PathOf("Folder.tolvane2_all");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    m_mApp.iMaxOpenLibraries = 2;
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CHfcAppBase::SendCommand(PlatFourCC("new "));
        ASSERT_EQ(LibraryCount(), 2);
        std::vector<std::string> whileShown;
        for (int i = 0; i < 4; ++i)
            PlatScriptPushAlert(1, [&whileShown](void*) { whileShown.push_back(apptest::NewestLogLines(1).at(0)); });
        const std::string running = "the editor already running (process " + std::to_string(::getpid()) + ")";
        std::string said;
        EXPECT_EQ(HandOverFrom({PathOf("Gone 1.tolvane2_all"), folder, PathOf("Gone 2.tolvane2_all"), bank}, &said), 1);
        EXPECT_NE(said.find("handed 3 of 4 files to " + running +
                            "; 1 was not taken: it has as many libraries open as it keeps open at once"),
                  std::string::npos)
            << said;
        // The editor names what it turned away.
        EXPECT_TRUE(PumpUntil([] { return LogHas("Not opened: \"Bank.tolvane2_all\"."); }));
        ASSERT_TRUE(PumpUntil([&whileShown] { return whileShown.size() == 3; }));
        EXPECT_EQ(whileShown,
                  (std::vector<std::string>{"Can not open file \"Gone 1.tolvane2_all\": it does not exist.",
                                            "Can not open file \"Folder.tolvane2_all\": it is a folder, not a file.",
                                            "Can not open file \"Gone 2.tolvane2_all\": it does not exist."}));
        // Alone, past the bound, they are all taken.
        EXPECT_EQ(HandOverFrom({PathOf("Gone 3.tolvane2_all")}, &said), 0) << said;
        EXPECT_NE(said.find("handed 1 file to " + running), std::string::npos) << said;
        ASSERT_TRUE(PumpUntil([&whileShown] { return whileShown.size() == 4; }));
        EXPECT_EQ(whileShown.back(), "Can not open file \"Gone 3.tolvane2_all\": it does not exist.");
        EXPECT_EQ(LibraryCount(), 2);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
}

namespace {

// A later start with this file, started while this editor asks whether to
// quit (its loop runs meanwhile): it says it waits for the answer, and,
// given pastTimeout, is still waiting, told nothing, when the ten seconds it
// gives an editor that does not answer have passed.
void StartWhileTheQuitAsks(CTestProcess& start, const std::string& file, bool pastTimeout)
{
    const std::string editor = TestBinPath("tl2editor");
    ASSERT_TRUE(start.Start(editor, {file}, {{"TL2_MIDI_BACKEND", "none"}, {"QT_QPA_PLATFORM", "offscreen"}}))
        << start.GetError();
    const std::string waits = "the editor already running (process " + std::to_string(::getpid()) +
                              ") is asking whether to quit; this start waits for its answer";
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::string line;
            start.ReadLine(line, 1);
            return start.GetOutput().find(waits) != std::string::npos || !start.IsRunning();
        },
        kWaitMs))
        << start.GetOutput();
    if (pastTimeout) {
        const auto since = std::chrono::steady_clock::now();
        PumpUntil([&] { return !start.IsRunning(); }, 11000);
        EXPECT_GE(std::chrono::steady_clock::now() - since, std::chrono::seconds(11)) << start.GetOutput();
    }
    EXPECT_TRUE(start.IsRunning()) << start.GetOutput();
    EXPECT_EQ(start.GetOutput().find("handed"), std::string::npos) << start.GetOutput();
}

}  // namespace

TEST_F(AppInstanceTest, WhileTheQuitAsksAStartWaitsAndItsFilesOpenWhereTheEditorGoesOn)
{
    const std::string live = PathOf("Live.tolvane2_all");
    const std::string kept = PathOf("Kept.tolvane2_all");
    const std::string later = PathOf("Later.tolvane2_all");
    for (const std::string& path : {live, kept, later})
        ASSERT_TRUE(SaveTestLibrary(path));
    m_mApp.asStartupFiles = {live};
    // The start handed over while the quit goes on outlives this editor.
    CTestProcess cancelled, ended;
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        library->SetModified(true);

        // A signal's quit asks whether to save; a start hands a file over
        // meanwhile. Cancel: the start is told its file was taken, and it
        // opens here.
        const size_t asked = PlatScriptPrompts().size();
        PlatScriptPushAlert(2, [&](void*) { StartWhileTheQuitAsks(cancelled, kept, true); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_TRUE(PumpUntil([asked] { return PlatScriptPrompts().size() > asked; }, kWaitMs));
        EXPECT_EQ(PlatScriptPrompts().back().sTitle, "Save changes?");
        EXPECT_TRUE(PumpUntil([&] { return !cancelled.IsRunning(); }, kWaitMs));
        EXPECT_EQ(cancelled.WaitForExit(kWaitMs), 0) << cancelled.GetOutput();
        EXPECT_NE(cancelled.GetOutput().find("handed 1 file to the editor already running"), std::string::npos)
            << cancelled.GetOutput();
        ASSERT_TRUE(PumpUntil([] { return LibraryCount() == 2; }, kWaitMs));
        EXPECT_EQ(TitleOf(a.Library(1)), "Kept.tolvane2_all - Program");

        // Quit again, by its command; a start hands a file over while it
        // asks. Yes: the library is saved and this editor ends.
        PlatScriptPushAlert(1, [&](void*) { StartWhileTheQuitAsks(ended, later, false); });
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
        EXPECT_TRUE(LogHas("Save to \"Live.tolvane2_all\" complete."));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
    // The start runs the editor itself, once this one has gone, and opens
    // its file; quit, it ends as any editor does.
    EXPECT_TRUE(ended.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << ended.GetOutput();
    if (ended.GetOutput().find("Tolvane 2 Sound Editor started") == std::string::npos) {
        EXPECT_TRUE(ended.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << ended.GetOutput();
    }
    EXPECT_NE(ended.GetOutput().find("is quitting; this start runs the editor itself once it has ended"),
              std::string::npos)
        << ended.GetOutput();
    EXPECT_EQ(ended.GetOutput().find("handed"), std::string::npos) << ended.GetOutput();
    ::kill(ended.GetPid(), SIGTERM);
    EXPECT_EQ(ended.WaitForExit(kWaitMs), 0) << ended.GetOutput();
}

// The last window asks whether to save before it closes, and a start hands
// a file over meanwhile: told it was taken, the file opens, and the editor
// goes on with it instead of quitting for want of a window.
TEST_F(AppInstanceTest, FilesHandedOverWhileTheLastWindowAsksOpenInsteadOfTheQuit)
{
    const std::string live = PathOf("Live.tolvane2_all");
    const std::string later = PathOf("Later.tolvane2_all");
    for (const std::string& path : {live, later})
        ASSERT_TRUE(SaveTestLibrary(path));
    m_mApp.asStartupFiles = {live};
    bool quitting = true;
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_EQ(LibraryCount(), 1);
        a.Library(0)->SetModified(true);
        std::string said;
        PlatScriptPushAlert(1, [&](void*) { EXPECT_EQ(HandOverFrom({later}, &said), 0) << said; });
        CHfcAppBase::SendCommand(PlatFourCC("ClWn"));
        EXPECT_NE(said.find("handed 1 file"), std::string::npos) << said;
        EXPECT_TRUE(LogHas("Save to \"Live.tolvane2_all\" complete."));
        ASSERT_TRUE(PumpUntil([&] { return TitleOf(a.Library(0)) == "Later.tolvane2_all - Program"; }, kWaitMs));
        PlatProcessPendingEvents(200);
        quitting = g_sGlobal.pFrameWindow->IsQuitting();
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
    EXPECT_FALSE(quitting);
}

// A quit that comes after a start was told its file was taken, before the
// file's turn to open (here a dialog held it back until just before):
// the file opens, and the quit goes on after it by itself. A second request
// meanwhile changes nothing.
TEST_F(AppInstanceTest, AQuitBeforeHandedFilesHaveOpenedWaitsForThemAndGoesOn)
{
    const std::string later = PathOf("Later.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(later));
    bool opened = false;
    bool quitting = false;
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_EQ(LibraryCount(), 1);
        ++g_sGlobal.iDialogCount;
        std::string said;
        EXPECT_EQ(HandOverFrom({later}, &said), 0) << said;
        EXPECT_NE(said.find("handed 1 file"), std::string::npos) << said;
        --g_sGlobal.iDialogCount;
        ASSERT_EQ(LibraryCount(), 1);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
        EXPECT_TRUE(LogHas("Quit waits: files handed over are still to open"));
        EXPECT_FALSE(LogHas("Quit request ignored"));
        EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        quitting = PumpUntil(
            [&] {
                opened = opened || LibraryCount() == 2;
                return g_sGlobal.pFrameWindow == nullptr || g_sGlobal.pFrameWindow->IsQuitting();
            },
            kWaitMs);
        EXPECT_TRUE(LogHas("File opened \"Later.tolvane2_all\""));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(quitting);
}

// Files handed over that something holds back (here a dialog) are waited
// for, by the quit and by the last window's close alike, until the wait's
// deadline on the clock, however slowly the loop turns meanwhile: then the
// quit goes on (and the dialog refuses it). Once the dialog is gone the
// files open, and the editor goes on with them.
TEST_F(AppInstanceTest, AWaitForHandedFilesEndsAtItsDeadlineHoweverSlowTheLoop)
{
    const std::string quitting = PathOf("Quitting.tolvane2_all");
    const std::string closing = PathOf("Closing.tolvane2_all");
    for (const std::string& path : {quitting, closing})
        ASSERT_TRUE(SaveTestLibrary(path));
    ::setenv("TL2_HANDOVER_WAIT_MS", "1000", 1);
    m_mApp.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        struct Case {
            const char* what;
            std::string file;
            // What begins the wait, the file already kept.
            std::function<void()> begin;
            const char* title;  // of the window the file opens in
        };
        const Case cases[] = {
            {"the quit", quitting,
             [] {
                 --g_sGlobal.iDialogCount;
                 CHfcAppBase::SendCommand(PlatFourCC("quit"));
                 ++g_sGlobal.iDialogCount;
                 EXPECT_TRUE(LogHas("Quit waits: files handed over are still to open"));
             },
             "Quitting.tolvane2_all - Program"},
            {"the last window", closing,
             [] {
                 while (LibraryCount() > 0)
                     g_sGlobal.pFrameWindow->GetLibraryWindow(0)->CHfcWindow::Destroy();
             },
             "Closing.tolvane2_all - Program"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ++g_sGlobal.iDialogCount;
            std::string said;
            EXPECT_EQ(HandOverFrom({c.file}, &said), 0) << said;
            c.begin();
            // Each turn of the loop takes a fifth of a second: counted turns
            // of it would make the wait last minutes.
            PlatTimer* slow =
                PlatInstallLoopTimer(0, 1, [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
            EXPECT_TRUE(PumpUntil([] { return LogHas("Quit request ignored: a dialog is open"); }, kWaitMs));
            PlatRemoveTimer(slow);
            g_sGlobal.pLogManager->ClearLog();
            --g_sGlobal.iDialogCount;
            EXPECT_TRUE(
                PumpUntil([&] { return LibraryCount() > 0 && TitleOf(a.Library(LibraryCount() - 1)) == c.title; }));
            EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(m_mApp.Run(), 0);
    ::unsetenv("TL2_HANDOVER_WAIT_MS");
}
