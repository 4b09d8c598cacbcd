// The library window: its identity, title and pages, the modified flag and
// its gates, filling it from the open dialog, a file named by the desktop,
// the factory preset and the three imports (damaged files included), the
// test for a file already open, saving and saving as (the file's owner,
// group and other names kept; a failed write into it), the save question on
// close and on quit, the list of library windows kept by the frame, the
// close refused while a transaction runs, the global page's layers (made on
// the page's first showing, the commands they take, their sheets made anew,
// their ticks) and the editors
// that close with the library, and the whole-library MIDI commands with the
// emulated instrument.
#include "framework/services/tagWindowMessage.h"
#include "shell/CLibraryWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "platform/core/PlatFile.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatWindow.h"
#include "shell/CResourceManager.h"
#include "shell/LibraryWindowLayout.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LibrarySnapshot.h"
#include "tests/support/LibraryWindowEnv.h"
#include "tests/support/NoFileOverride.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/TestLibrary.h"

using namespace shelltest;

namespace {

using Bytes = std::vector<uint8_t>;

class LibraryWindowTest : public LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        m_pRegistry->AddWindow(nullptr, &m_mMessages, tagWindowId{});
    }
    void TearDown() override
    {
        m_pRegistry->DeleteWindow(&m_mMessages);
        LibraryWindowEnv::TearDown();
    }

    // A library whose programs and global data differ from a new one's,
    // written as a library file.
    std::string LibraryFile(const std::string& name, const char* tag, CBankList* written = nullptr)
    {
        CBankList library;
        NewLibrary(library);
        for (int i = 0; i < 200; i += 9) {
            char programName[9];
            std::snprintf(programName, sizeof(programName), "%s%03d", tag, i);
            library.GetProgramList()->GetProgram(i)->SetProgramName(programName);
        }
        library.GetGlobal()->GetDataPtr()[3] = 0x2A;
        const std::string path = Path(name);
        CHfcFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CHfcFile::kModeWrite));
        library.SaveToFile(&file);
        EXPECT_TRUE(file.Close());
        if (written != nullptr) {
            NewLibrary(*written);
            CHfcFile in;
            EXPECT_TRUE(in.Open(path.c_str(), CHfcFile::kModeRead));
            EXPECT_TRUE(written->LoadFromFile(&in));
            in.Close();
        }
        return path;
    }
    // One error box titled for the operation with the error's text, and
    // its log line.
    void ExpectErrorBox(const std::string& operation, const std::string& error)
    {
        ExpectErrorShown(*m_pResource, Log(), operation, error);
    }
    // The same for a file that could not be read, named in the box and in
    // a log line before it.
    void ExpectReadErrorBox(const std::string& operation, const std::string& error, const std::string& name)
    {
        ExpectReadErrorShown(*m_pResource, Log(), operation, error, name);
    }
    // The box of a file that could not be opened: its name and why.
    void ExpectFileErrorBox(const std::string& operation, const std::string& name, const std::string& reasonKey)
    {
        ExpectFileErrorShown(*m_pResource, Log(), operation, "FileErrorFileOpen", name, reasonKey);
    }
    // A window on the library file at path, its program 5 (from 0) named "EDITED"
    // and the library modified; null when the file did not open.
    CLibraryWindow* Edited(const std::string& path)
    {
        CLibraryWindow* w = Made();
        PlatScriptPushFile(path);
        if (!w->LoadFromFile())
            return nullptr;
        w->GetBankList()->GetProgramList()->GetProgram(5)->SetProgramName("EDITED");
        w->SetModified(true);
        return w;
    }
    // The name of program 5 of the library file at path; empty when it
    // does not load.
    std::string EditedNameIn(const std::string& path)
    {
        CBankList read;
        NewLibrary(read);
        CHfcFile file;
        if (!file.Open(path.c_str(), CHfcFile::kModeRead) || !read.LoadFromFile(&file))
            return std::string();
        return read.GetProgramList()->GetProgram(5)->GetProgramName();
    }
    int Sent(int32_t id) { return static_cast<int>(m_mMessages.Of(id).size()); }
    void Click(CBaseWindow* window, int x, int y)
    {
        PlatSimulateMouse(window->GetPlatWindow(), 1, 1, x, y, 0);
        PlatSimulateMouse(window->GetPlatWindow(), 2, 1, x, y, 0);
        Deliver();
    }

    CMessageLog m_mMessages;
};

}  // namespace

TEST_F(LibraryWindowTest, CreationGivesTheWindowItsIdTitleLibraryAndPages)
{
    CLibraryWindow* first = OpenNew();
    CLibraryWindow* second = OpenNew();
    const tagWindowId& id = second->GetWindowId();
    EXPECT_EQ(first->GetLibraryId(), 0);
    EXPECT_EQ(id.windowNumber, 1);
    EXPECT_EQ(id.bank, 0);
    EXPECT_EQ(id.program, -1);
    EXPECT_EQ(id.timbre, -1);
    EXPECT_EQ(id.kind, kWindowKindLibrary);
    EXPECT_EQ(id.subId, 0);
    EXPECT_EQ(second->GetWindowX5520Mode(), 5);
    tagHfcRect client{0, 0, 0, 0};
    second->GetClientRect(&client);
    EXPECT_EQ(client.right - client.left, 982);
    EXPECT_EQ(client.bottom - client.top, 667);
    EXPECT_EQ(Title(second), "Untitled - Program");
    const tagWindowParam* param = second->GetWindowParam();
    EXPECT_EQ(param->pLibraryWindow, second);
    EXPECT_EQ(param->pLibraryWindowPass, second);
    EXPECT_EQ(param->pBankList, second->GetBankList());
    EXPECT_EQ(param->pFrame, m_pFrame);
    CBankList* library = second->GetBankList();
    ASSERT_EQ(library->GetBankCount(), 2);
    EXPECT_EQ(library->GetBankAt(0)->GetType(), CBank::kTypeProgram);
    EXPECT_EQ(library->GetBankAt(1)->GetType(), CBank::kTypeGlobal);
    EXPECT_FALSE(second->GetModified());
    // The pages: the tabs are the main layer, page 0 is shown.
    EXPECT_TRUE(second->IsPagesCreated());
    EXPECT_EQ(second->GetMainLayer(), second->GetPageSelectLayer());
    EXPECT_EQ(second->GetCurrentPage(), 0);
    EXPECT_GE(second->GetLayerIndex(second->GetProgramListLayer()), 0);
    EXPECT_LT(second->GetLayerIndex(second->GetGlobalEditLayer()), 0);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(1), second);
}

// A new window's pages are drawn before it is shown and composed once, whole,
// by its showing; its first tick draws the tabs' strip, and the program
// list, drawn already, adds nothing to the window.
TEST_F(LibraryWindowTest, ANewWindowIsComposedOnceAndItsFirstTickLeavesTheListAsItWas)
{
    auto* w = new CPaintCounting<CLibraryWindow>;
    ASSERT_TRUE(w->Create("Untitled", 0, 0, Param(), false));
    w->CreateNewBankList();
    EXPECT_TRUE(w->asUpdates.empty());
    w->Show();
    ASSERT_EQ(w->asUpdates.size(), 1u);
    const tagHfcRect whole = w->asUpdates[0];
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, 982);
    EXPECT_EQ(whole.bottom, 667);
    w->Activate();
    Deliver();
    CHfcBmp shown;
    ASSERT_TRUE(shown.Create(982, 667));
    for (int y = 0; y < 667; ++y)
        for (int x = 0; x < 982; ++x)
            shown.SetPixel(x, y, w->GetImage()->GetPixel(x, y));
    w->asUpdates.clear();
    Tick();
    Deliver();
    EXPECT_FALSE(w->asUpdates.empty());
    for (const tagHfcRect& r : w->asUpdates)
        EXPECT_LE(r.bottom, kProgramListY) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    int changed = 0;
    for (int y = kProgramListY; y < 667; ++y)
        for (int x = 0; x < 982; ++x)
            changed += w->GetImage()->GetPixel(x, y) != shown.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
    w->Destroy();
    Deliver();
}

