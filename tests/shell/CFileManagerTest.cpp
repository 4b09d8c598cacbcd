// The file manager through scripted dialogs: every file kind opened, saved
// and imported; titles, messages, log lines and error boxes; damaged files
// that change nothing; files far too large, refused unread, saying so and
// their size;
// saves that fail and keep the old file; the browse filter; the report,
// the factory preset and the canonical paths.

#include "shell/CFileManager.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFileDialogUnicode.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/CountingFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibrarySnapshot.h"
#include "tests/support/NoFileOverride.h"

namespace {

using Bytes = std::vector<uint8_t>;

// stat follows links, so a link whose target is gone counts as not there, and a folder counts as
// there just as a file does.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The names come in the order readdir gives them and are not sorted. Callers therefore compare
// with an empty list, a single name, or an earlier listing of a folder that should not have
// changed. A folder that can't be opened gives an empty list too.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// A library whose every part differs from a new one, so that a change
// anywhere shows.
void FillLibrary(CBankList& library, const char* tag)
{
    // Every seventh program is changed, from 0 to 196, which makes 29 of them. The tests that need
    // a tagged program take 0, 7, 14 or 21 for that reason: the tag "LD" names program 14 "LD014".
    // The highest index, 196, still fits the byte it is stored in, and the name buffer holds eight
    // characters and the end mark.
    NewLibrary(library);
    CProgramList* programs = library.GetProgramList();
    for (int32_t i = 0; i < 200; i += 7) {
        char name[9];
        std::snprintf(name, sizeof name, "%s%03d", tag, i);
        programs->GetProgram(i)->SetProgramName(name);
        programs->GetProgram(i)->GetDataPtr()[20] = static_cast<uint8_t>(i);
    }
    library.GetGlobal()->GetDataPtr()[3] = 0x2A;
    library.SetListInformation(CBankList::kListViewMode, 1);
}

// A file whose writes stop taking bytes after a number of them, or whose
// closing (the flush and rename of a save) fails.
class CFailingFile : public CCustomFile {
public:
    // A negative capacity means no limit on the writes. The two faults are independent: a file can
    // take every byte and still fail when it is closed.
    CFailingFile(int64_t capacity, bool failClose) : m_iCapacity(capacity), m_bFailClose(failClose) {}
    int32_t Write(const void* data, int32_t count) override
    {
        // With a capacity of 100, a first write of 60 goes through whole and leaves room for 40. A
        // second write of 60 stores 40 and returns 40, and from then on each write returns 0. The
        // caller sees a short count and no other sign.
        const int64_t room = m_iCapacity < 0 ? count : m_iCapacity - m_iWritten;
        const int32_t n = room < count ? static_cast<int32_t>(room > 0 ? room : 0) : count;
        const int32_t done = n > 0 ? CCustomFile::Write(data, n) : 0;
        m_iWritten += done;
        return done;
    }
    // The failing case doesn't run the base class's close at all, so the new content is not put in
    // place here. The manager has to drop it by another way, and the failed-save test checks that
    // no temporary file stays behind.
    bool Close() override { return m_bFailClose ? false : CCustomFile::Close(); }

private:
    int64_t m_iCapacity;
    int64_t m_iWritten = 0;
    bool m_bFailClose;
};

// Kept outside the fixture because the sink is a plain function that gets the text and nothing
// else, so it has no way to reach a fixture object. SetUp empties the list, as it outlives each
// test.
std::vector<std::string> s_asDebug;
void DebugSink(const char* text)
{
    s_asDebug.push_back(text);
}

class CFileManagerTest : public LibraryTablesTest {
protected:
    // The globals are filled before the service hooks are installed, and the script is reset
    // before it is enabled, so no answer from an earlier test can be taken. The remembered dialog
    // folders are cleared as well; otherwise a folder used by one test would be where the next
    // test's dialogs start.
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal. Each test gets a folder of its own, which
        // lets the tests check the folder's whole contents.
        char tmpl[] = "/tmp/tl2-filemanager-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
        // The shipped strings: the texts the user reads are the real ones.
        m_pResource = std::make_unique<CTNWResource>();
        ASSERT_TRUE(m_pResource->IsLoaded());
        g_sGlobal.pResource = m_pResource.get();
        m_pLog = std::make_unique<CLogManager>();
        g_sGlobal.pLogManager = m_pLog.get();
        InstallAppGlobalServiceHooks();
        g_sGlobal.iDialogCount = 0;
        s_asDebug.clear();
        CFileManager::SetDebugSink(&DebugSink);
        PlatScriptReset();
        PlatScriptSetEnabled(true);
        // Failures of the script itself, such as a dialog that finds no answer waiting, are
        // collected here. The handler holds a pointer to this fixture, so TearDown has to remove
        // it before the fixture goes.
        PlatScriptSetFailureHandler([this](const std::string& d) { m_asFailures.push_back(d); });
        std::memset(g_sGlobal.aszFileDialogFolder, 0, sizeof g_sGlobal.aszFileDialogFolder);
    }
    // The two checks come before anything is reset, while the script and the dialog count still
    // show what the test left. An unused answer means a dialog or box that was expected never came
    // up; a count other than 0 means one was opened and not counted out again.
    void TearDown() override
    {
        EXPECT_EQ(PlatScriptPending(), 0u) << "answers left in the script";
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        PlatScriptSetFailureHandler(nullptr);
        PlatScriptReset();
        PlatScriptSetEnabled(false);
        CFileManager::SetDebugSink(nullptr);
        // The preset tests point the resource folder into the test's own folder, which is deleted
        // below, so the setting has to be undone for the tests that follow.
        HfcSetResourceFolder(nullptr);
        g_sGlobal.pLogManager = nullptr;
        RemoveAppGlobalServiceHooks();
        g_sGlobal.pResource = nullptr;
        g_sGlobal.iDialogCount = 0;
        std::memset(g_sGlobal.aszFileDialogFolder, 0, sizeof g_sGlobal.aszFileDialogFolder);
        // The quotes are enough, as the folder's name is the fixed start and the characters
        // mkdtemp chose. Tests that make a folder without write permission leave it empty:
        // removing an empty folder needs rights on its parent, not on itself.
        const std::string cmd = "rm -rf '" + m_sDir + "'";
        (void)std::system(cmd.c_str());
    }

    // The name may hold a folder part, as in "opens/Old.tolvane2_all", but that folder must have
    // been made before a file is written there.
    std::string Path(const std::string& name) const { return m_sDir + "/" + name; }
    std::string Text(const std::string& key) const { return m_pResource->GetLocalizedString(key).toStdString(); }

    // The status-log lines since the test began, oldest first, without
    // their time stamps.
    std::vector<std::string> LogLines()
    {
        // GetLog counts back from the newest line, so running the number down to 0 gives the
        // oldest first. Slots not yet used return false and are passed over. The time stamp is the
        // first 10 characters; a line shorter than that would make substr throw.
        std::vector<std::string> lines;
        char buffer[256];
        for (int32_t n = CLogManager::kLineCount - 1; n >= 0; --n)
            if (m_pLog->GetLog(buffer, sizeof buffer, n))
                lines.push_back(std::string(buffer).substr(10));
        return lines;
    }
    // The script records what each dialog and box showed. The record goes back to the last
    // PlatScriptReset, so a loop over cases has to reset it for its counts of one to hold.
    std::vector<PlatScriptPrompt> Prompts(PlatScriptKind kind)
    {
        std::vector<PlatScriptPrompt> out;
        for (const PlatScriptPrompt& p : PlatScriptPrompts())
            if (p.eKind == kind)
                out.push_back(p);
        return out;
    }
    // One error box and one log line for the operation and the error.
    void ExpectFailureShown(const std::string& operation, const std::string& error)
    {
        ExpectErrorShown(*m_pResource, LogLines(), operation, error);
    }
    // The same for a file that could not be read: named in the box, and
    // with why in a log line before it.
    void ExpectReadFailureShown(const std::string& operation, const std::string& error, const std::string& name)
    {
        ExpectReadErrorShown(*m_pResource, LogLines(), operation, error, name);
    }
    // The same for a file that failed: its name and why under the text.
    void ExpectFileFailureShown(const std::string& operation, const std::string& error, const std::string& name,
                                const std::string& reasonKey, const std::string& fill = std::string())
    {
        ExpectFileErrorShown(*m_pResource, LogLines(), operation, error, name, reasonKey, fill);
    }
    // The box and the log line of a file refused for its size: the open
    // error's title and log line, with the text that says why; a file
    // named (name) under the box's text and, with why, in a line before it.
    void ExpectTooLargeShown(const std::string& operation, const std::string& kind, const std::string& size,
                             const std::string& name = std::string())
    {
        // Fills the placeholders the way the manager is expected to, starting from the shipped
        // template. The box text and the log text both go through it, so a change of wording in
        // the strings doesn't break the test.
        auto filled = [&](const std::string& key) {
            juce::String text = m_pResource->GetLocalizedString(key);
            return text.replace("{kind}", kind).replace("{size}", size).toStdString();
        };
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].sTitle, Text("Title" + operation));
        // A named file adds a blank line and its name in quotes under the text; without a name the
        // text stands alone.
        EXPECT_EQ(alerts[0].sMessage,
                  filled("FileErrorFileTooLarge") + (name.empty() ? std::string() : "\n\n\"" + name + "\""));
        // These two look for the values themselves. A template that had lost its {size} or {kind}
        // would still equal its own filled copy above, but it would fail here.
        EXPECT_NE(alerts[0].sMessage.find(" " + size + " "), std::string::npos) << alerts[0].sMessage;
        EXPECT_NE(alerts[0].sMessage.find(" any " + kind + ","), std::string::npos) << alerts[0].sMessage;
        EXPECT_EQ(alerts[0].iIcon, static_cast<int32_t>(PlatAlertIcon::Caution));
        std::vector<std::string> lines = LogLines();
        // With a name there are two lines, and the one about the file comes first. It is checked
        // and then taken off, so that the operation's line can be checked below in the same way
        // for both cases.
        if (!name.empty()) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "Can not open file \"" + name + "\": " + filled("FileErrorFileTooLargeLog") + ".");
            lines.erase(lines.begin());
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], Text("TitleLog" + operation) + " : " + filled("FileErrorFileTooLargeLog"));
        EXPECT_NE(lines[0].find(size), std::string::npos) << lines[0];
    }
    // An OK for the next box, which is looked at while it is up (and drawn
    // to picture + ".png" in TL2_RENDER_DIR when that is set).
    static void PushAlertLookedAt(PlatShownAlert* shown, const std::string& picture)
    {
        // The callback runs later, while the box is up. The picture name is therefore copied into
        // it, and what the pointer refers to has to live until the box has been answered.
        PlatScriptPushAlert(1, [shown, picture](void* box) {
            ASSERT_TRUE(PlatInspectShownAlert(box, shown));
            if (const char* dir = std::getenv("TL2_RENDER_DIR")) {
                EXPECT_TRUE(PlatSaveShownAlertImage(box, std::string(dir) + "/" + picture + ".png"));
            }
        });
    }
    // A box and a log line go together for a failure, so an operation that went well, or was
    // cancelled, must leave neither.
    void ExpectNothingShown()
    {
        EXPECT_TRUE(Prompts(PlatScriptKind::Alert).empty());
        EXPECT_TRUE(LogLines().empty());
    }

    // A library filled with the tag, saved as the file name.
    std::string SavedLibraryFile(const std::string& name, CBankList& saved, const char* tag)
    {
        // The caller passes in the library and keeps it, so it can compare what is loaded later
        // with the exact data that was written. The bytes come from the data classes and not from
        // the manager's own save.
        FillLibrary(saved, tag);
        const std::string path = Path(name);
        WriteFileBytes(path, LibraryBytes(saved));
        return path;
    }
    // Whole files of the kinds that are read: a library, one of its
    // programs and its global data as the editor writes them, and a Fenn
    // library.
    struct KindBytes {
        // The tests that damage files take copies of these, so each case starts again from whole
        // bytes.
        Bytes library, program, global, fenn;
    };
    KindBytes GoodBytes()
    {
        // Program 21 is one of those FillLibrary changes, so the program file holds data that
        // differs from a new program. The Fenn bytes come from the sample files because they are
        // of a format the editor imports.
        CBankList source;
        FillLibrary(source, "DM");
        return {LibraryBytes(source), ProgramBytes(*source.GetProgramList()->GetProgram(21)),
                GlobalBytes(*source.GetGlobal()), ReadFileBytes(Corpus("ImportFenn/two-programs.fnl"))};
    }
    // The bytes of a native file written by the data classes.
    Bytes LibraryBytes(CBankList& library)
    {
        return Saved([&](CHfcFile* f) { library.SaveToFile(f); });
    }
    Bytes ProgramBytes(CProgram& program)
    {
        return Saved([&](CHfcFile* f) { program.SaveToFile(f); });
    }
    Bytes GlobalBytes(CGlobal& global)
    {
        return Saved([&](CHfcFile* f) { global.SaveToFile(f); });
    }
    Bytes ReportBytes(CBankList& library)
    {
        return Saved([&](CHfcFile* f) { library.GetProgramList()->SaveReport(f, &library); });
    }
    // Writes through the data classes alone, which gives the tests an expected result that doesn't
    // depend on the manager. The bytes are read after Close, when the content is in place. The
    // helper file is removed again so that checks on the folder's contents don't meet it.
    Bytes Saved(const std::function<void(CHfcFile*)>& write)
    {
        const std::string path = Path("written.bin");
        CHfcFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CHfcFile::kModeWrite));
        write(&file);
        EXPECT_TRUE(file.Close());
        Bytes bytes = ReadFileBytes(path);
        std::remove(path.c_str());
        return bytes;
    }

    // Runs the dialog of kind on the library (a program kind on program 7,
    // a global kind on its global data).
    static int32_t RunDialog(CFileManager& manager, int32_t kind, CBankList& library)
    {
        // Program 7 is one of the changed programs, so saving it gives a file that can be told
        // from a new program's. The report has no case here, because its dialog hands back an open
        // file and not a status; tests that walk all kinds run it apart.
        CProgram* program = library.GetProgramList()->GetProgram(7);
        switch (kind) {
        case CFileManager::kKindLoadAllData: return manager.OpenLoadAllDataDialog(&library);
        case CFileManager::kKindSaveAllData: return manager.OpenSaveAllDataDialog(&library);
        case CFileManager::kKindLoadProgram: return manager.OpenLoadProgramDialog(program);
        case CFileManager::kKindSaveProgram: return manager.OpenSaveProgramDialog(program);
        case CFileManager::kKindLoadGlobal: return manager.OpenLoadGlobalDialog(library.GetGlobal());
        case CFileManager::kKindSaveGlobal: return manager.OpenSaveGlobalDialog(library.GetGlobal());
        case CFileManager::kKindImportX3970: return manager.OpenImportX3970LibraryDialog(&library);
        case CFileManager::kKindImportX8830: return manager.OpenImportX8830LibraryDialog(&library);
        case CFileManager::kKindImportX8831: return manager.OpenImportX8831LibraryDialog(&library);
        default: return -1;
        }
    }

    std::string m_sDir;
    std::unique_ptr<CTNWResource> m_pResource;
    std::unique_ptr<CLogManager> m_pLog;
    // Filled by the handler that SetUp installs. The script's own complaints are kept here so that
    // a test which runs a dialog without an answer can count them.
    std::vector<std::string> m_asFailures;
};

}  // namespace

