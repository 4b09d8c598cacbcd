// The most library windows one editor keeps open at once (a bound the test
// makes small): every menu command that would open another says so in a
// box and in the status log and does nothing more, until a window closes;
// the place that makes a library window refuses past the bound too; the
// files of a start open while there is room, a file that fails takes no
// place, and those beyond are counted, not read, and said and named in one
// box; one that can never be a library (not there, a folder) takes no
// place beyond the bound either, and is told as any file that fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "platform/qt/PlatAlert.h"
#include "shell/CFileManager.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TestLibrary.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::LogHas;
using apptest::PumpUntil;

namespace {

int LibraryCount()
{
    return g_sGlobal.pFrameWindow != nullptr ? g_sGlobal.pFrameWindow->GetLibraryWindowCount() : 0;
}

std::string TitleOf(CHfcWindow* window)
{
    char title[256] = {};
    if (window != nullptr)
        window->GetTitle(title, sizeof title);
    return title;
}

// The application, with the place that makes a library window at hand.
class CWindowMakingApp : public CTestApp {
public:
    using CAppMain::NewLibraryWindow;
};

}  // namespace

TEST_F(AppTest, AtTheMostLibrariesOpenEveryCommandThatOpensOneSaysSoAndOpensNothing)
{
    const char* const commands[] = {"new ", "open", "NP01", "Ip39", "IpQN", "IpQP"};
    CWindowMakingApp app;
    app.iMaxOpenLibraries = 3;
    app.fnScenario = [&](CTestApp& started) {
        auto& a = static_cast<CWindowMakingApp&>(started);
        ASSERT_TRUE(a.WaitForStartup());
        for (int i = 0; i < 2; ++i)
            CHfcAppBase::SendCommand(PlatFourCC("new "));
        ASSERT_EQ(LibraryCount(), 3);
        for (const char* id : commands) {
            SCOPED_TRACE(id);
            // Only the box: an open or import dialog would find no answer.
            PlatScriptPushAlert(1);
            const size_t prompts = PlatScriptPrompts().size();
            EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId(id)), 0);
            PlatProcessPendingEvents();
            EXPECT_EQ(LibraryCount(), 3);
            const std::vector<PlatScriptPrompt> shown = PlatScriptPrompts();
            ASSERT_EQ(shown.size(), prompts + 1);
            EXPECT_EQ(shown.back().sTitle, "3 libraries are open, the most one editor keeps open at once.");
            EXPECT_EQ(shown.back().sMessage, "Close one of their windows to open another library.");
            EXPECT_EQ(apptest::NewestLogLines(1).at(0), "No library opened: 3 libraries are open, the most at once");
        }
        // However a window is asked for, none opens past the bound: the
        // same box says so.
        PlatScriptPushAlert(1);
        const size_t before = PlatScriptPrompts().size();
        EXPECT_EQ(a.NewLibraryWindow(), nullptr);
        PlatProcessPendingEvents();
        EXPECT_EQ(LibraryCount(), 3);
        ASSERT_EQ(PlatScriptPrompts().size(), before + 1);
        EXPECT_EQ(PlatScriptPrompts().back().sTitle, "3 libraries are open, the most one editor keeps open at once.");

        // A window closed frees its place.
        a.Library(2)->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
        ASSERT_EQ(LibraryCount(), 2);
        const size_t prompts = PlatScriptPrompts().size();
        EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("NP01")), 0);
        EXPECT_EQ(LibraryCount(), 3);
        EXPECT_EQ(PlatScriptPrompts().size(), prompts);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, TheFilesOfAStartBeyondTheMostLibrariesAreCountedNotRead)
{
    const std::string a = PathOf("A.tolvane2_all");
    const std::string b = PathOf("B.tolvane2_all");
    const std::string d = PathOf("D.tolvane2_all");
    const std::string e = PathOf("E.tolvane2_all");
    const std::string f = PathOf("F.tolvane2_all");
    const std::string g = PathOf("G.tolvane2_all");
    for (const std::string& path : {a, b, d, e, f, g})
        ASSERT_TRUE(SaveTestLibrary(path));
    const std::string notOurs = PathOf("notes.txt");
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(notOurs.c_str(), CHfcFile::kModeWrite));
        file.Write("not a library at all", 20);
        file.Close();
    }
    // A program file opens in a library of its own: it takes a place too.
    CBankList source;
    source.AddBank(1);
    source.GetProgramList()->Clear();
    {
        CFileManager files;
        CCustomFile out;
        ASSERT_TRUE(out.MacCreateOpen(m_sFolder.c_str(), "C.tolvane2_prog", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(files.SaveProgram(&out, source.GetProgramList()->GetProgram(0)));
    }
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("sub")));
    // The two that fail show their boxes and take no place; the library
    // named again opens once; the third library window is the last. A
    // name of nothing and a folder beyond it take no place and are told;
    // the libraries beyond it are not read. One box says how many were not
    // opened, and names the first: where nobody can see it, it answers at
    // once and says so on the standard error.
    const std::string title = "4 of the 11 files were not opened.";
    const std::string names = "Not opened: \"D.tolvane2_all\", \"E.tolvane2_all\", \"F.tolvane2_all\" and 1 more.";
    const std::string message = "3 libraries are open, the most one editor keeps open at once. Close some of their "
                                "windows, then open the other files again.\n\n" +
                                names;
    struct Case {
        const char* what;
        bool seen;  // else nobody can see the boxes
    };
    const Case cases[] = {{"on a screen", true}, {"where nobody sees", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatScriptReset();
        CTestApp app;
        app.iMaxOpenLibraries = 3;
        app.asStartupFiles = {notOurs,
                              a,
                              PathOf("sub/../A.tolvane2_all"),
                              PathOf("gone.tolvane2_all"),
                              b,
                              PathOf("C.tolvane2_prog"),
                              PathOf("gone too.tolvane2_all"),
                              d,
                              PathOf("sub"),
                              e,
                              f,
                              g};
        for (int i = 0; i < 4; ++i)
            PlatScriptPushAlert(1);
        // The box itself, to be looked at, with TL2_RENDER_DIR set.
        PlatScriptPushAlert(1, [](void* box) {
            if (const char* dir = std::getenv("TL2_RENDER_DIR")) {
                EXPECT_TRUE(PlatSaveShownAlertImage(box, std::string(dir) + "/StartLibraryLimitBox.png"));
            }
        });
        std::vector<std::string> titles;
        std::string said;
        app.fnScenario = [&](CTestApp& started) {
            if (!c.seen) {
                PlatScriptSetEnabled(false);
                ::testing::internal::CaptureStderr();
            }
            const bool done = started.WaitForStartup();
            if (!c.seen) {
                said = ::testing::internal::GetCapturedStderr();
                PlatScriptSetEnabled(true);
            }
            ASSERT_TRUE(done);
            for (int i = 0; i < LibraryCount(); ++i)
                titles.push_back(TitleOf(started.Library(i)));
            EXPECT_TRUE(LogHas("4 of the 11 files named were not opened: 3 libraries are open, the most at once"));
            EXPECT_TRUE(LogHas(names));
            EXPECT_TRUE(LogHas("File opened \"C.tolvane2_prog\""));
            EXPECT_TRUE(LogHas("Can not open file \"gone too.tolvane2_all\": it does not exist."));
            EXPECT_TRUE(LogHas("Can not open file \"sub\": it is a folder, not a file."));
            EXPECT_FALSE(LogHas("G.tolvane2_all\": ")) << "a file beyond the bound was read";
            CHfcAppBase::SendCommand(PlatFourCC("quit"));
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(titles, (std::vector<std::string>{"A.tolvane2_all - Program", "B.tolvane2_all - Program",
                                                    "Untitled - Program"}));
        const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
        if (!c.seen) {
            EXPECT_TRUE(prompts.empty());
            EXPECT_NE(said.find("Nobody can see the box \"" + title + "\" (no screen): answered \"OK\". "),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find(names), std::string::npos) << said;
            EXPECT_EQ(said.find("Nobody can see the box \"" + title, said.find(title) + 1), std::string::npos)
                << "more than one box: " << said;
            PlatScriptReset();
            continue;
        }
        ASSERT_EQ(prompts.size(), 5u);
        EXPECT_NE(prompts[0].sMessage.find("notes.txt"), std::string::npos) << prompts[0].sMessage;
        EXPECT_NE(prompts[1].sMessage.find("gone.tolvane2_all"), std::string::npos) << prompts[1].sMessage;
        EXPECT_NE(prompts[2].sMessage.find("gone too.tolvane2_all"), std::string::npos) << prompts[2].sMessage;
        EXPECT_NE(prompts[3].sMessage.find("\"sub\": it is a folder"), std::string::npos) << prompts[3].sMessage;
        EXPECT_EQ(prompts[4].sTitle, title);
        EXPECT_EQ(prompts[4].sMessage, message);
    }
}