// Drawn once, a new window is drawn right: after its showing, activation and
// first tick the screen shows its composed image, and that image is the one
// a shown window gets when its list is refreshed and it is composed anew.
TEST_F(LibraryWindowTest, ANewWindowShowsWhatItsPagesDrawnAnewShow)
{
    auto* w = new CLibraryWindow;
    ASSERT_TRUE(w->Create("Untitled", 0, 0, Param(), false));
    w->CreateNewBankList();
    w->Show();
    w->Activate();
    Deliver();
    Tick();
    Deliver();
    const CHfcBmp* image = w->GetImage();
    ASSERT_EQ(image->GetWidth(), 982);
    ASSERT_EQ(image->GetHeight(), 667);
    std::vector<uint32_t> first;
    int offScreen = 0;
    int unpainted = 0;
    for (int y = 0; y < 667; ++y) {
        for (int x = 0; x < 982; ++x) {
            first.push_back(image->GetPixel(x, y));
            offScreen += PlatGetShownPixel(w->GetPlatWindow(), x, y) != first.back() ? 1 : 0;
            unpainted += y >= kProgramListY && first.back() == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_EQ(offScreen, 0);
    // The list covers its part of the window: none of the window's white
    // background is left there.
    EXPECT_EQ(unpainted, 0);

    w->GetProgramListLayer()->Refresh();
    w->Update(nullptr);
    Deliver();
    int changed = 0;
    for (int y = 0; y < 667; ++y)
        for (int x = 0; x < 982; ++x)
            changed += image->GetPixel(x, y) != first[static_cast<size_t>(y) * 982 + x] ? 1 : 0;
    EXPECT_EQ(changed, 0);
    w->Destroy();
    Deliver();
}

// A new library window reads only what its first page draws: the program
// list's and the tabs' bitmaps in the colour scheme in use, the ones the
// editor reads ahead for it. The global page's background comes with the
// page, and no other scheme's picture is read.
TEST_F(LibraryWindowTest, ANewLibraryReadsOnlyTheBitmapsOfThePageItShows)
{
    struct Case {
        int scheme;
        std::vector<std::string> first;  // the backgrounds read for page 0
        const char* global;              // and the one added by page 1
    };
    const Case cases[] = {
        {0, {"BG_PageSelect", "BG_ProgramListFav"}, "BG_GlobalEditFav"},
        {1, {"BG_PageSelectBlack", "BG_ProgramListBlackFav"}, "BG_GlobalEditBlackFav"},
        {2, {"BG_PageSelectWhite", "BG_ProgramListWhiteFav"}, "BG_GlobalEditWhiteFav"},
    };
    auto read = [](const char* prefix) {
        std::vector<std::string> names;
        CEfResourceManager* registry = GetResourceManager();
        int32_t count = 0, stride = 0;
        const char* table = registry->GetBmpNames(&count, &stride);
        for (int32_t i = 0; i < count; ++i) {
            const std::string name(table + static_cast<size_t>(i) * static_cast<size_t>(stride));
            if (registry->IsLoaded(i) && name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        // A registry of its own: nothing read yet.
        CResourceManager::DestroyInstance();
        ASSERT_NE(CResourceManager::CreateInstance(false), nullptr);
        g_sGlobal.iBackgroundColourInUse = c.scheme;
        CLibraryWindow* w = OpenNew();
        // Its first tick draws the tabs' background and logo.
        Settle();
        EXPECT_EQ(read("BG_"), c.first);
        // Of the white LCD fonts the list draws the plain one only.
        EXPECT_EQ(read("LcdCharWhite"), std::vector<std::string>{"LcdCharWhite"});
        // What the editor reads ahead for its first window is just that.
        std::vector<std::string> ahead = CLibraryWindow::GetFirstPageBitmapNames(static_cast<ColourScheme>(c.scheme));
        std::sort(ahead.begin(), ahead.end());
        EXPECT_EQ(read(""), ahead);
        Click(w, 130, 20);
        ASSERT_EQ(w->GetCurrentPage(), 1);
        std::vector<std::string> both = c.first;
        both.push_back(c.global);
        std::sort(both.begin(), both.end());
        EXPECT_EQ(read("BG_"), both);
        w->Destroy();
        Deliver();
    }
}

TEST_F(LibraryWindowTest, TheTitleShowsTheModifiedMarkAndThePageAndTheGatesHoldItBack)
{
    CLibraryWindow* w = OpenNew();
    const int id = w->GetLibraryId();
    w->SetModified(true);
    EXPECT_EQ(Title(w), "Untitled * - Program");
    w->SetModified(false);
    EXPECT_EQ(Title(w), "Untitled - Program");

    // The modify gate of a previous/next command.
    g_sGlobal.bModifyGate = false;
    w->SetModified(true);
    EXPECT_FALSE(w->GetModified());
    g_sGlobal.bModifyGate = true;

    // Between the begin and the end message 20 of this library.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmTargetProgramChanging, id, 0, 5, 0), nullptr);
    Deliver();
    EXPECT_FALSE(w->IsAcceptingModify());
    w->SetModified(true);
    EXPECT_FALSE(w->GetModified());
    // Another library's end changes nothing here.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmTargetProgramChanging, id + 1, 1, 5, 0), nullptr);
    Deliver();
    EXPECT_FALSE(w->IsAcceptingModify());
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmTargetProgramChanging, id, 1, 5, 0), nullptr);
    Deliver();
    EXPECT_TRUE(w->IsAcceptingModify());

    // Message 14 marks the library modified.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmProgramRefresh, 3, 0, 25, 0), nullptr);
    Deliver();
    EXPECT_TRUE(w->GetModified());
    EXPECT_EQ(Title(w), "Untitled * - Program");
}

TEST_F(LibraryWindowTest, ClickingATabShowsItsPageUnlessADialogIsOpen)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    // Tab 1 spans 100 to 169 across, 6 to 35 down.
    Click(w, 130, 20);
    EXPECT_EQ(w->GetCurrentPage(), 1);
    EXPECT_EQ(Title(w), "Untitled - Global");
    EXPECT_EQ(w->GetPageSelectLayer()->GetCurrentPage(), 1);
    EXPECT_EQ(w->GetPageSelectLayer()->GetTabStrip()->GetValue(), 1);
    EXPECT_LT(w->GetLayerIndex(w->GetProgramListLayer()), 0);
    EXPECT_GE(w->GetLayerIndex(w->GetGlobalEditLayer()), 0);
    EXPECT_TRUE(w->GetGlobalEditLayer()->IsVisible());

    g_sGlobal.iDialogCount = 1;
    Click(w, 50, 20);
    EXPECT_EQ(w->GetCurrentPage(), 1);
    g_sGlobal.iDialogCount = 0;
    Click(w, 50, 20);
    EXPECT_EQ(w->GetCurrentPage(), 0);
    EXPECT_EQ(Title(w), "Untitled - Program");
    EXPECT_GE(w->GetLayerIndex(w->GetProgramListLayer()), 0);
    EXPECT_LT(w->GetLayerIndex(w->GetGlobalEditLayer()), 0);
    // A click between the tabs is no tab.
    Click(w, 96, 20);
    EXPECT_EQ(w->GetCurrentPage(), 0);
}

TEST_F(LibraryWindowTest, TheOpenDialogLoadsTheLibraryNamesTheWindowAndLogsIt)
{
    CBankList written;
    const std::string path = LibraryFile("Live Set.tolvane2_all", "LV", &written);
    CLibraryWindow* w = Made();
    PlatScriptPushFile(path);
    ASSERT_TRUE(w->LoadFromFile());
    EXPECT_EQ(Everything(*w->GetBankList()), Everything(written));
    EXPECT_EQ(Title(w), "Live Set.tolvane2_all - Program");
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(w->GetBankList()->GetFileReference(), CFileManager::GetCanonicalPath(path));
    EXPECT_TRUE(w->IsPagesCreated());
    const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].sTitle, Text("TitleOpenAllData"));
    EXPECT_EQ(Log(1), std::vector<std::string>{"File opened \"Live Set.tolvane2_all\""});
    Deliver();
    EXPECT_EQ(Sent(kWmFileNameChanged), 1);

    // Cancel: false, nothing said; the caller destroys the window.
    CLibraryWindow* cancelled = Made();
    PlatScriptPushFileCancel();
    EXPECT_FALSE(cancelled->LoadFromFile());
    EXPECT_FALSE(cancelled->IsPagesCreated());
    EXPECT_EQ(Log(1), std::vector<std::string>{"File opened \"Live Set.tolvane2_all\""});
    cancelled->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
}