// Pins the numbers of the kinds as well as their texts. The arrays here are in the order of the
// kind values 0 to 9, and other tests in this file use those bare numbers, so a kind put in the
// middle would shift everything after it.
TEST_F(CFileManagerTest, KindTablesAndSaveModes)
{
    const std::string keys[] = {"OpenAllData",     "SaveAllData",     "LoadProgram", "SaveProgram",
                                "LoadGlobal",      "SaveGlobal",      "SaveReport",  "ImportFennLibrary",
                                "ImportQNLibrary", "ImportQNPLibrary"};
    const std::string extensions[] = {"tolvane2_all",  "tolvane2_all",  "tolvane2_prog", "tolvane2_prog",
                                      "tolvane2_glob", "tolvane2_glob", "txt",           "fnl",
                                      "qorn_all",      "qornp_all"};
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(CFileManager::m_asDialogStringKeys[kind], keys[kind]);
        EXPECT_EQ(CFileManager::m_asFileExtensions[kind], extensions[kind]);
        // The saves are library, program, global data and report. The first three sit at odd
        // numbers, but the report is 6 and the imports 7 to 9 are opens, so odd and even can't
        // stand in for this check.
        EXPECT_EQ(CFileManager::IsModeSave(kind), kind == 1 || kind == 3 || kind == 5 || kind == 6);
        EXPECT_FALSE(Text("Title" + keys[kind]).empty());
        EXPECT_FALSE(Text("TitleLog" + keys[kind]).empty());
        // The report's dialog gets its title and message in another way, so no "Dialog...Message"
        // text is asked for. The report test checks the words it does show.
        if (kind != CFileManager::kKindSaveReport) {
            EXPECT_FALSE(Text("Dialog" + keys[kind] + "Message").empty());
        }
    }
    // One below and one above the table: a number that is no kind is not a save, and asking must
    // not read outside the rows.
    EXPECT_FALSE(CFileManager::IsModeSave(-1));
    EXPECT_FALSE(CFileManager::IsModeSave(10));
    // Each error code needs two texts, one for the box and one with "Log" added to its key for the
    // status log. A new code without both would fail here before a user met an empty box.
    for (int32_t code = 0; code < CVxFileException::kNumCodes; ++code) {
        const std::string key = CVxFileException::sm_asFileErrorString[code];
        EXPECT_FALSE(Text(key).empty()) << key;
        EXPECT_FALSE(Text(key + "Log").empty()) << key;
    }
    EXPECT_FALSE(Text("FileErrorInternalError").empty());
    EXPECT_FALSE(Text("FileErrorInternalErrorLog").empty());
}

// A kind's row says what its mode says: a save lists every file and gives
// its file a type, an open lists by first bytes and gives none; the folder
// is kept under "FileDialogFolder" and the kind's dialog key.
TEST(CFileManagerKinds, EachRowAgreesWithItsModeAndItsKey)
{
    // Needs no fixture, as it reads static tables and shows nothing. The separate arrays for keys,
    // extensions and type names are checked against the rows, so that the two can't drift apart.
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind) {
        const CFileManager::tagFileKind& row = CFileManager::sm_asFileKinds[kind];
        SCOPED_TRACE(row.pDialogKey);
        const bool save = CFileManager::IsModeSave(kind);
        EXPECT_EQ(row.pMagic == nullptr, save);
        // strlen stops at the first zero byte, so this also asks that the bytes an open kind looks
        // for hold no zero.
        EXPECT_EQ(row.iMagicSize, save ? 0 : static_cast<int32_t>(std::strlen(row.pMagic)));
        EXPECT_EQ(row.uFileType != 0, save);
        EXPECT_EQ(row.pFolderKey, std::string("FileDialogFolder") + row.pDialogKey);
        EXPECT_STREQ(CFileManager::m_asDialogStringKeys[kind], row.pDialogKey);
        EXPECT_STREQ(CFileManager::m_asFileExtensions[kind], row.pExtension);
        EXPECT_STREQ(CFileManager::m_asFileTypeKeys[kind], row.pFileTypeKey);
    }
}

TEST_F(CFileManagerTest, OpenLoadsTheChosenLibraryAndNamesIt)
{
    CBankList saved;
    const std::string path = SavedLibraryFile("My Library.tolvane2_all", saved, "SV");

    CBankList library;
    NewLibrary(library);
    // Marked as changed beforehand, so that the check for an unmodified library after the load
    // shows the load has cleared the mark and not merely left it alone.
    library.SetModified(true);
    PlatScriptAnswer answer;
    answer.eKind = PlatScriptKind::FileDialog;
    answer.asPaths = {path};
    // Looks at the count from inside the dialog. It must be 1 while the dialog is up; TearDown
    // checks that it has gone back to 0.
    answer.fnWhileShown = [](void*) { EXPECT_EQ(g_sGlobal.iDialogCount, 1); };
    PlatScriptPush(answer);
    CFileManager manager;
    EXPECT_EQ(manager.OpenLoadAllDataDialog(&library), CFileManager::kStatusCompleted);

    EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusCompleted);
    EXPECT_EQ(Everything(library), Everything(saved));
    EXPECT_FALSE(library.GetModified());
    EXPECT_EQ(manager.GetFileName(), juce::String("My Library.tolvane2_all"));
    // The reference is kept in canonical form, so that the same file reached by another path or a
    // link can be recognised later.
    EXPECT_EQ(manager.GetFileReference(), CFileManager::GetCanonicalPath(path));
    const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].sTitle, Text("TitleOpenAllData"));
    EXPECT_EQ(dialogs[0].sMessage, Text("DialogOpenAllDataMessage"));
    ExpectNothingShown();
    EXPECT_TRUE(s_asDebug.empty());
}

TEST_F(CFileManagerTest, LoadsAndImportsThroughTheirDialogs)
{
    CBankList saved;
    FillLibrary(saved, "LD");
    // Program 14 is saved, but RunDialog loads into program 7. The comparison further down is
    // therefore between two different slots, which shows that the load goes to the target it was
    // given and not to the slot the data came from.
    CProgram* savedProgram = saved.GetProgramList()->GetProgram(14);
    const std::string programPath = Path("Lead.tolvane2_prog");
    const std::string globalPath = Path("Setup.tolvane2_glob");
    WriteFileBytes(programPath, ProgramBytes(*savedProgram));
    WriteFileBytes(globalPath, GlobalBytes(*saved.GetGlobal()));

    struct Case {
        const char* name;
        int32_t kind;
        std::string path;
    };
    const Case cases[] = {
        {"program", CFileManager::kKindLoadProgram, programPath},
        {"global", CFileManager::kKindLoadGlobal, globalPath},
        {"Fenn", CFileManager::kKindImportX3970, Corpus("ImportFenn/two-programs.fnl")},
        {"Quorin", CFileManager::kKindImportX8830, Corpus("ImportQuorin/library.bin")},
        {"Quorin+", CFileManager::kKindImportX8831, Corpus("ImportQuorinPlus/library.bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        // The log belongs to the fixture and grows through the loop. Without this, a line from one
        // case would be taken for a line of the next.
        m_pLog->ClearLog();
        CBankList library;
        NewLibrary(library);
        const Bytes before = Everything(library);
        PlatScriptPushFile(c.path);
        CFileManager manager;
        EXPECT_EQ(RunDialog(manager, c.kind, library), CFileManager::kStatusCompleted);
        // This shows that something was loaded. The program and the global data are compared
        // exactly below; for the imports a change is all that is asked here.
        EXPECT_NE(Everything(library), before);
        const size_t slash = c.path.rfind('/');
        EXPECT_EQ(manager.GetFileName().toStdString(), c.path.substr(slash + 1));
        const std::string key = CFileManager::m_asDialogStringKeys[c.kind];
        const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].sTitle, Text("Title" + key));
        EXPECT_EQ(dialogs[0].sMessage, Text("Dialog" + key + "Message"));
        ExpectNothingShown();
        if (c.kind == CFileManager::kKindLoadProgram) {
            uint8_t loaded[CProgram::kProgramBlockSize], expected[CProgram::kProgramBlockSize];
            // The block is copied out of both programs and compared whole, so the name and the
            // parameters count alike.
            library.GetProgramList()->GetProgram(7)->GetProgramBlockBytes(loaded);
            savedProgram->GetProgramBlockBytes(expected);
            EXPECT_EQ(std::memcmp(loaded, expected, sizeof loaded), 0);
        }
        if (c.kind == CFileManager::kKindLoadGlobal) {
            EXPECT_EQ(std::memcmp(library.GetGlobal()->GetDataPtr(), saved.GetGlobal()->GetDataPtr(), 164), 0);
        }
    }
}

