// A library whose file name is not UTF-8 (Linux names are bytes), named on
// the command line as a path or as a file:// URI: it opens, its window and
// the status log show the name with U+FFFD, and Save and Save As write
// under the very bytes of the name, with no other file appearing.
#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "platform/core/PlatCommandLine.h"
#include "shell/CFileManager.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TestLibrary.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::LogHas;

namespace {

// "2", byte F0, ten letters: JUCE's fromUTF8 wrote past its buffer on it.
const std::string kOddName = "2\xF0xxxxxxxxxx.tolvane2_all";
const std::string kOddShown = "2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all";
// A surrogate's bytes, for the name Save As gives.
const std::string kOtherName = "3\xED\xA0\x80.tolvane2_all";
const std::string kOtherShown = "3\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.tolvane2_all";

std::string TitleOf(CHfcWindow* window)
{
    char title[256] = {};
    if (window != nullptr)
        window->GetTitle(title, sizeof title);
    return title;
}

// The names in a folder, as the file system holds them.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.insert(n);
        }
        ::closedir(d);
    }
    return names;
}

bool WriteLibrary(const std::string& folder, const std::string& name, const char* firstName)
{
    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(0)->SetProgramName(firstName);
    CCustomFile file;
    return file.MacCreateOpen(folder.c_str(), name.c_str(), CHfcFile::kModeWrite, 0, 0) && library.SaveToFile(&file) &&
           file.Close();
}

// The first program's name of the library in the file; empty when it does
// not read.
std::string FirstProgramName(const std::string& path)
{
    CBankList library;
    NewLibrary(library);
    CCustomFile file;
    if (!file.MacOpen(path.c_str(), CHfcFile::kModeRead))
        return std::string();
    const bool read = library.LoadFromFile(&file);
    file.Close();
    return read ? library.GetProgramList()->GetProgram(0)->GetProgramName() : std::string();
}

}  // namespace

TEST_F(AppTest, ALibraryNamedInBytesThatAreNotUtf8OpensShowsTheNameAndSavesUnderItsOwnBytes)
{
    struct Case {
        const char* what;
        std::string argument;
    };
    // A folder of the libraries' own: the settings go beside it.
    const std::string folder = PathOf("libraries");
    const Case cases[] = {
        {"a path", folder + "/" + kOddName},
        {"a file URI", "file://" + folder + "/2%F0xxxxxxxxxx.tolvane2_all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        ASSERT_TRUE(WriteLibrary(folder, kOddName, "OPENED"));
        const std::set<std::string> before = NamesIn(folder);
        ASSERT_EQ(before, std::set<std::string>{kOddName});

        CTestApp app;
        // As the program reads its own command line.
        app.asStartupFiles = PlatCommandLineFiles({c.argument}, "/");
        ASSERT_EQ(app.asStartupFiles, std::vector<std::string>{folder + "/" + kOddName});
        app.fnScenario = [&](CTestApp& a) {
            ASSERT_TRUE(a.WaitForStartup());
            PlatProcessPendingEvents();
            ASSERT_EQ(g_sGlobal.pFrameWindow->GetLibraryWindowCount(), 1);
            CLibraryWindow* window = a.Library(0);
            EXPECT_EQ(TitleOf(window), kOddShown + " - Program");
            EXPECT_TRUE(LogHas("File opened \"" + kOddShown + "\""));
            EXPECT_STREQ(window->GetBankList()->GetProgramList()->GetProgram(0)->GetProgramName(), "OPENED");

            // Save writes the file of that name, and no other.
            window->Activate();
            PlatProcessPendingEvents();
            window->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("SAVED");
            window->SetModified(true);
            EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("save")), 0);
            EXPECT_FALSE(window->GetModified());
            EXPECT_EQ(NamesIn(folder), before);
            EXPECT_EQ(FirstProgramName(folder + "/" + kOddName), "SAVED");
            EXPECT_EQ(TitleOf(window), kOddShown + " - Program");

            // Save As to another such name: made under its bytes, shown
            // with U+FFFD, and the next Save goes there too.
            PlatScriptPushFile(folder + "/" + kOtherName);
            EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("svas")), 0);
            EXPECT_EQ(NamesIn(folder), (std::set<std::string>{kOddName, kOtherName}));
            EXPECT_EQ(TitleOf(window), kOtherShown + " - Program");
            EXPECT_EQ(window->GetBankList()->GetFileReference(), folder + "/" + kOtherName);
            window->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("AGAIN");
            window->SetModified(true);
            EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("save")), 0);
            EXPECT_EQ(FirstProgramName(folder + "/" + kOtherName), "AGAIN");
            EXPECT_EQ(FirstProgramName(folder + "/" + kOddName), "SAVED");
            EXPECT_EQ(NamesIn(folder), (std::set<std::string>{kOddName, kOtherName}));
            CHfcAppBase::SendCommand(PlatFourCC("quit"));
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_TRUE(app.bRan);
    }
}