TEST_F(LibraryWindowTest, DamagedFilesShowTheirErrorAndLeaveTheOpenLibraryAsItWas)
{
    // An open, modified library that no failed open may touch.
    CLibraryWindow* open = OpenNew();
    open->GetBankList()->GetProgramList()->GetProgram(5)->SetProgramName("KEEP");
    open->SetModified(true);
    const Bytes before = Everything(*open->GetBankList());

    const Bytes library = ReadFileBytes(LibraryFile("good.tolvane2_all", "GD"));
    const Bytes fenn = ReadFileBytes(Corpus("ImportFenn/two-programs.fnl"));
    const Bytes quorin = ReadFileBytes(Corpus("ImportQuorin/library.bin"));
    const Bytes quorinPlus = ReadFileBytes(Corpus("ImportQuorinPlus/library.bin"));
    ASSERT_FALSE(fenn.empty());
    auto truncate = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
    using Fill = bool (CLibraryWindow::*)();
    struct Case {
        const char* name;
        Fill fill;  // null: named by the desktop
        const char* operation;
        const Bytes* file;
        std::function<void(Bytes&)> damage;
        const char* error;
    };
    const Case cases[] = {
        {"library truncated", &CLibraryWindow::LoadFromFile, "OpenAllData", &library, truncate(1000),
         "FileErrorDataSize"},
        {"library wrong chunk", &CLibraryWindow::LoadFromFile, "OpenAllData", &library,
         [](Bytes& b) { b[64 + 7] = 'X'; }, "FileErrorInvalidId"},
        {"library wrong size", &CLibraryWindow::LoadFromFile, "OpenAllData", &library,
         [](Bytes& b) { Put32(b, 32 + 20, 201); }, "FileErrorDataSize"},
        {"library from the desktop, truncated", nullptr, "OpenAllData", &library, truncate(12), "FileErrorReadData"},
        {"library from the desktop, wrong chunk", nullptr, "OpenAllData", &library, [](Bytes& b) { b[64 + 7] = 'X'; },
         "FileErrorInvalidId"},
        {"Fenn truncated", &CLibraryWindow::ImportFromX3970Library, "ImportFennLibrary", &fenn, truncate(2000),
         "FileErrorDataSize"},
        {"Fenn wrong chunk", &CLibraryWindow::ImportFromX3970Library, "ImportFennLibrary", &fenn,
         [](Bytes& b) { b[216 + 3] = 'x'; }, "FileErrorInvalidId"},
        {"Quorin wrong size", &CLibraryWindow::ImportFromX8830Library, "ImportQNLibrary", &quorin,
         [](Bytes& b) { Put32(b, 32 + 20, 127); }, "FileErrorDataSize"},
        {"Quorin+ truncated", &CLibraryWindow::ImportFromX8831Library, "ImportQNPLibrary", &quorinPlus, truncate(30000),
         "FileErrorDataSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pLog->ClearLog();
        Bytes bytes = *c.file;
        c.damage(bytes);
        const std::string path = Path("damaged.bin");
        WriteFileBytes(path, bytes);
        CLibraryWindow* w = Made();
        if (c.fill != nullptr)
            PlatScriptPushFile(path);
        PlatScriptPushAlert(1);
        EXPECT_FALSE(c.fill != nullptr ? (w->*c.fill)() : w->MacLoadFromFile(path));
        EXPECT_FALSE(w->IsPagesCreated());
        ExpectReadErrorBox(c.operation, c.error, "damaged.bin");
        w->CHfcWindow::Destroy();
        Deliver();
        EXPECT_EQ(Everything(*open->GetBankList()), before);
        EXPECT_TRUE(open->GetModified());
    }
    // A file that is not there.
    PlatScriptReset();
    m_pLog->ClearLog();
    CLibraryWindow* w = Made();
    PlatScriptPushAlert(1);
    EXPECT_FALSE(w->MacLoadFromFile(Path("missing.tolvane2_all")));
    ExpectFileErrorBox("OpenAllData", "missing.tolvane2_all", "FileReasonMissing");
    w->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
}

TEST_F(LibraryWindowTest, AFileAlreadyOpenUnderAnotherNameBringsItsWindowForward)
{
    const std::string path = LibraryFile("Set.tolvane2_all", "ST");
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(path.c_str(), Path("link.tolvane2_all").c_str()), 0);
    CLibraryWindow* open = Made();
    PlatScriptPushFile(path);
    ASSERT_TRUE(open->LoadFromFile());
    open->Show();

    struct Case {
        const char* name;
        std::string path;
        bool desktop;
    };
    const Case cases[] = {
        {"the same path", path, false},
        {"through ..", Path("sub/../Set.tolvane2_all"), false},
        {"through a link", Path("link.tolvane2_all"), false},
        {"from the desktop through ..", Path("sub/../Set.tolvane2_all"), true},
        {"from the desktop through a link", Path("link.tolvane2_all"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLog->ClearLog();
        CLibraryWindow* second = Made();
        if (!c.desktop)
            PlatScriptPushFile(c.path);
        EXPECT_FALSE(c.desktop ? second->MacLoadFromFile(c.path) : second->LoadFromFile());
        // No second window of the file, nothing logged.
        EXPECT_FALSE(second->IsPagesCreated());
        EXPECT_TRUE(Log(1).empty());
        second->CHfcWindow::Destroy();
        Deliver();
        EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
        EXPECT_EQ(m_pFrame->GetLibraryWindow(0), open);
    }
    // Another file of the same name elsewhere is another library.
    ASSERT_EQ(::mkdir(Path("other").c_str(), 0755), 0);
    const std::string other = Path("other/Set.tolvane2_all");
    WriteFileBytes(other, ReadFileBytes(path));
    CLibraryWindow* second = Made();
    EXPECT_TRUE(second->MacLoadFromFile(other));
    EXPECT_EQ(Title(second), "Set.tolvane2_all - Program");
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
}

// A name in bytes that are not UTF-8 is still one file: found open by its
// bytes, whichever way it is named again, and shown with U+FFFD.
TEST_F(LibraryWindowTest, AFileNamedInBytesThatAreNotUtf8IsFoundOpen)
{
    const std::string path = LibraryFile("2\xF0xxxxxxxxxx.tolvane2_all", "OD");
    ASSERT_EQ(::symlink(path.c_str(), Path("\xFFlink.tolvane2_all").c_str()), 0);
    CLibraryWindow* open = Made();
    ASSERT_TRUE(open->MacLoadFromFile(path));
    open->Show();
    EXPECT_EQ(Title(open), "2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all - Program");
    EXPECT_EQ(open->GetBankList()->GetFileReference(), CFileManager::GetCanonicalPath(path));
    struct Case {
        const char* name;
        std::string path;
        bool desktop;
    };
    const Case cases[] = {
        {"from the desktop", path, true},
        {"from the open dialog", path, false},
        {"through a link whose name is not UTF-8 either", Path("\xFFlink.tolvane2_all"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLibraryWindow* second = Made();
        if (!c.desktop)
            PlatScriptPushFile(c.path);
        EXPECT_FALSE(c.desktop ? second->MacLoadFromFile(c.path) : second->LoadFromFile());
        EXPECT_FALSE(second->IsPagesCreated());
        second->CHfcWindow::Destroy();
        Deliver();
        EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
    }
    // The name shown alike is another file when its bytes differ.
    const std::string shownAlike = LibraryFile("2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all", "SA");
    CLibraryWindow* other = Made();
    EXPECT_TRUE(other->MacLoadFromFile(shownAlike));
    EXPECT_EQ(Title(other), Title(open));
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
}

TEST_F(LibraryWindowTest, TheFactoryPresetOpensUntitledAndAMissingOrDamagedOneSaysSo)
{
    CBankList preset;
    NewLibrary(preset);
    {
        CHfcFile file;
        const std::string path = HfcGetResourceFolder() + "/PRESET/Preset_01.tolvane2_all";
        ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(preset.LoadFromFile(&file));
    }
    CLibraryWindow* w = Made();
    ASSERT_TRUE(w->loadPresetData(0));
    EXPECT_EQ(Everything(*w->GetBankList()), Everything(preset));
    EXPECT_EQ(Title(w), "Untitled - Program");
    EXPECT_FALSE(w->GetModified());
    EXPECT_TRUE(w->GetBankList()->GetFileReference().empty());
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    Deliver();
    EXPECT_EQ(Sent(kWmFileNameChanged), 1);

    // Only preset 0 exists.
    CLibraryWindow* none = Made();
    EXPECT_FALSE(none->loadPresetData(1));
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    none->CHfcWindow::Destroy();

    // A resource folder without the preset, then with a damaged one.
    const std::string resources = HfcGetResourceFolder();
    ASSERT_EQ(::mkdir(Path("res").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Path("res/PRESET").c_str(), 0755), 0);
    HfcSetResourceFolder(Path("res").c_str());
    struct Case {
        const char* name;
        size_t size;  // 0: no file
        const char* error;
    };
    const Case cases[] = {{"missing", 0, "FileErrorFileOpen"}, {"damaged", 5000, "FileErrorDataSize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pLog->ClearLog();
        s_asDebug.clear();
        if (c.size != 0) {
            Bytes bytes = ReadFileBytes(resources + "/PRESET/Preset_01.tolvane2_all");
            bytes.resize(c.size);
            WriteFileBytes(Path("res/PRESET/Preset_01.tolvane2_all"), bytes);
        }
        CLibraryWindow* failed = Made();
        PlatScriptPushAlert(1);
        EXPECT_FALSE(failed->loadPresetData(0));
        if (c.size == 0)
            ExpectFileErrorBox("OpenAllData", "Preset_01.tolvane2_all", "FileReasonMissing");
        else
            ExpectReadErrorBox("OpenAllData", c.error, "Preset_01.tolvane2_all");
        EXPECT_EQ(s_asDebug, std::vector<std::string>{"Failed to load all data file."});
        failed->CHfcWindow::Destroy();
    }
    HfcSetResourceFolder(resources.c_str());
    Deliver();
}

TEST_F(LibraryWindowTest, EachImportFillsAnUntitledLibraryAndLogsIt)
{
    using Fill = bool (CLibraryWindow::*)();
    struct Case {
        const char* name;
        Fill fill;
        std::string file;
        const char* line;
    };
    const Case cases[] = {
        {"Fenn", &CLibraryWindow::ImportFromX3970Library, Corpus("ImportFenn/two-programs.fnl"),
         "Imported Fenn programs."},
        {"Quorin", &CLibraryWindow::ImportFromX8830Library, Corpus("ImportQuorin/library.bin"),
         "Imported Quorin library data."},
        {"Quorin+", &CLibraryWindow::ImportFromX8831Library, Corpus("ImportQuorinPlus/library.bin"),
         "Imported Quorin+ library data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLog->ClearLog();
        CBankList fresh;
        NewLibrary(fresh);
        CLibraryWindow* w = Made();
        PlatScriptPushFile(c.file);
        ASSERT_TRUE((w->*c.fill)());
        EXPECT_NE(Everything(*w->GetBankList()), Everything(fresh));
        EXPECT_EQ(Title(w), "Untitled - Program");
        EXPECT_FALSE(w->GetModified());
        EXPECT_EQ(Log(1), std::vector<std::string>{c.line});
        EXPECT_TRUE(w->IsPagesCreated());
        // Saving it asks for a file.
        PlatScriptPushFileCancel();
        EXPECT_FALSE(w->Save());
    }
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
}

TEST_F(LibraryWindowTest, SavingAnUntitledLibraryAsksForAFileAndANamedOneSavesInPlace)
{
    CLibraryWindow* w = OpenNew();
    w->GetBankList()->GetProgramList()->GetProgram(3)->SetProgramName("SAVED");
    w->SetModified(true);
    const std::string path = Path("Gig.tolvane2_all");
    PlatScriptPushFile(path);
    ASSERT_TRUE(w->Save());
    EXPECT_EQ(Prompts(PlatScriptKind::FileDialog).size(), 1u);
    EXPECT_EQ(Title(w), "Gig.tolvane2_all - Program");
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(Log(1), std::vector<std::string>{"Save to \"Gig.tolvane2_all\" complete."});
    Deliver();
    EXPECT_EQ(Sent(kWmFileNameChanged), 1);
    CBankList read;
    NewLibrary(read);
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(read.LoadFromFile(&file));
    }
    EXPECT_EQ(Everything(read), Everything(*w->GetBankList()));

    // Named: no dialog, the file replaced, the same log line.
    PlatScriptReset();
    w->GetBankList()->GetProgramList()->GetProgram(4)->SetProgramName("AGAIN");
    w->SetModified(true);
    ASSERT_TRUE(w->Save());
    EXPECT_TRUE(Prompts(PlatScriptKind::FileDialog).empty());
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(Log(1), std::vector<std::string>{"Save to \"Gig.tolvane2_all\" complete."});
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(read.LoadFromFile(&file));
    }
    EXPECT_STREQ(read.GetProgramList()->GetProgram(4)->GetProgramName(), "AGAIN");

    // Save as: another file, the new name everywhere.
    const std::string other = Path("Gig 2.tolvane2_all");
    PlatScriptPushFile(other);
    ASSERT_TRUE(w->SaveAs());
    EXPECT_EQ(Title(w), "Gig 2.tolvane2_all - Program");
    EXPECT_EQ(w->GetBankList()->GetFileReference(), CFileManager::GetCanonicalPath(other));
    EXPECT_EQ(Log(1), std::vector<std::string>{"Save to \"Gig 2.tolvane2_all\" complete."});

    // A save that cannot be made keeps the library modified and says so.
    PlatScriptReset();
    m_pLog->ClearLog();
    ASSERT_EQ(::mkdir(Path("gone").c_str(), 0755), 0);
    const std::string lost = Path("gone/Lost.tolvane2_all");
    PlatScriptPushFile(lost);
    ASSERT_TRUE(w->SaveAs());
    ASSERT_EQ(::unlink(lost.c_str()), 0);
    ASSERT_EQ(::rmdir(Path("gone").c_str()), 0);
    w->SetModified(true);
    PlatScriptPushAlert(1);
    EXPECT_FALSE(w->Save());
    EXPECT_TRUE(w->GetModified());
    EXPECT_EQ(Title(w), "Lost.tolvane2_all * - Program");
    const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleSaveAllData"));
}

// A save the system refuses names the file and why; the library stays
// modified, its file's name as it was, and it saves once it can.
TEST_F(LibraryWindowTest, ASaveTheSystemRefusesSaysWhyAndTheLibraryStaysModifiedAndUsable)
{
    CLibraryWindow* w = OpenNew();
    w->GetBankList()->GetProgramList()->GetProgram(2)->SetProgramName("KEPT");
    w->SetModified(true);
    ASSERT_EQ(::mkdir(Path("Folder.tolvane2_all").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Path("ro").c_str(), 0555), 0);
    struct Case {
        const char* what;
        std::string chosen;
        const char* name;
        const char* reason;
        std::string folder;
    };
    const Case cases[] = {
        {"a folder of that name", Path("Folder.tolvane2_all"), "Folder.tolvane2_all", "FileReasonFolder", ""},
        {"a folder that may not be written", Path("ro/Gig.tolvane2_all"), "Gig.tolvane2_all", "FileReasonFolderNoWrite",
         Path("ro")},
    };
    {
        const CNoFileOverride asUser;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PlatScriptReset();
            m_pLog->ClearLog();
            PlatScriptPushFile(c.chosen);
            PlatScriptPushAlert(1);
            EXPECT_FALSE(w->Save());
            ExpectFileErrorShown(*m_pResource, Log(), "SaveAllData", "FileErrorFileOpen", c.name, c.reason, c.folder);
            EXPECT_TRUE(w->GetModified());
            EXPECT_EQ(Title(w), "Untitled * - Program");
            EXPECT_TRUE(w->GetBankList()->GetFileReference().empty());
        }
    }
    EXPECT_EQ(::rmdir(Path("ro").c_str()), 0) << "something was written in it";
    PlatScriptReset();
    PlatScriptPushFile(Path("Gig.tolvane2_all"));
    ASSERT_TRUE(w->Save());
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(Title(w), "Gig.tolvane2_all - Program");
}

// A library whose file its owner has made read-only is not saved over,
// though its folder may be written in: the box and the log name the file
// and say it may not be written, the file keeps its bytes and its time,
// and the library stays modified under its name. Save As over another
// read-only file is refused alike; to a new name it saves, and a file that
// may be written keeps its mode.
TEST_F(LibraryWindowTest, AReadOnlyFileIsNotSavedOverAndSaveAsToANewNameWorks)
{
    const std::string path = LibraryFile("Gig.tolvane2_all", "GG");
    const std::string other = LibraryFile("Other.tolvane2_all", "OT");
    ASSERT_EQ(::symlink(other.c_str(), Path("Link.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(other.c_str(), 0444), 0);
    CLibraryWindow* w = Made();
    PlatScriptPushFile(path);
    ASSERT_TRUE(w->LoadFromFile());
    w->GetBankList()->GetProgramList()->GetProgram(5)->SetProgramName("EDITED");
    w->SetModified(true);
    const std::string reference = w->GetBankList()->GetFileReference();
    struct Kept {
        std::string path;
        Bytes bytes;
        struct stat st;
    };
    std::vector<Kept> kept;
    for (const std::string& p : {path, other}) {
        Kept k{p, ReadFileBytes(p), {}};
        ASSERT_EQ(::stat(p.c_str(), &k.st), 0);
        kept.push_back(k);
    }
    struct Case {
        const char* what;
        std::string chosen;  // empty: File > Save
        const char* name;
    };
    const Case cases[] = {
        {"File > Save", "", "Gig.tolvane2_all"},
        {"Save As over another read-only file", other, "Other.tolvane2_all"},
        {"Save As through a link to a read-only file", Path("Link.tolvane2_all"), "Link.tolvane2_all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatScriptReset();
        m_pLog->ClearLog();
        if (!c.chosen.empty())
            PlatScriptPushFile(c.chosen);
        PlatScriptPushAlert(1);
        EXPECT_FALSE(c.chosen.empty() ? w->Save() : w->SaveAs());
        ExpectFileErrorShown(*m_pResource, Log(), "SaveAllData", "FileErrorFileOpen", c.name, "FileReasonNoWrite");
        for (const Kept& k : kept) {
            SCOPED_TRACE(k.path);
            EXPECT_EQ(ReadFileBytes(k.path), k.bytes);
            struct stat now {};
            ASSERT_EQ(::stat(k.path.c_str(), &now), 0);
            EXPECT_EQ(now.st_mode, k.st.st_mode);
            EXPECT_EQ(now.st_ino, k.st.st_ino);
            EXPECT_EQ(now.st_mtim.tv_sec, k.st.st_mtim.tv_sec);
            EXPECT_EQ(now.st_mtim.tv_nsec, k.st.st_mtim.tv_nsec);
        }
        const auto names = std::filesystem::directory_iterator(m_sDir);
        EXPECT_EQ(std::distance(begin(names), end(names)), 3) << "no temporary file is left";
        EXPECT_TRUE(w->GetModified());
        EXPECT_EQ(Title(w), "Gig.tolvane2_all * - Program");
        EXPECT_EQ(w->GetBankList()->GetFileReference(), reference);
    }

    // Save As to a new name saves, and the library is that file from then on.
    PlatScriptReset();
    m_pLog->ClearLog();
    const std::string copy = Path("Gig copy.tolvane2_all");
    PlatScriptPushFile(copy);
    ASSERT_TRUE(w->SaveAs());
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(Title(w), "Gig copy.tolvane2_all - Program");
    EXPECT_EQ(Log(1), std::vector<std::string>{"Save to \"Gig copy.tolvane2_all\" complete."});
    CBankList read;
    NewLibrary(read);
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(copy.c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(read.LoadFromFile(&file));
    }
    EXPECT_STREQ(read.GetProgramList()->GetProgram(5)->GetProgramName(), "EDITED");

    // A file that may be written is saved over and keeps its mode.
    ASSERT_EQ(::chmod(copy.c_str(), 0640), 0);
    w->GetBankList()->GetProgramList()->GetProgram(6)->SetProgramName("AGAIN");
    w->SetModified(true);
    ASSERT_TRUE(w->Save());
    struct stat saved {};
    ASSERT_EQ(::stat(copy.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(saved.st_uid, ::geteuid());
    EXPECT_NE(ReadFileBytes(copy), kept[0].bytes);
}

// File > Save keeps the library file's owner and group (root saving another
// user's library) and its other names: a file with a second name is written
// where it is, and both names then hold the save.
TEST_F(LibraryWindowTest, ASaveKeepsTheLibrarysOwnerGroupAndOtherNames)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        const char* name;
        bool othersFile;  // the user nobody's, of the group nogroup
        bool secondName;
    };
    const Case cases[] = {
        {"another user's library", "Theirs.tolvane2_all", true, false},
        {"a library with a second name", "Linked.tolvane2_all", false, true},
        {"another user's library with a second name", "Both.tolvane2_all", true, true},
    };
    bool leftOut = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersFile && !root) {
            leftOut = true;
            continue;
        }
        const std::string path = LibraryFile(c.name, "OW");
        const std::string second = Path(std::string("Also ") + c.name);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        if (c.othersFile) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        PlatScriptReset();
        CLibraryWindow* w = Edited(path);
        ASSERT_NE(w, nullptr);
        m_pLog->ClearLog();
        EXPECT_TRUE(w->Save());
        EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
        EXPECT_EQ(Log(1), std::vector<std::string>{std::string("Save to \"") + c.name + "\" complete."});
        EXPECT_FALSE(w->GetModified());
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_ino == before.st_ino, c.secondName);
        EXPECT_EQ(EditedNameIn(path), "EDITED");
        if (c.secondName) {
            EXPECT_EQ(EditedNameIn(second), "EDITED");
        }
        w->Destroy(false);
        Deliver();
    }
    const auto names = std::filesystem::directory_iterator(m_sDir);
    EXPECT_EQ(std::distance(begin(names), end(names)), root ? 5 : 2) << "no copy or temporary file is left";
    if (leftOut)
        GTEST_SKIP() << "the libraries of another user need root: left out";
}

// A save written into the library file that fails part way (here the file
// may grow no more) may leave the file damaged: the box and the log say so
// and name the file that holds the new content, complete, which opens as
// the saved library would. The library stays modified.
TEST_F(LibraryWindowTest, AFailedWriteIntoTheLibraryNamesWhereItsNewContentIsKept)
{
    const std::string path = LibraryFile("Gig.tolvane2_all", "GG");
    ASSERT_EQ(::link(path.c_str(), Path("Gig again.tolvane2_all").c_str()), 0);
    CLibraryWindow* w = Edited(path);
    ASSERT_NE(w, nullptr);
    CFileSizeLimit limit;
    ASSERT_TRUE(limit.IsReady());
    // Once the new content is kept (a rename's moment is not it).
    PlatFileSetSaveHook([](const std::string& file, bool closing) {
        if (closing && PlatFileNameOf(file).compare(0, 9, ".tl2save-") != 0)
            (void)CFileSizeLimit::Lower(1000);
    });
    PlatScriptReset();
    m_pLog->ClearLog();
    PlatScriptPushAlert(1);
    const bool saved = w->Save();
    limit.Restore();
    PlatFileSetSaveHook(nullptr);

    EXPECT_FALSE(saved);
    const std::string kept = Path("Gig (new content).tolvane2_all");
    const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, "Save Library");
    EXPECT_EQ(alerts[0].sMessage,
              "The file could not be written whole and may be damaged now. Nothing is lost: the new content is kept, "
              "complete, in the file named below. Open that file, or give it this file's name.\n\n"
              "\"Gig.tolvane2_all\": the system said: File too large.\n"
              "The new content is in \"" +
                  kept + "\".");
    const std::vector<std::string> expected = {
        "Save library : the file may be damaged; its new content is kept",
        "\"Gig.tolvane2_all\": the system said: File too large",
        "the new content is in \"" + kept + "\"",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(w->GetModified());
    EXPECT_EQ(Title(w), "Gig.tolvane2_all * - Program");
    EXPECT_EQ(EditedNameIn(kept), "EDITED");
}

TEST_F(LibraryWindowTest, SaveAsOntoAFileAnotherWindowHasOpenIsRefusedAndWritesNothing)
{
    const std::string path = LibraryFile("Set.tolvane2_all", "ST");
    ASSERT_EQ(::symlink(path.c_str(), Path("link.tolvane2_all").c_str()), 0);
    CLibraryWindow* open = Made();
    PlatScriptPushFile(path);
    ASSERT_TRUE(open->LoadFromFile());
    const Bytes onDisk = ReadFileBytes(path);

    CLibraryWindow* other = OpenNew();
    other->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("OTHER");
    other->SetModified(true);
    for (const std::string& target : {path, Path("link.tolvane2_all")}) {
        SCOPED_TRACE(target);
        PlatScriptReset();
        m_pLog->ClearLog();
        PlatScriptPushFile(target);
        PlatScriptPushAlert(1);
        EXPECT_FALSE(other->SaveAs());
        ExpectErrorBox("SaveAllData", "FileErrorFileInUse");
        EXPECT_EQ(ReadFileBytes(path), onDisk);
        EXPECT_TRUE(other->GetModified());
        EXPECT_TRUE(other->GetBankList()->GetFileReference().empty());
        EXPECT_EQ(Title(other), "Untitled * - Program");
    }
    // The window's own file is no other window's.
    PlatScriptReset();
    PlatScriptPushFile(path);
    EXPECT_TRUE(open->SaveAs());
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    // Once the first window has gone, the file is free.
    open->Destroy(false);
    Deliver();
    PlatScriptPushFile(path);
    EXPECT_TRUE(other->SaveAs());
    EXPECT_EQ(Title(other), "Set.tolvane2_all - Program");
    EXPECT_NE(ReadFileBytes(path), onDisk);
}

TEST_F(LibraryWindowTest, ClosingAModifiedLibraryAsksAndCancelKeepsIt)
{
    struct Case {
        const char* name;
        bool modified;
        int answer;  // 0: no question; 1 save, 2 cancel, 3 don't save
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"not modified", false, 0, true, false},
        {"cancel", true, 2, false, false},
        {"don't save", true, 3, true, false},
        {"save", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        CLibraryWindow* w = OpenNew();
        const std::string path = Path(std::string(c.name) + ".tolvane2_all");
        PlatScriptPushFile(path);
        ASSERT_TRUE(w->SaveAs());
        const Bytes onDisk = ReadFileBytes(path);
        if (c.modified) {
            w->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("CHANGED");
            w->SetModified(true);
        }
        if (c.answer != 0)
            PlatScriptPushAlert(c.answer);
        const int count = m_pFrame->GetLibraryWindowCount();
        w->Destroy(false);
        Deliver();
        EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), c.closes ? count - 1 : count);
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        EXPECT_EQ(alerts.size(), c.answer != 0 ? 1u : 0u);
        if (!alerts.empty()) {
            EXPECT_EQ(alerts[0].sTitle, Text("TitleSaveChanges"));
            EXPECT_NE(alerts[0].sMessage.find(std::string(c.name) + ".tolvane2_all"), std::string::npos);
        }
        EXPECT_EQ(ReadFileBytes(path) != onDisk, c.saved);
        if (!c.closes) {
            EXPECT_TRUE(w->GetModified());
            w->SetModified(false);
            w->Destroy(false);
            Deliver();
        }
    }
}

TEST_F(LibraryWindowTest, QuitAsksEveryLibraryAndAWindowThatGoesLeavesTheOthersListed)
{
    CLibraryWindow* a = OpenNew();
    CLibraryWindow* b = OpenNew();
    CLibraryWindow* c = OpenNew();
    const std::string path = Path("A.tolvane2_all");
    PlatScriptPushFile(path);
    ASSERT_TRUE(a->SaveAs());
    b->SetModified(true);
    c->SetModified(true);
    // Quit: b is asked and cancels; c is not asked.
    PlatScriptReset();
    PlatScriptPushAlert(2);
    EXPECT_FALSE(m_pFrame->CloseAllWindow());
    EXPECT_EQ(Prompts(PlatScriptKind::Alert).size(), 1u);

    // b goes: a and c stay listed, and c still finds a's file through it.
    b->SetModified(false);
    b->Destroy(false);
    Deliver();
    ASSERT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(0), a);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(1), c);
    EXPECT_EQ(c->FindWindowOfFile(CFileManager::GetCanonicalPath(path)), a);
    // Quit now asks c only (a is saved), and goes on after "don't save".
    PlatScriptReset();
    PlatScriptPushAlert(3);
    EXPECT_TRUE(m_pFrame->CloseAllWindow());
    EXPECT_EQ(Prompts(PlatScriptKind::Alert).size(), 1u);
}