TEST_F(CFileManagerTest, CancelChangesNothingAndSaysNothing)
{
    // The report is skipped in the loop because RunDialog can't run it, and it is cancelled
    // separately at the end, where no file comes back. For the others the library, the file
    // reference, the folder and the log must all be as they were.
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind) {
        if (kind == CFileManager::kKindSaveReport)
            continue;
        SCOPED_TRACE(kind);
        PlatScriptReset();
        CBankList library;
        FillLibrary(library, "CN");
        const Bytes before = Everything(library);
        PlatScriptPushFileCancel();
        CFileManager manager;
        EXPECT_EQ(RunDialog(manager, kind, library), CFileManager::kStatusNotCompleted);
        EXPECT_EQ(Everything(library), before);
        EXPECT_TRUE(manager.GetFileReference().empty());
        EXPECT_TRUE(FolderEntries(m_sDir).empty());
        ExpectNothingShown();
    }
    PlatScriptPushFileCancel();
    CFileManager manager;
    EXPECT_EQ(manager.OpenSaveReportDialog(), nullptr);
    EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusNotCompleted);
}

TEST_F(CFileManagerTest, SavesWriteTheTypedNameAndReadBack)
{
    // The typed name and the saved name are kept apart, because a save may add an extension: "Set
    // B" becomes "Set B.tolvane2_all", while "Stage.bak" stays as typed even though it isn't the
    // kind's own extension.
    struct Case {
        const char* name;
        int32_t kind;
        const char* typed;
        const char* fileName;  // as saved
    };
    const Case cases[] = {
        {"library", CFileManager::kKindSaveAllData, "Set A.tolvane2_all", "Set A.tolvane2_all"},
        {"program", CFileManager::kKindSaveProgram, "Bass.tolvane2_prog", "Bass.tolvane2_prog"},
        {"global", CFileManager::kKindSaveGlobal, "Stage.tolvane2_glob", "Stage.tolvane2_glob"},
        // A name typed without an extension gets the kind's; one with an
        // extension of its own keeps it.
        {"no extension", CFileManager::kKindSaveAllData, "Set B", "Set B.tolvane2_all"},
        {"no program extension", CFileManager::kKindSaveProgram, "Lead", "Lead.tolvane2_prog"},
        {"own extension", CFileManager::kKindSaveGlobal, "Stage.bak", "Stage.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        CBankList library;
        FillLibrary(library, "SA");
        const std::string path = Path(c.fileName);
        WriteFileBytes(path, Bytes(10, 0x55));  // an old file of that name is replaced
        PlatScriptPushFile(Path(c.typed));
        CFileManager manager;
        EXPECT_EQ(RunDialog(manager, c.kind, library), CFileManager::kStatusCompleted);
        EXPECT_EQ(manager.GetFileName(), juce::String(c.fileName));
        EXPECT_EQ(manager.GetFileReference(), CFileManager::GetCanonicalPath(path));

        const std::string key = CFileManager::m_asDialogStringKeys[c.kind];
        const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].sTitle, Text("Title" + key));
        EXPECT_EQ(dialogs[0].sMessage, Text("Dialog" + key + "Message"));
        // The proposed name is the shipped word for an untitled file with the kind's extension,
        // such as "tolvane2_prog" for a program.
        EXPECT_EQ(dialogs[0].sDefaultName, Text("UntitledFileName") + "." + CFileManager::m_asFileExtensions[c.kind]);
        ExpectNothingShown();

        // The expected bytes are made afresh from the same library by the data classes. RunDialog
        // saves program 7, so that is the program written here.
        Bytes expected;
        if (c.kind == CFileManager::kKindSaveAllData)
            expected = LibraryBytes(library);
        else if (c.kind == CFileManager::kKindSaveProgram)
            expected = ProgramBytes(*library.GetProgramList()->GetProgram(7));
        else
            expected = GlobalBytes(*library.GetGlobal());
        EXPECT_EQ(ReadFileBytes(path), expected);
        // With the saved file taken away nothing may remain, so anything a save left beside its
        // target shows at once.
        std::remove(path.c_str());
        EXPECT_TRUE(FolderEntries(m_sDir).empty()) << "no temporary file is left";
    }
}

TEST_F(CFileManagerTest, SavedLibraryOpensAgainUnchanged)
{
    // The same manager does both steps, so the open also has to work after a save has already set
    // its file name, reference and status.
    CBankList library;
    FillLibrary(library, "RT");
    const std::string path = Path("Round.tolvane2_all");
    PlatScriptPushFile(path);
    CFileManager manager;
    ASSERT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusCompleted);
    CBankList reopened;
    NewLibrary(reopened);
    PlatScriptPushFile(path);
    ASSERT_EQ(manager.OpenLoadAllDataDialog(&reopened), CFileManager::kStatusCompleted);
    EXPECT_EQ(Everything(reopened), Everything(library));
}

// Each case damages one field or the length of a whole file and names the error that must follow.
// The target is filled and marked as changed first, so a load that had already copied a part
// before it met the damage would show.
TEST_F(CFileManagerTest, DamagedFilesShowTheirErrorAndChangeNothing)
{
    const KindBytes good = GoodBytes();
    const Bytes& library = good.library;
    const Bytes& program = good.program;
    const Bytes& global = good.global;
    const Bytes& fenn = good.fenn;
    const Bytes quorin = ReadFileBytes(Corpus("ImportQuorin/library.bin"));
    const Bytes quorinPlus = ReadFileBytes(Corpus("ImportQuorinPlus/library.bin"));
    ASSERT_FALSE(fenn.empty());
    ASSERT_FALSE(quorin.empty());

    // Makes a damage step that cuts the file to the given size. The size is captured by value, as
    // the step runs later in the loop.
    auto truncate = [](size_t size) { return [size](Bytes& b) { b.resize(size); }; };
    // Offsets: a native library holds its program set at 32 and the first
    // program chunk at 64; the Quorin seed likewise, then its global data;
    // the Fenn seed its global chunk at 64, its program set at 88 (count at
    // 44 into it) and its first program chunk at 216. A Quorin program
    // chunk's identifier is not read, and a chunk of another identifier is
    // passed over, so a Quorin file's wrong chunk is one that is missing.
    struct Case {
        const char* name;
        int32_t kind;
        const Bytes* file;
        std::function<void(Bytes&)> damage;
        const char* error;
    };
    const Case cases[] = {
        {"library cut in its size fields", 0, &library, truncate(12), "FileErrorReadData"},
        {"library truncated", 0, &library, truncate(1000), "FileErrorDataSize"},
        {"library cut in a program", 0, &library, truncate(32 + 32 + 528 * 3 + 100), "FileErrorDataSize"},
        {"library wrong program chunk", 0, &library, [](Bytes& b) { b[64 + 7] = 'X'; }, "FileErrorInvalidId"},
        {"library program count 201", 0, &library, [](Bytes& b) { Put32(b, 32 + 20, 201); }, "FileErrorDataSize"},
        {"library header size 8", 0, &library, [](Bytes& b) { Put16(b, 8, 8); }, "FileErrorDataSize"},
        {"program truncated", 2, &program, truncate(300), "FileErrorDataSize"},
        {"program header size 0, data 100", 2, &program,
         [](Bytes& b) {
             // The two sizes lie side by side: two bytes of header size at 8, then four bytes of
             // data size at 10. Both are changed, so neither a header of 0 nor a data size of 100
             // is caught by the other being right.
             Put16(b, 8, 0);
             Put32(b, 10, 100);
         },
         "FileErrorDataSize"},
        {"global truncated", 4, &global, truncate(150), "FileErrorDataSize"},
        {"global data size 100", 4, &global, [](Bytes& b) { Put32(b, 10, 100); }, "FileErrorDataSize"},
        {"Fenn truncated", 7, &fenn, truncate(2000), "FileErrorDataSize"},
        {"Fenn wrong program chunk", 7, &fenn, [](Bytes& b) { b[216 + 3] = 'x'; }, "FileErrorInvalidId"},
        {"Fenn program count 201", 7, &fenn, [](Bytes& b) { Put32(b, 88 + 44, 201); }, "FileErrorDataSize"},
        {"Quorin truncated", 8, &quorin, truncate(30000), "FileErrorDataSize"},
        {"Quorin chunk missing", 8, &quorin, [](Bytes& b) { Put32(b, 20, 3); }, "FileErrorReadData"},
        {"Quorin program count 127", 8, &quorin, [](Bytes& b) { Put32(b, 32 + 20, 127); }, "FileErrorDataSize"},
        {"Quorin+ truncated", 9, &quorinPlus, truncate(30000), "FileErrorDataSize"},
        {"Quorin+ chunk missing", 9, &quorinPlus, [](Bytes& b) { Put32(b, 20, 3); }, "FileErrorReadData"},
        {"Quorin+ program count 129", 9, &quorinPlus, [](Bytes& b) { Put32(b, 32 + 20, 129); }, "FileErrorDataSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pLog->ClearLog();
        // A fresh copy is damaged for each case. The same source serves several cases, and damage
        // made in place would carry over to the next one. Example: a cut at 32 + 32 + 528 * 3 +
        // 100 is 1748 bytes, which keeps three whole program chunks after offset 64 and 100 bytes
        // of the fourth.
        Bytes bytes = *c.file;
        c.damage(bytes);
        // The extension fits none of the kinds. The dialogs still let the file be chosen, because
        // they go by its first bytes, and the damage in these cases leaves those in place.
        const std::string path = Path("damaged.bin");
        WriteFileBytes(path, bytes);

        CBankList library;
        FillLibrary(library, "KP");
        library.SetModified(true);
        const Bytes before = Everything(library);
        PlatScriptPushFile(path);
        // The count is 2 while the box is up: the file dialog is still counted when its file is
        // read, and the box adds one. Code that acts on the count must expect both at once.
        PlatScriptPushAlert(1, [](void*) { EXPECT_EQ(g_sGlobal.iDialogCount, 2); });
        CFileManager manager;
        // A file that was chosen but could not be loaded ends with the status a cancel gives. The
        // error status is for a file that can't be made or a dialog that can't run.
        EXPECT_EQ(RunDialog(manager, c.kind, library), CFileManager::kStatusNotCompleted);
        EXPECT_EQ(Everything(library), before);
        EXPECT_TRUE(library.GetModified());
        EXPECT_TRUE(manager.GetFileReference().empty());
        ExpectReadFailureShown(CFileManager::m_asDialogStringKeys[c.kind], c.error, "damaged.bin");
    }
}

TEST_F(CFileManagerTest, AFileFarTooLargeIsRefusedBeforeItIsReadSayingSoAndItsSize)
{
    CBankList source;
    FillLibrary(source, "BG");
    // A file of each kind with a tail of zeros that takes it one byte past
    // the limit.
    auto tooLarge = [](Bytes bytes) {
        // The limit plus one is 4,194,305 bytes. The start of the file is untouched, so a dialog
        // still lists it as its kind and the refusal can come from nothing but the size.
        bytes.resize(kVxMaxFileSize + 1, 0);
        return bytes;
    };
    const Bytes library = tooLarge(LibraryBytes(source));
    const Bytes program = tooLarge(ProgramBytes(*source.GetProgramList()->GetProgram(21)));
    const Bytes global = tooLarge(GlobalBytes(*source.GetGlobal()));
    const Bytes fenn = tooLarge(ReadFileBytes(Corpus("ImportFenn/two-programs.fnl")));
    const Bytes quorin = tooLarge(ReadFileBytes(Corpus("ImportQuorin/library.bin")));
    const Bytes quorinPlus = tooLarge(ReadFileBytes(Corpus("ImportQuorinPlus/library.bin")));

    // The dialogs of File > Open, Load and Import; the file by path (a drop,
    // the command line, a hand-over); the program and global files of the
    // command line, loaded on the file opened for them. Each answers the
    // dialogs it shows.
    using Open = std::function<bool(CFileManager&, const std::string&, CBankList&)>;
    // Builds a way of opening that answers its own prompts: the file for the dialog, then OK for
    // the refusal. The result is turned into a bool, so that all the ways can be judged alike.
    auto dialog = [](int32_t kind) {
        return [kind](CFileManager& m, const std::string& path, CBankList& l) {
            PlatScriptPushFile(path);
            PlatScriptPushAlert(1);
            return RunDialog(m, kind, l) == CFileManager::kStatusCompleted;
        };
    };
    // For loads that are given an open file. The file counts the bytes read from it, and the count
    // must still be 0 after the refusal: the size is asked of the file before any of its content
    // is touched.
    auto opened = [](const std::function<bool(CFileManager&, CHfcFile*, CBankList&)>& load) {
        return [load](CFileManager& m, const std::string& path, CBankList& l) {
            PlatScriptPushAlert(1);
            CCountingFile file;
            EXPECT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
            const bool done = load(m, &file, l);
            EXPECT_EQ(file.BytesRead(), 0);
            file.Close();
            return done;
        };
    };
    // The operation is the key of the texts, while the kind is the wording the user sees inside
    // them. The file is held by pointer, so these large contents are not copied for each case.
    struct Case {
        const char* name;
        const Bytes* file;
        Open open;
        const char* operation;
        const char* kind;  // the kind of file the box names
    };
    const Case cases[] = {
        {"library dialog", &library, dialog(CFileManager::kKindLoadAllData), "OpenAllData", "Tolvane 2 library"},
        {"program dialog", &program, dialog(CFileManager::kKindLoadProgram), "LoadProgram", "Tolvane 2 program file"},
        {"global dialog", &global, dialog(CFileManager::kKindLoadGlobal), "LoadGlobal", "Tolvane 2 global data file"},
        {"Fenn import", &fenn, dialog(CFileManager::kKindImportX3970), "ImportFennLibrary", "Fenn library"},
        {"Quorin import", &quorin, dialog(CFileManager::kKindImportX8830), "ImportQNLibrary", "Quorin library"},
        {"Quorin+ import", &quorinPlus, dialog(CFileManager::kKindImportX8831), "ImportQNPLibrary", "Quorin+ library"},
        {"library by path", &library,
         [](CFileManager& m, const std::string& path, CBankList& l) {
             // No file dialog is scripted here, because the path is given directly. One answer for
             // the box is all this way uses up.
             PlatScriptPushAlert(1);
             return m.OpenAllDataFile(path, &l);
         },
         "OpenAllData", "Tolvane 2 library"},
        {"program file opened", &program, opened([](CFileManager& m, CHfcFile* f, CBankList& l) {
             return m.LoadProgram(f, l.GetProgramList()->GetProgram(0));
         }),
         "LoadProgram", "Tolvane 2 program file"},
        {"global file opened", &global,
         opened([](CFileManager& m, CHfcFile* f, CBankList& l) { return m.LoadGlobal(f, l.GetGlobal()); }),
         "LoadGlobal", "Tolvane 2 global data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pLog->ClearLog();
        const std::string path = Path("large.bin");
        WriteFileBytes(path, *c.file);
        CBankList target;
        FillLibrary(target, "KP");
        target.SetModified(true);
        const Bytes before = Everything(target);
        CFileManager manager;
        // All the ways use the same file name and a newly filled target. Data, changed mark and
        // file reference must be what they were, as nothing was read that could replace them.
        EXPECT_FALSE(c.open(manager, path, target));
        EXPECT_EQ(Everything(target), before);
        EXPECT_TRUE(target.GetModified());
        EXPECT_TRUE(manager.GetFileReference().empty());
        // The open error's box and log line, saying why: 4,194,305 bytes.
        ExpectTooLargeShown(c.operation, c.kind, "4.2 MB", "large.bin");
    }
}

// The size refusal's texts, whatever the size and the operation: the size
// as a desktop file manager gives it, the kind of file the operation reads
// (any file of its kind where the operation reads no kind of its own).
TEST_F(CFileManagerTest, TheSizeRefusalNamesTheSizeAndTheKindOfFile)
{
    // Pairs a size with the text it must become. The operation decides the kind of file that is
    // named, so the table covers the units and the kinds together.
    struct Case {
        uint64_t size;
        const char* operation;
        const char* sizeText;
        const char* kind;
    };
    // The units step by 1000, with one decimal. 999 stays in bytes and 1000 becomes "1.0 kB".
    // 999949 gives "999.9 kB", but 999950 would round to 1000.0 kB and so moves up to "1.0 MB".
    // The largest 64-bit size must not overflow on the way to "18.4 EB".
    const Case cases[] = {
        {kVxMaxFileSize + 1, "OpenAllData", "4.2 MB", "Tolvane 2 library"},
        {1, "LoadProgram", "1 byte", "Tolvane 2 program file"},
        {999, "LoadGlobal", "999 bytes", "Tolvane 2 global data file"},
        {1000, "ImportFennLibrary", "1.0 kB", "Fenn library"},
        {999949, "ImportQNLibrary", "999.9 kB", "Quorin library"},
        {999950, "ImportQNPLibrary", "1.0 MB", "Quorin+ library"},
        {1500000000, "OpenAllData", "1.5 GB", "Tolvane 2 library"},
        {UINT64_MAX, "OpenAllData", "18.4 EB", "Tolvane 2 library"},
        {5000000, "SaveAllData", "5.0 MB", "file of its kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeText);
        PlatScriptReset();
        m_pLog->ClearLog();
        PlatScriptPushAlert(1);
        CVxFileException error = CVxFileException::FileTooLarge(c.size);
        CFileManager::ShowErrorDialog(c.operation, error);
        ExpectTooLargeShown(c.operation, c.kind, c.sizeText);
    }
    // As the user reads it: the box of a dialog's file, and that of a file
    // named on the command line, which names the file under the text. Each
    // box a sentence wide, the text in a few lines (as a PNG in
    // TL2_RENDER_DIR when that is set).
    const std::string message =
        "This file can be opened, but at 6.3 MB it is far larger than any Tolvane 2 library, so it "
        "was not read. Check that it is the file you meant. Nothing was changed.";
    // The boxes below are measured while they are up, which needs the platform's event loop and
    // fonts. The cases above look at the recorded texts alone.
    ASSERT_TRUE(PlatEventLoopInitialise());
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "chosen in a dialog");
        PlatScriptReset();
        m_pLog->ClearLog();
        PlatShownAlert shown;
        PushAlertLookedAt(&shown, std::string("file-too-large") + (named ? "-named" : ""));
        CVxFileException error = CVxFileException::FileTooLarge(6291456);
        {
            // A CNamedFile names the file for every error shown while it lives. Here it is made or
            // left out by the flag, and the block ends its life before the results are read, so
            // the name can't reach a later box.
            std::unique_ptr<CFileManager::CNamedFile> name;
            if (named)
                name = std::make_unique<CFileManager::CNamedFile>(Path("Huge Library.tolvane2_all"));
            CFileManager::ShowErrorDialog("OpenAllData", error);
        }
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].sTitle, "Open Library");
        // 6,291,456 bytes is 6.29 million, shown as 6.3 MB. The named case adds a blank line and
        // the name, nothing else.
        EXPECT_EQ(alerts[0].sMessage, named ? message + "\n\n\"Huge Library.tolvane2_all\"" : message);
        // The named file is said before its box, with why.
        std::vector<std::string> lines = {"Open library : the file is 6.3 MB, far larger than any Tolvane 2 library"};
        if (named)
            lines.insert(lines.begin(), "Can not open file \"Huge Library.tolvane2_all\": the file is 6.3 MB, far "
                                        "larger than any Tolvane 2 library.");
        EXPECT_EQ(LogLines(), lines);
        // The character width is the unit for the limit below, so it must be above 0 before it is
        // used. The name may add two lines to the message, the blank one and its own; the width
        // limit of 90 characters is the same for both boxes.
        ASSERT_GT(shown.iCharWidth, 0);
        EXPECT_EQ(shown.iTextLines, 1);
        EXPECT_LE(shown.iMessageLines, named ? 6 : 4);
        EXPECT_LE(shown.iWidth, 90 * shown.iCharWidth);
    }
}