TEST_F(LibraryWindowTest, AWindowCannotCloseWhileATransactionRunsAndForgetsTheCurrentProgramWhenItGoes)
{
    CLibraryWindow* w = OpenNew();
    w->SetModified(true);
    {
        const CHfcModalBusy busy;
        EXPECT_FALSE(w->OnClose());
        EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    }
    CLibraryWindow* other = OpenNew();
    g_sGlobal.sCurrent = tagCurrentProgramInfo{1, other->GetLibraryId(), 12, other->GetBankList()};
    g_sGlobal.pCurrentProgram = other->GetBankList()->GetProgramList()->GetProgram(12);
    PlatScriptPushAlert(3);
    w->Destroy(false);
    Deliver();
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 0);
    EXPECT_EQ(g_sGlobal.pCurrentProgram, nullptr);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
}

namespace {

// The global page's frame and its two sheets as the pages library makes
// them: test pages that record the commands reaching them; the editors are
// test windows.
class CGlobalTestPage : public CTestPage {
public:
    CGlobalTestPage()
    {
        bRecordCommands = true;
        bOpenOnCreate = false;
        ++s_iLiving;
    }
    ~CGlobalTestPage() override { --s_iLiving; }
    void OnCommandEditRestore() override { Record("OnCommandEditRestore"); }
    static inline int s_iLiving = 0;
};

class LibraryWindowPagesTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        s_apMade.clear();
        CGlobalTestPage::s_iLiving = 0;
        static const tagLibraryPageFactory factory{&MakePage, &MakePage, &MakePage, &MakeEditor};
        SetLibraryPageFactory(&factory);
    }
    static CBaseLayer* MakePage(CHfcWindow* window)
    {
        auto* page = new CGlobalTestPage;
        page->Create(kProgramListX, kProgramListY, kProgramListWidth, kProgramListHeight, window);
        s_apMade.push_back(page);
        return page;
    }
    static CBaseWindow* MakeEditor(const char* title, int x, int y, const tagWindowParam& param, int program)
    {
        tagTestWindowSetup setup;
        setup.iProgram = program;
        auto* editor = new CTestWindow;
        if (editor->Create(title, x, y, param, setup))
            return editor;
        delete editor;
        return nullptr;
    }
    // Made in this order: the frame, then the two sheets of each making.
    static CGlobalTestPage* MadePage(size_t i) { return i < s_apMade.size() ? s_apMade[i] : nullptr; }
    static inline std::vector<CGlobalTestPage*> s_apMade;
};

}  // namespace

TEST_F(LibraryWindowPagesTest, OnTheGlobalPageItsCommandsReachTheGlobalPageAndTheProgramListOnesNothing)
{
    CLibraryWindow* w = OpenNew();
    w->ChangeCurrentPage(1, false);
    ASSERT_EQ(s_apMade.size(), 3u);
    EXPECT_EQ(w->GetGlobalEditLayer(), MadePage(0));
    using Command = void (CLibraryWindow::*)();
    struct Case {
        const char* name;
        Command command;
        const char* reached;  // on the global page's frame; null: nothing anywhere
    };
    const Case cases[] = {
        {"Restore", &CLibraryWindow::OnCommandEditRestore, "page.OnCommandEditRestore"},
        {"ClearWindowPosition", &CLibraryWindow::OnCommandEditClearWindowPosition,
         "page.OnCommandEditClearWindowPosition"},
        {"Receive", &CLibraryWindow::OnCommandMidiReceive, "page.OnCommandMidiReceive"},
        {"Transmit", &CLibraryWindow::OnCommandMidiTransmit, "page.OnCommandMidiTransmit"},
        {"ReceiveAll", &CLibraryWindow::OnCommandMidiReceiveAll, "page.OnCommandMidiReceiveAll"},
        {"TransmitAll", &CLibraryWindow::OnCommandMidiTransmitAll, "page.OnCommandMidiTransmitAll"},
        {"ReceiveSelected", &CLibraryWindow::OnCommandMidiReceiveSelected, "page.OnCommandMidiReceiveSelected"},
        {"TransmitSelected", &CLibraryWindow::OnCommandMidiTransmitSelected, "page.OnCommandMidiTransmitSelected"},
        // The program list's own: nothing on the global page (a prompt of
        // the list would fail the test).
        {"FileReport", &CLibraryWindow::OnCommandFileReport, nullptr},
        {"Cut", &CLibraryWindow::OnCommandCut, nullptr},
        {"Copy", &CLibraryWindow::OnCommandCopy, nullptr},
        {"Paste", &CLibraryWindow::OnCommandPaste, nullptr},
        {"Clear", &CLibraryWindow::OnCommandClear, nullptr},
        {"ReceiveCurrent", &CLibraryWindow::OnCommandMidiReceiveCurrent, nullptr},
        {"TransmitCurrent", &CLibraryWindow::OnCommandMidiTransmitCurrent, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        Calls().clear();
        (w->*c.command)();
        EXPECT_EQ(Calls(), c.reached != nullptr ? std::vector<std::string>{c.reached} : std::vector<std::string>{});
        EXPECT_TRUE(PlatScriptPrompts().empty());
    }
    // Back on the program list the global page hears none of them.
    w->ChangeCurrentPage(0, false);
    Calls().clear();
    w->OnCommandMidiReceiveAll();
    w->OnCommandEditClearWindowPosition();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LibraryWindowPagesTest, TheGlobalPageIsMadeOnItsFirstShowingAndKept)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    // Nothing of the global page before it is shown, not even for a message
    // that makes its sheets anew.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalPageChanged, w->GetLibraryId(), 1, 0, 0), nullptr);
    Deliver();
    EXPECT_TRUE(s_apMade.empty());
    EXPECT_EQ(w->GetGlobalEditLayer(), nullptr);
    EXPECT_EQ(w->GetGlobalPageLayer(0), nullptr);
    EXPECT_EQ(w->GetGlobalPageLayer(1), nullptr);

    // Shown: the frame, then its two sheets over it.
    Click(w, 130, 20);
    ASSERT_EQ(w->GetCurrentPage(), 1);
    ASSERT_EQ(s_apMade.size(), 3u);
    EXPECT_EQ(w->GetGlobalEditLayer(), MadePage(0));
    EXPECT_EQ(w->GetGlobalPageLayer(0), MadePage(1));
    EXPECT_EQ(w->GetGlobalPageLayer(1), MadePage(2));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(MadePage(i)->IsVisible()) << i;
        EXPECT_GE(w->GetLayerIndex(MadePage(i)), 0) << i;
    }
    EXPECT_GT(w->GetLayerIndex(MadePage(1)), w->GetLayerIndex(MadePage(0)));

    // Shown again later: the same layers.
    Click(w, 50, 20);
    Click(w, 130, 20);
    ASSERT_EQ(w->GetCurrentPage(), 1);
    EXPECT_EQ(s_apMade.size(), 3u);
    EXPECT_EQ(CGlobalTestPage::s_iLiving, 3);
    EXPECT_EQ(w->GetGlobalEditLayer(), MadePage(0));
}