// Every file that cannot be opened or read, whatever the reason and however
// it came, is named in the log with why before its box is up (the box may
// wait for somebody long; the terminal tells meanwhile which file it is),
// then the operation's line; the box names it too, in the same words.
TEST_F(CFileManagerTest, AFileThatCannotBeReadIsNamedInTheLogBeforeItsBox)
{
    // Crosses the ways a file can arrive with the reasons it can fail. The same rule is checked
    // for each pair: one line that names the file while the box is up, the operation's line
    // afterwards, and a library that hasn't changed.
    const KindBytes good = GoodBytes();
    const Bytes& library = good.library;
    ASSERT_EQ(::mkdir(Path("res").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Path("res/PRESET").c_str(), 0755), 0);
    const std::string presets = Path("res");

    // How the file comes: the path it is at, and what reads it.
    using Read = std::function<void(CFileManager&, const std::string&, CBankList&)>;
    // Leaves its path unused, because the loop below puts the file into the script for the ways
    // that go through a dialog.
    auto dialog = [](int32_t kind) {
        return [kind](CFileManager& m, const std::string&, CBankList& l) {
            EXPECT_NE(RunDialog(m, kind, l), CFileManager::kStatusCompleted);
        };
    };
    // The size position is where the good bytes of this kind hold a 32-bit size or count: 10 for
    // the native files, and 88 + 44 = 132 for the Fenn program count. The case with damaged sizes
    // writes there.
    struct Way {
        const char* what;
        bool dialog;  // chooses the file, and lists only those that begin as their kind does
        const Bytes* good;
        size_t sizeAt;  // where the good bytes hold a size
        std::string path;
        const char* operation;
        Read read;
    };
    const Way ways[] = {
        {"File > Open", true, &library, 10, Path("Set.tolvane2_all"), "OpenAllData",
         dialog(CFileManager::kKindLoadAllData)},
        {"a program's Load", true, &good.program, 10, Path("Lead.tolvane2_prog"), "LoadProgram",
         dialog(CFileManager::kKindLoadProgram)},
        {"the global data's Load", true, &good.global, 10, Path("Setup.tolvane2_glob"), "LoadGlobal",
         dialog(CFileManager::kKindLoadGlobal)},
        {"Import", true, &good.fenn, 88 + 44, Path("Old.fnl"), "ImportFennLibrary",
         dialog(CFileManager::kKindImportX3970)},
        {"by its path (a start, a hand-over, a drop)", false, &library, 10, Path("Named.tolvane2_all"), "OpenAllData",
         [](CFileManager& m, const std::string& path, CBankList& l) { EXPECT_FALSE(m.OpenAllDataFile(path, &l)); }},
        {"the factory presets", false, &library, 10, Path("res/PRESET/Preset_01.tolvane2_all"), "OpenAllData",
         [&presets](CFileManager& m, const std::string&, CBankList& l) {
             // Only for the preset: the dialogs draw with the resources.
             const std::string resources = HfcGetResourceFolder();
             // The switch lasts for this one call. The old folder is copied into a string first
             // and set again straight after, since the boxes need the real resources.
             HfcSetResourceFolder(presets.c_str());
             EXPECT_FALSE(m.LoadPresetData(0, &l));
             HfcSetResourceFolder(resources.c_str());
         }},
    };
    // Why it fails: what is made at the path from the good bytes, and what
    // the lines say (empty: the reason is the operation's own log text).
    struct Reason {
        // A reason builds its file at the path it is given. The bytes arrive by value, so a reason
        // may cut or overwrite them without spoiling the good ones for the next pair.
        const char* what;
        bool listed;  // begins as its kind does: a dialog lists it
        std::function<void(const std::string& path, Bytes good, size_t sizeAt)> make;
        std::string said;
    };
    const Reason reasons[] = {
        {"not there", false, [](const std::string&, Bytes, size_t) {}, "it does not exist"},
        {"a folder", false, [](const std::string& path, Bytes, size_t) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); },
         "it is a folder, not a file"},
        {"may not be read", false,
         [](const std::string& path, Bytes good, size_t) {
             WriteFileBytes(path, good);
             ASSERT_EQ(::chmod(path.c_str(), 0), 0);
         },
         "you may not read it"},
        {"far too large", true,
         [](const std::string& path, Bytes good, size_t) {
             good.resize(kVxMaxFileSize + 1, 0);
             WriteFileBytes(path, good);
         },
         ""},
        {"not ours", false, [](const std::string& path, Bytes, size_t) { WriteFileBytes(path, Bytes(64, 'x')); }, ""},
        {"cut short", true,
         [](const std::string& path, Bytes good, size_t) {
             good.resize(good.size() / 2);
             WriteFileBytes(path, good);
         },
         ""},
        {"its first bytes, then noise", true,
         [](const std::string& path, Bytes good, size_t) {
             // Keeps the first 16 bytes, so the file still begins as its kind does, and fills half
             // of what followed with 0xA5. The result is both shorter than the original and
             // without sense after its start.
             const size_t body = (good.size() - 16) / 2;
             good.resize(16);
             good.insert(good.end(), body, 0xA5);
             WriteFileBytes(path, good);
         },
         ""},
        {"its sizes damaged", true,
         [](const std::string& path, Bytes good, size_t sizeAt) {
             // Close to the largest signed 32-bit number, but still positive. A reader that adds
             // it to an offset, or reserves room for it unchecked, would go wrong here.
             Put32(good, sizeAt, 0x7FFFFFF0);
             WriteFileBytes(path, good);
         },
         ""},
    };
    // Root reads files of any mode; the editor's user does not.
    const CNoFileOverride asUser;
    for (const Way& way : ways) {
        for (const Reason& reason : reasons) {
            // A dialog hides a file that doesn't begin as its kind does, and choosing a hidden
            // file ends as a cancel. Such a pair would show no box, so there is nothing to test.
            if (way.dialog && !reason.listed)
                continue;
            SCOPED_TRACE(std::string(way.what) + ", " + reason.what);
            PlatScriptReset();
            m_pLog->ClearLog();
            (void)std::system(("rm -rf '" + way.path + "'").c_str());
            // The path was cleared just before. The reasons leave different things there, such as
            // a folder or a file without permissions, and the next one must start from nothing.
            reason.make(way.path, *way.good, way.sizeAt);
            const std::string name = PlatFileNameOf(way.path);
            std::vector<std::string> linesWhileShown;
            if (way.dialog)
                PlatScriptPushFile(way.path);
            // Takes a copy of the log at the moment the box is up. This is what tells the order:
            // after the call both lines are there, whichever was written first.
            PlatScriptPushAlert(1, [&](void*) { linesWhileShown = LogLines(); });
            CBankList target;
            FillLibrary(target, "TG");
            const Bytes before = Everything(target);
            CFileManager manager;
            way.read(manager, way.path, target);
            EXPECT_EQ(Everything(target), before);

            const std::vector<std::string> lines = LogLines();
            ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
            const std::string operationLine = lines[1];
            const std::string lead = Text("TitleLog" + std::string(way.operation)) + " : ";
            ASSERT_EQ(operationLine.rfind(lead, 0), 0u) << operationLine;
            // Where no fixed reason is expected, it is taken from the operation's own line by
            // cutting off its lead, for example "Open library : ". The two lines must then say the
            // same thing in the same words.
            const std::string why = reason.said.empty() ? operationLine.substr(lead.size()) : reason.said;
            EXPECT_EQ(lines[0], "Can not open file \"" + name + "\": " + why + ".");
            // One line and no more at this moment: the file has been named, but the operation's
            // line is written after the box has been answered.
            EXPECT_EQ(linesWhileShown, std::vector<std::string>{lines[0]}) << "not named before the box";
            const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
            ASSERT_EQ(alerts.size(), 1u);
            const std::string& message = alerts[0].sMessage;
            // The box gives a reason after the name when the reason is about the path, such as "it
            // does not exist". For a fault of size or content the text above already says why, so
            // the name stands alone.
            const std::string shown = "\n\n\"" + name + "\"" + (reason.said.empty() ? "" : ": " + why + ".");
            // The size comparison comes first. It keeps the subtraction from going below zero, and
            // it also asks that some text stands before the name.
            EXPECT_TRUE(message.size() > shown.size() &&
                        message.compare(message.size() - shown.size(), std::string::npos, shown) == 0)
                << message;
            (void)::chmod(way.path.c_str(), 0644);
        }
    }
}