// A page is activated as it is shown, and once more only after the window
// was deactivated: the window's activation right after its first page was
// shown (a new window's) draws nothing again.
TEST_F(LibraryWindowPagesTest, APageIsActivatedOnceUntilTheWindowIsDeactivated)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    Click(w, 130, 20);
    ASSERT_EQ(w->GetCurrentPage(), 1);
    const std::vector<std::string> three(3, "page.OnActivate");
    struct Case {
        const char* name;
        std::function<void()> step;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"activated again", [&] { w->OnActivated(); }, {}},
        {"deactivated", [&] { w->OnDeactivated(); }, std::vector<std::string>(3, "page.OnDeactivate")},
        {"then activated", [&] { w->OnActivated(); }, three},
        {"and again", [&] { w->OnActivated(); }, {}},
        {"another page and back",
         [&] {
             Click(w, 50, 20);
             Calls().clear();
             Click(w, 130, 20);
         },
         three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        c.step();
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(LibraryWindowPagesTest, TheSheetsAreMadeAnewForThisLibraryOnlyAndOnlyThePageShownIsTicked)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    const int id = w->GetLibraryId();
    // The global page once shown, then the program list again.
    Click(w, 130, 20);
    Click(w, 50, 20);
    ASSERT_EQ(w->GetCurrentPage(), 0);
    ASSERT_EQ(CGlobalTestPage::s_iLiving, 3);
    EXPECT_EQ(w->GetGlobalPageLayer(0), MadePage(1));
    EXPECT_EQ(w->GetGlobalPageLayer(1), MadePage(2));
    auto send25 = [&](int library) {
        m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmGlobalPageChanged, library, 1, 0, 0), nullptr);
        Deliver();
    };
    // On the program list: two new sheets in place of the old, not shown.
    send25(id);
    ASSERT_EQ(s_apMade.size(), 5u);
    EXPECT_EQ(CGlobalTestPage::s_iLiving, 3);
    EXPECT_EQ(w->GetGlobalPageLayer(0), MadePage(3));
    EXPECT_EQ(w->GetGlobalPageLayer(1), MadePage(4));
    EXPECT_LT(w->GetLayerIndex(MadePage(3)), 0);
    EXPECT_LT(w->GetLayerIndex(MadePage(4)), 0);
    EXPECT_EQ(Title(w), "Untitled - Program");

    // Another library's message, or any while a dialog is open: nothing.
    send25(id + 1);
    g_sGlobal.iDialogCount = 1;
    send25(id);
    g_sGlobal.iDialogCount = 0;
    EXPECT_EQ(s_apMade.size(), 5u);

    // On the global page the frame and both sheets are shown, the sheets over
    // the frame; new sheets are shown and activated at once.
    Click(w, 130, 20);
    ASSERT_EQ(w->GetCurrentPage(), 1);
    const int frameIndex = w->GetLayerIndex(MadePage(0));
    EXPECT_GT(w->GetLayerIndex(MadePage(3)), frameIndex);
    EXPECT_GT(w->GetLayerIndex(MadePage(4)), frameIndex);
    Calls().clear();
    send25(id);
    ASSERT_EQ(s_apMade.size(), 7u);
    EXPECT_EQ(CGlobalTestPage::s_iLiving, 3);
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_GT(w->GetLayerIndex(MadePage(i)), frameIndex) << i;
        EXPECT_TRUE(MadePage(i)->IsVisible()) << i;
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"page.OnActivate", "page.OnActivate"}));
    EXPECT_EQ(Title(w), "Untitled - Global");

    // The tick and the idle tick reach the page shown, not the hidden one,
    // nor a hidden window.
    CGlobalTestPage* shown[3] = {MadePage(0), MadePage(5), MadePage(6)};
    auto ticks = [&] {
        std::vector<int> out;
        for (CGlobalTestPage* page : shown) {
            out.push_back(page->iTicks);
            out.push_back(page->iIdles);
        }
        return out;
    };
    const std::vector<int> before = ticks();
    Tick();
    w->OnMMTimerIdle(m_pTimer.get());
    std::vector<int> once = before;
    for (int& n : once)
        ++n;
    EXPECT_EQ(ticks(), once);
    Click(w, 50, 20);
    ASSERT_EQ(w->GetCurrentPage(), 0);
    Tick();
    w->OnMMTimerIdle(m_pTimer.get());
    EXPECT_EQ(ticks(), once);
    Click(w, 130, 20);
    w->Hide();
    Tick();
    w->OnMMTimerIdle(m_pTimer.get());
    EXPECT_EQ(ticks(), once);
}