// As the user reads it: the box of a file with a long name in a folder
// with a long path that may not be written. A paragraph a sentence wide,
// in a few lines, the name and the folder whole (as a PNG in
// TL2_RENDER_DIR when that is set).
TEST_F(CFileManagerTest, AFileErrorWithALongNameAndReasonReadsAsAParagraph)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    const std::string name = "Live Set for the Spring Tour with the Choir and the Strings, final take 3.tolvane2_all";
    // The failures are filled in by hand, so the test needs no such folder or device on the
    // machine and the texts have the same length everywhere.
    PlatFileFailure failure;
    failure.eProblem = PlatFileProblem::kFolderNoWrite;
    failure.iErrno = EACCES;
    failure.sFolder = "/media/music/Shared Libraries/Tolvane 2/Concerts and Tours/2024 Spring";
    struct Case {
        const char* picture;
        PlatFileFailure failure;
    };
    // The second case has no folder and no reason text of its own. It falls back on the system's
    // words for the error number, which the last check of this test looks for.
    PlatFileFailure other;
    other.eProblem = PlatFileProblem::kOther;
    other.iErrno = EXDEV;
    const Case cases[] = {{"file-error-folder", failure}, {"file-error-other", other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        PlatScriptReset();
        m_pLog->ClearLog();
        PlatShownAlert shown;
        PushAlertLookedAt(&shown, c.picture);
        // The file's name and its failure are passed in directly here, with no manager and no file
        // behind them.
        CFileManager::ShowFileError("SaveAllData", "FileErrorFileOpen", name, c.failure);
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        const std::string reason = CFileManager::GetFailureReason(c.failure).toStdString();
        EXPECT_EQ(alerts[0].sMessage, Text("FileErrorFileOpen") + "\n\n\"" + name + "\": " + reason + ".");
        ASSERT_GT(shown.iCharWidth, 0);
        EXPECT_EQ(shown.iTextLines, 1);
        EXPECT_LE(shown.iMessageLines, 7);
        EXPECT_LE(shown.iWidth, 90 * shown.iCharWidth);
        // The log: the operation's line, then the file's, the name (and
        // the folder) cut in the middle so that all of the reason fits.
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Save library : the file could not be opened or created");
        // rfind with position 0 matches at the start or not at all, so this asks that the line
        // begins with the name's first words.
        EXPECT_EQ(lines[1].rfind("\"Live Set for", 0), 0u) << lines[1];
        // These three bytes are the ellipsis character in UTF-8, which marks where the name was
        // shortened. The next check searches from here on, so the end of the name and its
        // extension must follow the cut.
        const size_t cut = lines[1].find("\xE2\x80\xA6");
        EXPECT_NE(cut, std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find("3.tolvane2_all\": ", cut), std::string::npos) << lines[1];
        // With a folder the reason itself is shortened in the middle, so just its end is expected.
        // Without one the whole reason has to stand at the end of the line.
        const std::string tail = c.failure.sFolder.empty() ? reason : "2024 Spring\"";
        EXPECT_EQ(lines[1].compare(lines[1].size() - tail.size(), std::string::npos, tail), 0) << lines[1];
        // The limit is in bytes, not characters: the ellipsis alone counts as three.
        EXPECT_LE(lines[1].size(), 117u);
    }
    EXPECT_NE(CFileManager::GetFailureReason(other).toStdString().find(std::strerror(EXDEV)), std::string::npos);
}

// A name is shown as it is, in the box and in the log line, whatever it
// holds: a placeholder of the texts' templates or a format.
TEST_F(CFileManagerTest, ANameHoldingPlaceholdersOrFormatsIsShownAsItIs)
{
    // The folder's name holds the placeholders {name}, {reason} and {error} of the templates as
    // well as a format. If one text were filled in first and then searched again for the next
    // placeholder, this name would be altered on the way.
    const std::string oddFolder = Path("ro{name}{reason}{error}%s");
    ASSERT_EQ(::mkdir(Path("x{reason}y.tolvane2_all").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(oddFolder.c_str(), 0555), 0);
    struct Case {
        const char* what;
        // One field serves both directions: a save gets it through the scripted dialog, an open
        // gets it as a path with no dialog. The operation's key decides which.
        std::string chosen;  // opened by name, or typed into the save dialog
        const char* operation;
        std::string said;  // under the error's text, and the log line
    };
    const Case cases[] = {
        {"a folder named with {reason}", Path("x{reason}y.tolvane2_all"), "OpenAllData",
         "\"x{reason}y.tolvane2_all\": it is a folder, not a file"},
        {"a file named with {name}, {reason} and formats, not there", Path("{name} %s%n{reason}.tolvane2_all"),
         "OpenAllData", "\"{name} %s%n{reason}.tolvane2_all\": it does not exist"},
        {"a folder named with them all that may not be written", oddFolder + "/{folder}%n.tolvane2_all", "SaveAllData",
         "\"{folder}%n.tolvane2_all\": you may not write in the folder \"" + oddFolder + "\""},
    };
    // Root writes in any folder; the editor's user does not.
    const CNoFileOverride asUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatScriptReset();
        m_pLog->ClearLog();
        CBankList library;
        FillLibrary(library, "PH");
        CFileManager manager;
        const bool save = std::string(c.operation) == "SaveAllData";
        if (save)
            PlatScriptPushFile(c.chosen);
        PlatScriptPushAlert(1);
        // The results differ in form: the dialog gives a status, and a file that can't be made is
        // an error there, while opening by path gives false.
        if (save) {
            EXPECT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusError);
        } else {
            EXPECT_FALSE(manager.OpenAllDataFile(c.chosen, &library));
        }
        const std::vector<PlatScriptPrompt> alerts = Prompts(PlatScriptKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].sMessage, Text("FileErrorFileOpen") + "\n\n" + c.said + ".");
        // The line must fit without being shortened, or the exact comparison below would meet an
        // ellipsis. The folder's path is part of the last text, so a longer test folder would
        // count against this.
        ASSERT_LE(c.said.size(), CLogManager::kTextRoom) << "the line fits whole";
        // A file to read is said before its box, one to write after it.
        const std::string operationLine =
            Text("TitleLog" + std::string(c.operation)) + " : " + Text("FileErrorFileOpenLog");
        // The lines differ in wording as well as order. An open wraps the text in "Can not open
        // file" and a full stop, while a save logs it bare.
        EXPECT_EQ(LogLines(), save ? (std::vector<std::string>{operationLine, c.said})
                                   : (std::vector<std::string>{"Can not open file " + c.said + ".", operationLine}));
    }
}

TEST_F(CFileManagerTest, FileOfAnotherKindIsRefusedWithTheWrongIdentifier)
{
    // Every file here is whole and valid, just of another kind. The refusal must therefore come
    // from the identifier at its start and not from a size or a broken part.
    CBankList library;
    FillLibrary(library, "ID");
    const std::string globalFile = Path("a.tolvane2_glob");
    const std::string programFile = Path("a.tolvane2_prog");
    WriteFileBytes(globalFile, GlobalBytes(*library.GetGlobal()));
    WriteFileBytes(programFile, ProgramBytes(*library.GetProgramList()->GetProgram(0)));

    struct Case {
        const char* name;
        std::string path;
        const char* operation;
        std::function<bool(CFileManager&, CHfcFile*, CBankList&)> run;
    };
    const Case cases[] = {
        {"global data as a program", globalFile, "LoadProgram",
         [](CFileManager& m, CHfcFile* f, CBankList& l) {
             return m.LoadProgram(f, l.GetProgramList()->GetProgram(3));
         }},
        {"program as global data", programFile, "LoadGlobal",
         [](CFileManager& m, CHfcFile* f, CBankList& l) { return m.LoadGlobal(f, l.GetGlobal()); }},
        {"program as a library", programFile, "OpenAllData",
         [](CFileManager& m, CHfcFile* f, CBankList& l) { return m.LoadAllData(f, &l); }},
        {"Quorin+ as Quorin", Corpus("ImportQuorinPlus/library.bin"), "ImportQNLibrary",
         [](CFileManager& m, CHfcFile* f, CBankList& l) { return m.ImportX8830Library(f, &l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatScriptReset();
        m_pLog->ClearLog();
        CBankList target;
        FillLibrary(target, "TG");
        const Bytes before = Everything(target);
        // These loads work on a file that is already open, which passes by the dialog and its
        // filter. That is how a file of the wrong kind gets as far as the load. The test opens and
        // closes the file itself.
        CCustomFile file;
        ASSERT_TRUE(file.MacOpen(c.path.c_str(), CHfcFile::kModeRead));
        PlatScriptPushAlert(1);
        CFileManager manager;
        EXPECT_FALSE(c.run(manager, &file, target));
        file.Close();
        EXPECT_EQ(Everything(target), before);
        ExpectReadFailureShown(c.operation, "FileErrorInvalidId", PlatFileNameOf(c.path));
    }
}

// Runs each save against each way of failing. Whatever goes wrong, the save returns false, closes
// the file, leaves the old content byte for byte and shows the write error once.
TEST_F(CFileManagerTest, FailedSaveKeepsTheOldFileAndIsReportedAsAFailure)
{
    CBankList oldLibrary;
    FillLibrary(oldLibrary, "OL");
    CBankList library;
    FillLibrary(library, "NW");

    struct Kind {
        const char* name;
        const char* fileName;
        const char* operation;
        // The saves differ in what they are given, so each is wrapped to take just the manager and
        // the file. The old bytes come from another library, so old and new content can be told
        // apart.
        std::function<bool(CFileManager&, CHfcFile*)> save;
        Bytes old;
    };
    const Kind kinds[] = {
        {"library", "L.tolvane2_all", "SaveAllData",
         [&](CFileManager& m, CHfcFile* f) { return m.SaveAllData(f, &library); }, LibraryBytes(oldLibrary)},
        {"program", "P.tolvane2_prog", "SaveProgram",
         [&](CFileManager& m, CHfcFile* f) { return m.SaveProgram(f, library.GetProgramList()->GetProgram(7)); },
         ProgramBytes(*oldLibrary.GetProgramList()->GetProgram(7))},
        {"global", "G.tolvane2_glob", "SaveGlobal",
         [&](CFileManager& m, CHfcFile* f) { return m.SaveGlobal(f, library.GetGlobal()); },
         GlobalBytes(*oldLibrary.GetGlobal())},
        {"report", "Report.txt", "SaveReport", [&](CFileManager& m, CHfcFile* f) { return m.SaveReport(f, &library); },
         ReportBytes(oldLibrary)},
    };
    struct Failure {
        const char* name;
        // Besides -1 for no limit, -2 stands for a limit that isn't known until the kind is: one
        // byte less than the whole file.
        int64_t capacity;  // bytes the file takes, -1 all
        bool failClose;
    };
    const Failure failures[] = {
        {"no byte written", 0, false},
        {"writes stop after 100 bytes", 100, false},
        {"writes stop one byte short", -2, false},
        {"the final flush and rename fail", -1, true},
    };
    for (const Kind& k : kinds) {
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(k.name) + ", " + f.name);
            PlatScriptReset();
            m_pLog->ClearLog();
            const std::string path = Path(k.fileName);
            WriteFileBytes(path, k.old);
            // Takes the length of the old content for that of the new. This holds because both
            // libraries are filled in the same way with tags of two letters; tags of different
            // length could break it for the report.
            const int64_t capacity = f.capacity == -2 ? static_cast<int64_t>(k.old.size()) - 1 : f.capacity;
            CFailingFile file(capacity, f.failClose);
            ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), k.fileName, CHfcFile::kModeWrite, 0x20202020u, 0));
            PlatScriptPushAlert(1);
            CFileManager manager;
            // The failed save is expected to close the file itself, as the next check shows. The
            // test doesn't call Close.
            EXPECT_FALSE(k.save(manager, &file));
            EXPECT_FALSE(file.IsOpened());
            EXPECT_EQ(ReadFileBytes(path), k.old);
            EXPECT_EQ(FolderEntries(m_sDir), std::vector<std::string>{k.fileName}) << "no temporary file is left";
            // The test's file refuses bytes without the system saying why.
            ExpectFileFailureShown(k.operation, "FileErrorWriteData", k.fileName, "");
            std::remove(path.c_str());
        }
    }
}

TEST_F(CFileManagerTest, DirectSaveFinishesTheFile)
{
    // The file comes from the caller here, as it does in the failure cases, but it takes
    // everything. A save that went well has closed the file and put it in place, so its content
    // can be read at once, and the file still knows its path.
    CBankList library;
    FillLibrary(library, "DS");
    CCustomFile file;
    ASSERT_TRUE(file.MacCreateOpen(m_sDir.c_str(), "Direct.tolvane2_all", CHfcFile::kModeWrite, 0x20202020u, 0));
    CFileManager manager;
    EXPECT_TRUE(manager.SaveAllData(&file, &library));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(ReadFileBytes(Path("Direct.tolvane2_all")), LibraryBytes(library));
    EXPECT_EQ(file.GetFileReference(), Path("Direct.tolvane2_all"));
    ExpectNothingShown();
}

TEST_F(CFileManagerTest, FileThatCannotBeMadeIsAFailureNotACancel)
{
    CBankList library;
    FillLibrary(library, "MF");
    const Bytes before = Everything(library);

    // A save into a folder that is not there.
    PlatScriptPushFile(Path("gone/Set.tolvane2_all"));
    PlatScriptPushAlert(1);
    CFileManager manager;
    // The error status, not the one a cancel gives, so that a caller can tell a save that went
    // wrong from one the user gave up.
    EXPECT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusError);
    ExpectFileFailureShown("SaveAllData", "FileErrorFileOpen", "Set.tolvane2_all", "FileReasonFolderMissing",
                           Path("gone"));
    EXPECT_EQ(s_asDebug, std::vector<std::string>{"CFileManager::OnHfcFileDialogAction() - Failed to create file."});
    // The save must not make the folder it lacks.
    EXPECT_FALSE(Exists(Path("gone")));

    // A library opened by name that is not there, or is a folder.
    struct Case {
        std::string path;
        const char* reason;
    };
    // The second case uses the test's own folder, which exists and can be read but is no file. The
    // same manager goes on after the failed save above, so an earlier error must not disturb the
    // next operation.
    const Case cases[] = {{Path("missing.tolvane2_all"), "FileReasonMissing"}, {m_sDir, "FileReasonFolder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PlatScriptReset();
        m_pLog->ClearLog();
        PlatScriptPushAlert(1);
        EXPECT_FALSE(manager.OpenAllDataFile(c.path, &library));
        ExpectFileFailureShown("OpenAllData", "FileErrorFileOpen", PlatFileNameOf(c.path), c.reason);
        EXPECT_EQ(Everything(library), before);
    }
}

// Every save whose file cannot be made names it and says why, in its box
// and its log lines; nothing is written and the data stays as it was.
TEST_F(CFileManagerTest, EverySaveThatCannotBeMadeNamesItsFileAndWhy)
{
    CBankList library;
    FillLibrary(library, "SV");
    const Bytes before = Everything(library);
    ASSERT_EQ(::mkdir(Path("Taken.tolvane2_all").c_str(), 0755), 0);
    // A named pipe has to be recognised for what it is and refused: opening one for writing would
    // wait until something reads from it.
    ASSERT_EQ(::mkfifo(Path("Pipe.tolvane2_all").c_str(), 0600), 0);
    // Two links that point at each other, so following either never arrives at a file.
    ASSERT_EQ(::symlink(Path("b").c_str(), Path("Loop.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::symlink(Path("Loop.tolvane2_all").c_str(), Path("b").c_str()), 0);
    ASSERT_EQ(::mkdir(Path("ro").c_str(), 0555), 0);
    // A file its owner has made read-only, in a folder anyone may write in.
    const Bytes locked = {'o', 'l', 'd'};
    // A file is replaced by a rename, and that needs rights on the folder alone. The system would
    // let this one go through, so the file's own permission has to be looked at. The link beside
    // it checks that the permission is that of the file it leads to.
    WriteFileBytes(Path("Locked.tolvane2_all"), locked);
    ASSERT_EQ(::chmod(Path("Locked.tolvane2_all").c_str(), 0444), 0);
    ASSERT_EQ(::symlink(Path("Locked.tolvane2_all").c_str(), Path("ToLocked.tolvane2_all").c_str()), 0);
    struct Target {
        const char* what;
        std::string chosen;  // as the dialog gives it
        // The name as it is shown, which can differ from the one chosen: the tab in "Tab\tName"
        // appears as a space, so it can't disturb the box or the log line.
        std::string name;
        const char* reason;
        std::string folder;
    };
    const Target targets[] = {
        {"a folder of that name", Path("Taken.tolvane2_all"), "Taken.tolvane2_all", "FileReasonFolder", ""},
        {"a named pipe of that name", Path("Pipe.tolvane2_all"), "Pipe.tolvane2_all", "FileReasonNotRegular", ""},
        {"links in a loop", Path("Loop.tolvane2_all"), "Loop.tolvane2_all", "FileReasonLinkLoop", ""},
        {"a folder that may not be written", Path("ro/Set.tolvane2_all"), "Set.tolvane2_all", "FileReasonFolderNoWrite",
         Path("ro")},
        {"a name no file can have", Path("Tab\tName.tolvane2_all"), "Tab Name.tolvane2_all", "FileReasonBadName", ""},
        {"a file that may not be written", Path("Locked.tolvane2_all"), "Locked.tolvane2_all", "FileReasonNoWrite", ""},
        {"a link to a file that may not be written", Path("ToLocked.tolvane2_all"), "ToLocked.tolvane2_all",
         "FileReasonNoWrite", ""},
    };
    const int32_t kinds[] = {CFileManager::kKindSaveAllData, CFileManager::kKindSaveProgram,
                             CFileManager::kKindSaveGlobal, CFileManager::kKindSaveReport};
    // Listed after all the targets have been made and before the first save. Since nothing in the
    // folder may change, even the order of the names has to be the same later.
    const std::vector<std::string> entries = FolderEntries(m_sDir);
    // Root writes in any folder; the editor's user does not.
    const CNoFileOverride asUser;
    for (const int32_t kind : kinds) {
        for (const Target& t : targets) {
            // Every target keeps its library extension for each kind. A save leaves an extension
            // that is already there alone, so the same paths serve for programs, global data and
            // reports.
            SCOPED_TRACE(std::string(CFileManager::m_asDialogStringKeys[kind]) + ", " + t.what);
            PlatScriptReset();
            m_pLog->ClearLog();
            PlatScriptPushFile(t.chosen);
            PlatScriptPushAlert(1);
            CFileManager manager;
            // The report's dialog returns a file, so a failure shows as null and the status has to
            // be asked for separately.
            if (kind == CFileManager::kKindSaveReport) {
                EXPECT_EQ(manager.OpenSaveReportDialog(), nullptr);
                EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusError);
            } else {
                EXPECT_EQ(RunDialog(manager, kind, library), CFileManager::kStatusError);
            }
            ExpectFileFailureShown(CFileManager::m_asDialogStringKeys[kind], "FileErrorFileOpen", t.name, t.reason,
                                   t.folder);
            // No temporary file beside the target and none in the folder that may not be written;
            // the locked file must still hold its old bytes.
            EXPECT_EQ(FolderEntries(m_sDir), entries) << "something was written";
            EXPECT_TRUE(FolderEntries(Path("ro")).empty());
            EXPECT_EQ(ReadFileBytes(Path("Locked.tolvane2_all")), locked);
            EXPECT_EQ(Everything(library), before);
        }
    }
}

TEST_F(CFileManagerTest, DialogThatCannotRunIsAnErrorShownNowhere)
{
    // An empty script: the dialog cannot be shown.
    struct Case {
        const char* name;
        // All three are brought to a status. The report's dialog gives a file, so null is turned
        // into the manager's status, and a file that was not expected becomes -1.
        std::function<int32_t(CFileManager&, CBankList&)> run;
        const char* debug;
    };
    const Case cases[] = {
        {"open", [](CFileManager& m, CBankList& l) { return m.OpenLoadAllDataDialog(&l); },
         "CFileManager::ExecuteOpenDialog - Failed to call CHfcOpenFileDialogUnicode::GetOneFile()."},
        {"save", [](CFileManager& m, CBankList& l) { return m.OpenSaveAllDataDialog(&l); },
         "CFileManager::ExecuteSaveDialog - Failed to call CHfcSaveFileDialogUnicode::GetOneFile()."},
        {"report", [](CFileManager& m, CBankList&) { return m.OpenSaveReportDialog() == nullptr ? m.GetStatus() : -1; },
         "CFileManager::OpenSaveReportDialog - Failed to call CHfcSaveFileDialogUnicode::GetOneFile()."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied for each case, so that one complaint from the script and one
        // debug text are those of this dialog.
        s_asDebug.clear();
        m_asFailures.clear();
        CBankList library;
        FillLibrary(library, "NR");
        const Bytes before = Everything(library);
        CFileManager manager;
        // The failure reaches the caller as a status and the debug sink as a text. The dialog
        // count must be back at 0 even though the dialog never came up.
        EXPECT_EQ(c.run(manager, library), CFileManager::kStatusError);
        EXPECT_EQ(m_asFailures.size(), 1u);
        EXPECT_EQ(s_asDebug, std::vector<std::string>{c.debug});
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        EXPECT_EQ(Everything(library), before);
    }
    PlatScriptReset();
    ExpectNothingShown();
    // Without a target no dialog is shown at all.
    CFileManager manager;
    // The null target is noticed before a dialog is opened. The script has just been reset, so the
    // empty record shows that nothing was asked of the user.
    EXPECT_EQ(manager.OpenLoadProgramDialog(nullptr), CFileManager::kStatusError);
    EXPECT_EQ(manager.OpenSaveAllDataDialog(nullptr), CFileManager::kStatusError);
    EXPECT_TRUE(PlatScriptPrompts().empty());
}

TEST_F(CFileManagerTest, ActionWithoutAnItemOrOfAnUnknownKindIsAnError)
{
    struct Case {
        const char* name;
        // Has the width of a pointer, because the kind travels through the dialog as its user
        // pointer and is turned back into a number in the callback.
        intptr_t kind;
        const char* debug;
    };
    const Case cases[] = {
        {"no chosen item", CFileManager::kKindLoadAllData,
         "CFileManager::OnHfcFileDialogAction() - Failed to get FSRef."},
        {"unknown kind", 12, "CFileManager::OnHfcFileDialogAction() - Unknown dialog type..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_asDebug.clear();
        CHfcOpenFileDialogUnicode dialog;  // never run: it holds no item
        CFileManager manager;
        // The dialog holds no item in either case, yet the second reports the kind and not the
        // item: the kind is looked at first.
        manager.OnHfcFileDialogAction(&dialog, 1, reinterpret_cast<void*>(c.kind));
        EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusError);
        EXPECT_EQ(s_asDebug, std::vector<std::string>{c.debug});
        // 0 is a cancel, and it wins over everything else. Even the unknown kind gives the status
        // of a cancel, and the error left by the call before is replaced.
        manager.OnHfcFileDialogAction(&dialog, 0, reinterpret_cast<void*>(c.kind));
        EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusNotCompleted);
    }
    ExpectNothingShown();
}

TEST_F(CFileManagerTest, OpenDialogsListOnlyFilesOfTheirKind)
{
    CBankList library;
    FillLibrary(library, "FL");
    // One file of each kind, written with its real first bytes, and below them some that only look
    // right: a fitting extension with wrong bytes, the right start cut off too early, and no
    // content. The two Quorin samples carry the same extension, so that can't be what tells them
    // apart.
    WriteFileBytes(Path("lib.tolvane2_all"), LibraryBytes(library));
    WriteFileBytes(Path("prog.tolvane2_prog"), ProgramBytes(*library.GetProgramList()->GetProgram(0)));
    WriteFileBytes(Path("glob.tolvane2_glob"), GlobalBytes(*library.GetGlobal()));
    WriteFileBytes(Path("fenn.fnl"), ReadFileBytes(Corpus("ImportFenn/empty-set.fnl")));
    WriteFileBytes(Path("quorin.bin"), ReadFileBytes(Corpus("ImportQuorin/global-only.bin")));
    WriteFileBytes(Path("quorinplus.bin"), ReadFileBytes(Corpus("ImportQuorinPlus/global-only.bin")));
    // Right extension, wrong first bytes; too short; empty.
    WriteFileBytes(Path("fake.tolvane2_prog"), Bytes{'4', '8', '2', '0', '0', 'P', 'g', 'X', 0, 0});
    WriteFileBytes(Path("short.tolvane2_all"), Bytes{'4', '8', '2', '0', '0'});
    WriteFileBytes(Path("empty"), Bytes());
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);

    const std::set<std::string> all = {"lib.tolvane2_all",   "prog.tolvane2_prog", "glob.tolvane2_glob",
                                       "fenn.fnl",           "quorin.bin",         "quorinplus.bin",
                                       "fake.tolvane2_prog", "short.tolvane2_all", "empty"};
    struct Case {
        int32_t kind;
        std::set<std::string> shown;  // files; the folder is always shown
    };
    // The save kinds 1, 3, 5 and 6 show every file, and each open kind shows the one file of its
    // format. The numbers 10 and -1 are no kinds and show no files, though a folder is still
    // shown, as it must be for every number.
    const Case cases[] = {
        {0, {"lib.tolvane2_all"}},
        {1, all},
        {2, {"prog.tolvane2_prog"}},
        {3, all},
        {4, {"glob.tolvane2_glob"}},
        {5, all},
        {6, all},
        {7, {"fenn.fnl"}},
        {8, {"quorin.bin"}},
        {9, {"quorinplus.bin"}},
        {10, {}},
        {-1, {}},
    };
    CFileManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        void* user = reinterpret_cast<void*>(static_cast<intptr_t>(c.kind));
        EXPECT_TRUE(manager.OnHfcFileDialogBrowseFilterFSRef(nullptr, Path("folder").c_str(), true, user));
        // Asks the filter directly, without a dialog, about each file for each kind. The wrong
        // ones must be turned down as surely as the right one is let through.
        for (const std::string& name : all)
            EXPECT_EQ(manager.OnHfcFileDialogBrowseFilterFSRef(nullptr, Path(name).c_str(), false, user),
                      c.shown.count(name) == 1)
                << name;
    }
    // A file the filter hides cannot be chosen: the dialog ends as a cancel.
    CBankList target;
    FillLibrary(target, "HD");
    const Bytes before = Everything(target);
    // A whole, valid library offered to the program dialog. It is refused by the filter before any
    // load, so there is no error box, unlike a load that is handed such a file directly.
    PlatScriptPushFile(Path("lib.tolvane2_all"));
    EXPECT_EQ(manager.OpenLoadProgramDialog(target.GetProgramList()->GetProgram(0)), CFileManager::kStatusNotCompleted);
    EXPECT_EQ(Everything(target), before);
    ExpectNothingShown();
}