TEST_F(LibraryWindowPagesTest, CancelAtTheSaveQuestionKeepsTheEditorsAndClosingTakesThemAlong)
{
    CLibraryWindow* w = OpenNew();
    CProgramListLayer* list = w->GetProgramListLayer();
    list->OpenEditWindow(4);
    list->OpenEditWindow(9);
    CBaseWindow* editor = list->GetEditWindow(4);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(list->GetEditWindow(9), nullptr);
    w->SetModified(true);
    const int windows = m_pFrame->GetWindowCount();
    Calls().clear();
    PlatScriptPushAlert(2);
    w->Destroy(false);
    Deliver();
    EXPECT_EQ(m_pFrame->GetWindowCount(), windows);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
    EXPECT_EQ(list->GetEditWindow(4), editor);
    auto count = [](const char* what) {
        const std::string call = std::string(what) + " " + std::to_string(kWindowKindProgram);
        return std::count(Calls().begin(), Calls().end(), call);
    };
    EXPECT_EQ(count("close"), 0);
    EXPECT_EQ(count("destroy"), 0);

    // Don't save: both editors close with it.
    PlatScriptPushAlert(3);
    w->Destroy(false);
    Deliver();
    EXPECT_EQ(m_pFrame->GetWindowCount(), windows - 3);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 0);
    EXPECT_EQ(count("destroy"), 2);
    EXPECT_EQ(Prompts(PlatScriptKind::Alert).size(), 2u);
}