TEST_F(CFileManagerTest, ReportIsProposedAsReportTxtAndWritten)
{
    CBankList library;
    FillLibrary(library, "RP");
    const std::string path = Path("Report.txt");
    WriteFileBytes(path, Bytes(5, 'x'));
    PlatScriptPushFile(path);
    CFileManager manager;
    // This form asks for the file itself and then writes and closes it; the form that takes a file
    // is covered by the failed saves. The five old bytes in the file must be gone afterwards.
    EXPECT_TRUE(manager.SaveReport(&library));
    const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].sTitle, "Save Report File");
    EXPECT_EQ(dialogs[0].sMessage, "Save Report File.");
    EXPECT_EQ(dialogs[0].sDefaultName, "Report.txt");
    EXPECT_EQ(manager.GetFileName(), juce::String("Report.txt"));

    const Bytes text = ReadFileBytes(path);
    size_t lines = 0;
    for (uint8_t b : text) {
        lines += b == '\n' ? 1 : 0;
        // A zero byte would mean that a fixed-length name was written out with its padding.
        EXPECT_NE(b, 0);
    }
    // One heading line and one for each of the 200 programs.
    EXPECT_EQ(lines, 201u);
    // The heading's first 16 characters: "No." and the tab make four, "Program Name" the other
    // twelve.
    const std::string head(text.begin(), text.begin() + 16);
    EXPECT_EQ(head, std::string("No.\tProgram Name"));
    ExpectNothingShown();
}

TEST_F(CFileManagerTest, ReportNamedWithoutExtensionBecomesATextFile)
{
    CBankList library;
    FillLibrary(library, "RX");
    // The typed name has no extension, so the report adds "txt" as the other saves add theirs. The
    // last check makes sure that no second file is left under the bare name.
    PlatScriptPushFile(Path("Set list"));
    CFileManager manager;
    EXPECT_TRUE(manager.SaveReport(&library));
    EXPECT_EQ(manager.GetFileName(), juce::String("Set list.txt"));
    EXPECT_TRUE(Exists(Path("Set list.txt")));
    EXPECT_FALSE(Exists(Path("Set list")));
}

TEST_F(CFileManagerTest, DialogsOfferTheirKindsFilesBeforeAllFiles)
{
    const std::string allFiles = Text(CFileManager::kAllFilesTypeKey);
    ASSERT_FALSE(allFiles.empty()) << "no text for " << CFileManager::kAllFilesTypeKey;
    // The folder a dialog falls back on when its kind has none remembered. Without HOME there
    // would be nothing to compare with, so the test stops here.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind) {
        SCOPED_TRACE(CFileManager::m_asDialogStringKeys[kind]);
        const std::string name = Text(CFileManager::m_asFileTypeKeys[kind]);
        EXPECT_FALSE(name.empty()) << "no text for " << CFileManager::m_asFileTypeKeys[kind];
        PlatScriptReset();
        // A cancel is enough, since what the dialog offered is recorded when it is shown.
        PlatScriptPushFileCancel();
        CFileManager manager;
        CBankList library;
        NewLibrary(library);
        if (kind == CFileManager::kKindSaveReport)
            EXPECT_EQ(manager.OpenSaveReportDialog(), nullptr);
        else
            EXPECT_EQ(RunDialog(manager, kind, library), CFileManager::kStatusNotCompleted);
        const std::vector<PlatScriptPrompt> dialogs = Prompts(PlatScriptKind::FileDialog);
        ASSERT_EQ(dialogs.size(), 1u);
        // For a library this gives its type name followed by " (*.tolvane2_all)", then the entry
        // for all files. The order counts, as the kind's own files are to be offered first.
        const std::vector<std::string> types = {name + " (*." + CFileManager::m_asFileExtensions[kind] + ")",
                                                allFiles + " (*)"};
        EXPECT_EQ(dialogs[0].asButtons, types);
        EXPECT_EQ(dialogs[0].sFolder, home) << "never used: the home folder";
    }
}

TEST_F(CFileManagerTest, EachKindStartsInTheFolderItWasLastUsedIn)
{
    const std::string saves = Path("saves");
    const std::string opens = Path("opens");
    ASSERT_EQ(::mkdir(saves.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(opens.c_str(), 0700), 0);
    CBankList library;
    FillLibrary(library, "FD");
    CFileManager manager;
    // "Gig" is typed without an extension, and what is remembered is the folder around it, not the
    // name. Saving and opening a library are two kinds, so this must not move the open dialog.
    PlatScriptPushFile(saves + "/Gig");
    ASSERT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusCompleted);
    CBankList saved;
    PlatScriptPushFile(SavedLibraryFile("opens/Old.tolvane2_all", saved, "OP"));
    ASSERT_EQ(manager.OpenLoadAllDataDialog(&library), CFileManager::kStatusCompleted);
    // A cancel uses no folder: the kind keeps the one before.
    PlatScriptPushFileCancel();
    ASSERT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusNotCompleted);

    struct Case {
        const char* name;
        int32_t kind;
        std::string folder;
    };
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const Case cases[] = {
        {"save library", CFileManager::kKindSaveAllData, saves},
        {"open library", CFileManager::kKindLoadAllData, opens},
        {"another kind", CFileManager::kKindLoadProgram, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The remembered value and the folder shown are two things: a kind never used has an empty
        // value, and the dialog turns that into the home folder.
        EXPECT_EQ(CFileManager::GetDialogFolder(c.kind), c.folder == home ? std::string() : c.folder);
        PlatScriptReset();
        PlatScriptPushFileCancel();
        RunDialog(manager, c.kind, library);
        ASSERT_EQ(Prompts(PlatScriptKind::FileDialog).size(), 1u);
        EXPECT_EQ(Prompts(PlatScriptKind::FileDialog)[0].sFolder, c.folder);
    }

    // Gone since, or a file by that name now: the home folder.
    ASSERT_EQ(std::system(("rm -rf '" + saves + "'").c_str()), 0);
    // The second folder is replaced by a file of the same name, so a check that the path exists
    // would not be enough; it has to be a folder.
    ASSERT_EQ(std::system(("rm -rf '" + opens + "' && touch '" + opens + "'").c_str()), 0);
    for (int32_t kind : {CFileManager::kKindSaveAllData, CFileManager::kKindLoadAllData}) {
        SCOPED_TRACE(kind);
        // The remembered folder is tested when it is asked for, not when it is stored, as it can
        // disappear at any time between two dialogs.
        EXPECT_EQ(CFileManager::GetDialogFolder(kind), std::string());
        PlatScriptReset();
        PlatScriptPushFileCancel();
        RunDialog(manager, kind, library);
        ASSERT_EQ(Prompts(PlatScriptKind::FileDialog).size(), 1u);
        EXPECT_EQ(Prompts(PlatScriptKind::FileDialog)[0].sFolder, home);
    }
}

// What is remembered in a run is what the settings keep for the next: a
// folder whose name is no text is not remembered, and the kind keeps the
// folder before it.
TEST_F(CFileManagerTest, AFolderTheSettingsCannotKeepIsNotRemembered)
{
    const std::string good = Path("Gigs");
    // The byte F0 begins a four-byte character in UTF-8, but an x can't continue one, so the name
    // is no valid text. It is still a legal folder name for the system.
    const std::string odd = Path("2\xF0xxxxxxxxxx");
    ASSERT_EQ(::mkdir(good.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    CBankList library;
    FillLibrary(library, "KF");
    CFileManager manager;
    PlatScriptPushFile(good + "/First");
    ASSERT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusCompleted);
    EXPECT_EQ(CFileManager::GetDialogFolder(CFileManager::kKindSaveAllData), good);
    PlatScriptPushFile(odd + "/Second");
    ASSERT_EQ(manager.OpenSaveAllDataDialog(&library), CFileManager::kStatusCompleted);
    // The save itself must work in such a folder; what is left out is the memory of it. The
    // earlier folder stays and is not replaced by an empty one.
    EXPECT_EQ(::access((odd + "/Second.tolvane2_all").c_str(), F_OK), 0);
    EXPECT_EQ(CFileManager::GetDialogFolder(CFileManager::kKindSaveAllData), good);
}

TEST_F(CFileManagerTest, ReportFileIsTheCallersUntilClosed)
{
    const std::string path = Path("Report.txt");
    WriteFileBytes(path, Bytes(5, 'x'));
    PlatScriptPushFile(path);
    CFileManager manager;
    // The file comes back open and belongs to the caller until it is given to CloseReportFile. The
    // completed status says that it has been made, not that anything has been written.
    CCustomFile* file = manager.OpenSaveReportDialog();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsOpened());
    EXPECT_EQ(manager.GetStatus(), CFileManager::kStatusCompleted);
    const char line[] = "A01\tREPORT\t\n";
    EXPECT_EQ(file->Write(line, static_cast<int32_t>(std::strlen(line))), static_cast<int32_t>(std::strlen(line)));
    // Until it is closed the old file stands.
    EXPECT_EQ(ReadFileBytes(path), Bytes(5, 'x'));
    // Closing puts the new content in the old file's place. Until then the writes go elsewhere, as
    // the check before this one shows.
    EXPECT_TRUE(manager.CloseReportFile(file));
    EXPECT_EQ(ReadFileBytes(path), Bytes(line, line + std::strlen(line)));

    // A report that cannot be put in place (its new content vanished before
    // the rename) is said to have failed; the old report stands.
    PlatScriptReset();
    PlatScriptPushFile(path);
    file = manager.OpenSaveReportDialog();
    ASSERT_NE(file, nullptr);
    // Just four bytes this time, so this attempt couldn't be mistaken for the full line the first
    // one left in the file.
    EXPECT_EQ(file->Write(line, 4), 4);
    // Removes everything except the report itself, which takes away the new content still waiting
    // beside it. The later rename then has nothing to move and fails with ENOENT, whose system
    // text is expected in the box.
    for (const std::string& name : FolderEntries(m_sDir))
        if (name != "Report.txt")
            std::remove(Path(name).c_str());
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager.CloseReportFile(file));
    // What stands is the result of the first half of the test, not the five bytes written at its
    // start.
    EXPECT_EQ(ReadFileBytes(path), Bytes(line, line + std::strlen(line)));
    EXPECT_EQ(FolderEntries(m_sDir), std::vector<std::string>{"Report.txt"});
    ExpectFileFailureShown("SaveReport", "FileErrorWriteData", "Report.txt", "FileReasonOther", std::strerror(ENOENT));
}

TEST_F(CFileManagerTest, FactoryPresetLoadsFromTheResources)
{
    const std::string resources = Path("resources");
    ASSERT_EQ(::mkdir(resources.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((resources + "/PRESET").c_str(), 0755), 0);
    // From here on presets are looked for in the test's folder. TearDown sets this back, so a test
    // that stops early doesn't leave the next one pointing here.
    HfcSetResourceFolder(resources.c_str());
    CBankList preset;
    FillLibrary(preset, "PR");
    const std::string presetPath = resources + "/PRESET/Preset_01.tolvane2_all";

    CFileManager manager;
    CBankList library;
    NewLibrary(library);
    const Bytes before = Everything(library);
    // Missing: the open error.
    PlatScriptPushAlert(1);
    // Preset number 0 is the file "Preset_01": the number counts from 0 and the name from 1. The
    // PRESET folder exists at this point, so it is the file itself that is reported as not there.
    EXPECT_FALSE(manager.LoadPresetData(0, &library));
    ExpectFileFailureShown("OpenAllData", "FileErrorFileOpen", "Preset_01.tolvane2_all", "FileReasonMissing");
    EXPECT_EQ(Everything(library), before);

    // Damaged: its error, and nothing changed.
    PlatScriptReset();
    m_pLog->ClearLog();
    Bytes damaged = LibraryBytes(preset);
    // Cut far inside the programs, so the start is right and the load fails on a size partway
    // through. The library must not have taken what came before.
    damaged.resize(5000);
    WriteFileBytes(presetPath, damaged);
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager.LoadPresetData(0, &library));
    ExpectReadFailureShown("OpenAllData", "FileErrorDataSize", "Preset_01.tolvane2_all");
    EXPECT_EQ(Everything(library), before);

    PlatScriptReset();
    m_pLog->ClearLog();
    WriteFileBytes(presetPath, LibraryBytes(preset));
    // A number without a preset is refused without a box. No answer is scripted for one, and the
    // check at the end finds nothing shown.
    EXPECT_FALSE(manager.LoadPresetData(1, &library));
    EXPECT_EQ(Everything(library), before);
    EXPECT_TRUE(manager.LoadPresetData(0, &library));
    EXPECT_EQ(Everything(library), Everything(preset));
    // A preset loads the same data as any library file, but the manager takes no file reference
    // from it, unlike a library opened by its path.
    EXPECT_TRUE(manager.GetFileReference().empty());
    ExpectNothingShown();
}

TEST_F(CFileManagerTest, LibraryFileByPathOpensAndSavesSafely)
{
    CBankList saved;
    const std::string path = SavedLibraryFile("Dropped.tolvane2_all", saved, "BP");
    CFileManager manager;
    CBankList library;
    NewLibrary(library);
    EXPECT_TRUE(manager.OpenAllDataFile(path, &library));
    EXPECT_EQ(Everything(library), Everything(saved));
    EXPECT_EQ(manager.GetFileName(), juce::String("Dropped.tolvane2_all"));
    EXPECT_EQ(manager.GetFileReference(), CFileManager::GetCanonicalPath(path));

    // Changes the data after the load, so the bytes saved must come from the library as it is now
    // and can't be those already on the disk.
    library.GetProgramList()->GetProgram(3)->SetProgramName("CHANGED");
    EXPECT_TRUE(manager.SaveAllDataFile(path, &library));
    EXPECT_EQ(ReadFileBytes(path), LibraryBytes(library));
    // The file was replaced in place: one entry, and nothing temporary beside it.
    EXPECT_EQ(FolderEntries(m_sDir), std::vector<std::string>{"Dropped.tolvane2_all"});

    // Its folder gone: a failure, shown.
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager.SaveAllDataFile(Path("gone/Dropped.tolvane2_all"), &library));
    ExpectFileFailureShown("SaveAllData", "FileErrorFileOpen", "Dropped.tolvane2_all", "FileReasonFolderMissing",
                           Path("gone"));
    // The failed save must not take over the new path. The reference still names the file that was
    // last opened and saved.
    EXPECT_EQ(manager.GetFileReference(), CFileManager::GetCanonicalPath(path));
}

TEST_F(CFileManagerTest, ShowErrorDialogForOtherCallers)
{
    // No manager object and no named file here, so the box shows the error's text alone and the
    // log has one line, the operation's. Compare the failures that name a file.
    CVxFileException error(CVxFileException::kFileOpen);
    PlatScriptPushAlert(1);
    CFileManager::ShowErrorDialog("SaveAllData", error);
    ExpectFailureShown("SaveAllData", "FileErrorFileOpen");
}

TEST_F(CFileManagerTest, CanonicalPathsNameOneFileOnce)
{
    const std::string real = Path("real.tolvane2_all");
    // The two files have the same length and different bytes, so they can't be told apart by size.
    WriteFileBytes(real, Bytes(4, 1));
    const std::string other = Path("other.tolvane2_all");
    WriteFileBytes(other, Bytes(4, 2));
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(real.c_str(), Path("link.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::symlink(Path("sub").c_str(), Path("sublink").c_str()), 0);
    // A hard link is a second name for the same file, with nothing to resolve. IsSameFile has to
    // find them equal from what the system says about the file, as their canonical paths stay
    // different.
    ASSERT_EQ(::link(real.c_str(), Path("hard.tolvane2_all").c_str()), 0);
    const std::string canonicalReal = CFileManager::GetCanonicalPath(real);
    ASSERT_FALSE(canonicalReal.empty());
    EXPECT_EQ(canonicalReal[0], '/');

    struct Case {
        const char* name;
        std::string path;
        bool same;  // names real
    };
    const Case cases[] = {
        {"itself", real, true},
        {"symbolic link", Path("link.tolvane2_all"), true},
        {"through ..", Path("sub/../real.tolvane2_all"), true},
        {"through .", m_sDir + "/./real.tolvane2_all", true},
        {"doubled slashes", m_sDir + "//real.tolvane2_all", true},
        {"through a linked folder and ..", Path("sublink/../real.tolvane2_all"), true},
        {"hard link", Path("hard.tolvane2_all"), true},
        {"another file", other, false},
        {"a file not there", Path("none.tolvane2_all"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked both ways round, since the answer must not depend on which path comes first. A
        // path with no file behind it is the same as nothing here.
        EXPECT_EQ(CFileManager::IsSameFile(c.path, real), c.same);
        EXPECT_EQ(CFileManager::IsSameFile(real, c.path), c.same);
    }
    // Links and ".." steps are resolved to the one spelling, so these paths can be compared as
    // text.
    EXPECT_EQ(CFileManager::GetCanonicalPath(Path("link.tolvane2_all")), canonicalReal);
    EXPECT_EQ(CFileManager::GetCanonicalPath(Path("sub/../real.tolvane2_all")), canonicalReal);
    // A hard link is another name: same file, other text.
    EXPECT_NE(CFileManager::GetCanonicalPath(Path("hard.tolvane2_all")), canonicalReal);
    // A name not there yet is normalised below its resolved folder.
    EXPECT_EQ(CFileManager::GetCanonicalPath(Path("sublink/./new.tolvane2_all")),
              CFileManager::GetCanonicalPath(Path("sub")) + "/new.tolvane2_all");
    // A slash at the end doesn't make another name.
    EXPECT_EQ(CFileManager::GetCanonicalPath(Path("sub") + "/"), CFileManager::GetCanonicalPath(Path("sub")));
    // A relative name is taken from the working folder.
    char cwd[4096];
    // The working folder belongs to the whole process, so it is kept here and set back once the
    // relative names have been checked; other tests would otherwise run from a folder that
    // TearDown deletes.
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(m_sDir.c_str()), 0);
    EXPECT_EQ(CFileManager::GetCanonicalPath("real.tolvane2_all"), canonicalReal);
    EXPECT_TRUE(CFileManager::IsSameFile("./link.tolvane2_all", real));
    ASSERT_EQ(::chdir(cwd), 0);
    // An empty path stays empty and isn't taken for the working folder, and two empty paths don't
    // count as the same file.
    EXPECT_EQ(CFileManager::GetCanonicalPath(""), "");
    EXPECT_FALSE(CFileManager::IsSameFile("", ""));
}