namespace {

// The MIDI manager on the loopback with the emulated instrument.
class LibraryWindowMidiTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        m_pHost = std::make_unique<CMidiTestHost>(m_pResource.get());
        m_pHost->pTimer = m_pTimer.get();
        m_pHost->pWindowManager = m_pRegistry.get();
        m_pRig = std::make_unique<CMidiTransactionRig>(m_pHost.get(), 0);
        ASSERT_TRUE(m_pRig->IsReady());
        m_pRig->manager->SetReplyTimeout(400);
        g_sGlobal.pMidiManager = m_pRig->manager.get();
        s_iStartupDone = 0;
        CLibraryWindow::SetStartupDoneHandler([] { ++s_iStartupDone; });
    }
    void TearDown() override
    {
        CLibraryWindow::SetStartupDoneHandler(nullptr);
        LibraryWindowTest::TearDown();
        g_sGlobal.pMidiManager = nullptr;
        m_pRig.reset();
        m_pHost.reset();
    }
    static Bytes Record(CProgram* p) { return Bytes(p->GetDataPtr(), p->GetDataPtr() + CProgram::kRecordSize); }
    static inline int s_iStartupDone = 0;

    std::unique_ptr<CMidiTestHost> m_pHost;
    std::unique_ptr<CMidiTransactionRig> m_pRig;
};

}  // namespace

TEST_F(LibraryWindowMidiTest, ReceivingAllDataAsksFillsTheLibraryAndMarksItModified)
{
    CLibraryWindow* w = OpenNew();
    // Cancel at the question: nothing.
    PlatScriptPushAlert(2);
    w->OnCommandMidiReceiveAllData();
    EXPECT_FALSE(w->GetModified());
    std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleReceiveAll"));
    EXPECT_EQ(alerts[0].sMessage, Text("ConfirmReceiveAll"));
    EXPECT_FALSE(Text("ConfirmReceiveAll").empty());

    // OK, then the result box.
    PlatScriptReset();
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    w->OnCommandMidiReceiveAllData();
    CProgramList* programs = w->GetBankList()->GetProgramList();
    for (int k = 0; k < 200; k += 37)
        EXPECT_EQ(Record(programs->GetProgram(k)), CEmulatedInstrument::MakeProgramPattern(k)) << k;
    EXPECT_TRUE(w->GetModified());
    EXPECT_EQ(Title(w), "Untitled * - Program");
    Deliver();
    const std::vector<tagWindowMessage> replaced = m_mMessages.Of(kWmBankDataReplaced);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_TRUE(SameMessage(replaced[0], kWmBankDataReplaced, w->GetLibraryId(), -1, -1, 0));
}

TEST_F(LibraryWindowMidiTest, AReceiveCancelledPartWayStillMarksTheLibraryAndRefreshesItsViews)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    m_pHost->iCancelAtStep = 57;
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    w->OnCommandMidiReceiveAllData();
    CProgramList* programs = w->GetBankList()->GetProgramList();
    EXPECT_EQ(Record(programs->GetProgram(3)), CEmulatedInstrument::MakeProgramPattern(3));
    EXPECT_TRUE(m_pRig->manager->HasReplacedData());
    EXPECT_TRUE(w->GetModified());
    Deliver();
    EXPECT_EQ(Sent(kWmBankDataReplaced), 1);
    // The list shows what arrived.
    char shown[64] = {};
    w->GetProgramListLayer()->GetNameDisplay()->GetText(shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), "001:" + std::string(programs->GetProgram(0)->GetProgramName()));
}

TEST_F(LibraryWindowMidiTest, TheStartupReceiveAsksNothingAndLeavesTheLibraryUnmodified)
{
    CLibraryWindow* w = OpenNew();
    w->ReceiveOnStartup();
    EXPECT_EQ(s_iStartupDone, 0);
    Deliver();
    EXPECT_EQ(s_iStartupDone, 1);
    EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
    CProgramList* programs = w->GetBankList()->GetProgramList();
    EXPECT_EQ(Record(programs->GetProgram(199)), CEmulatedInstrument::MakeProgramPattern(199));
    EXPECT_FALSE(w->GetModified());
    EXPECT_EQ(Title(w), "Untitled - Program");
    Deliver();
    EXPECT_EQ(Sent(kWmBankDataReplaced), 1);

    // Without MIDI the start-up still ends.
    g_sGlobal.pMidiManager = nullptr;
    CLibraryWindow* second = OpenNew();
    second->ReceiveOnStartup();
    Deliver();
    EXPECT_EQ(s_iStartupDone, 2);
    // A window that goes before its receive runs hears nothing.
    CLibraryWindow* gone = OpenNew();
    gone->ReceiveOnStartup();
    gone->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(s_iStartupDone, 2);
}

TEST_F(LibraryWindowMidiTest, TheCloseBoxWaitsForTheStartupReceive)
{
    // A click on the close box among the events pumped before the receive.
    struct CCloser : CPslMessageDispatchListener {
        CLibraryWindow* pWindow = nullptr;
        void OnPslMessageReceived(int32_t, int32_t, int32_t, int32_t, void*) override
        {
            PlatSimulateCloseBox(pWindow->GetPlatWindow());
        }
    } closer;
    CLibraryWindow* w = OpenNew();
    closer.pWindow = w;
    w->ReceiveOnStartup();
    g_sGlobal.pDispatchEngine->SendMessage(&closer, 1, 0, 0, 0, nullptr, true);
    Deliver();
    EXPECT_EQ(s_iStartupDone, 1);
    ASSERT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
    CProgram* received = w->GetBankList()->GetProgramList()->GetProgram(120);
    EXPECT_EQ(Record(received), CEmulatedInstrument::MakeProgramPattern(120));
    // Afterwards the close box closes it.
    PlatSimulateCloseBox(w->GetPlatWindow());
    Deliver();
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 0);
}

// The events before a start-up receive are pumped so that the window is
// drawn before the long receive begins; with MIDI off there is no receive,
// and the start-up ends before the events after it are handled.
TEST_F(LibraryWindowMidiTest, WithoutMidiTheStartupEndsBeforeTheEventsAfterIt)
{
    struct CProbe : CPslMessageDispatchListener {
        int iDoneWhenHandled = -1;
        void OnPslMessageReceived(int32_t, int32_t, int32_t, int32_t, void*) override
        {
            iDoneWhenHandled = s_iStartupDone;
        }
    };
    struct Case {
        const char* name;
        bool midi;
        int doneWhenHandled;
    };
    const Case cases[] = {{"with MIDI", true, 0}, {"without MIDI", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_sGlobal.pMidiManager = c.midi ? m_pRig->manager.get() : nullptr;
        s_iStartupDone = 0;
        CProbe probe;
        CLibraryWindow* w = OpenNew();
        w->ReceiveOnStartup();
        g_sGlobal.pDispatchEngine->SendMessage(&probe, 1, 0, 0, 0, nullptr, true);
        Deliver();
        EXPECT_EQ(s_iStartupDone, 1);
        EXPECT_EQ(probe.iDoneWhenHandled, c.doneWhenHandled);
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(LibraryWindowMidiTest, WritingAllDataAsksAndPutsTheLibraryOnTheInstrument)
{
    CLibraryWindow* w = OpenNew();
    CProgramList* programs = w->GetBankList()->GetProgramList();
    for (int k = 0; k < 200; k += 50)
        programs->GetProgram(k)->SetProgramName(("OUT " + std::to_string(k)).c_str());
    PlatScriptPushAlert(2);
    w->OnCommandMidiWriteAllData();
    EXPECT_NE(m_pRig->emu.GetProgram(50), Record(programs->GetProgram(50)));
    std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, Text("TitleWriteAll"));
    EXPECT_EQ(alerts[0].sMessage, Text("ConfirmWriteAll"));
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    w->OnCommandMidiWriteAllData();
    ASSERT_TRUE(m_pRig->emu.WaitUntilIdle(2000));
    for (int k = 0; k < 200; k += 50)
        EXPECT_EQ(m_pRig->emu.GetProgram(k), Record(programs->GetProgram(k))) << k;
    EXPECT_FALSE(w->GetModified());
}
