// Libraries, programs and global data through real files: loads that fail
// change nothing, saves that fail keep the old file, a file far larger
// than any of ours is refused before its body is read, saying its size, and
// a file whose length cannot be had is the open error.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/files/VxNativeFile.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileInputStream.h"
#include "platform/core/PlatProcess.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/CountingFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibrarySnapshot.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/UnmeasurableFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file whose writes stop taking bytes after a given number of them.
class CShortFile : public CHfcFile {
public:
    // The capacity counts bytes over the life of the object, not per write, and may be 0: then the
    // first write already takes nothing.
    explicit CShortFile(int64_t capacity) : m_iCapacity(capacity) {}
    // Takes what still fits and returns that number, as a full disk would. With 8 bytes of room a
    // write of 112 stores 8 and returns 8, and the next one returns 0. The save must compare the
    // result with the count it asked for.
    int32_t Write(const void* data, int32_t count) override
    {
        const int64_t room = m_iCapacity - m_iWritten;
        const int32_t n = room < count ? static_cast<int32_t>(room > 0 ? room : 0) : count;
        const int32_t done = n > 0 ? CHfcFile::Write(data, n) : 0;
        // Adds what the base class really wrote, not what was asked, so a short write below does
        // not use up capacity.
        m_iWritten += done;
        return done;
    }

private:
    int64_t m_iCapacity;
    int64_t m_iWritten = 0;
};

// A save that fails after every byte was written: at the flush (the
// descriptor closed behind the file's back), at the rename (the temporary
// file removed) or at the close itself.
class CFailingCloseFile : public CHfcFile {
public:
    enum class EFault { Fsync, Rename, Close };
    explicit CFailingCloseFile(EFault fault) : m_eFault(fault) {}
    // The save calls this after its contents are written, so the three faults strike when the
    // temporary file is complete but has not yet replaced the old one.
    bool Close() override
    {
        switch (m_eFault) {
        // The base class still believes the descriptor open, and its flush then fails on a closed
        // one.
        case EFault::Fsync: ::close(GetDescriptor()); break;
        // The open descriptor stays usable after its file is unlinked, so the flush can succeed;
        // the rename then finds no file of that name.
        case EFault::Rename: RemoveTemporaryFiles(); break;
        // Gives the file up and returns false without calling the base class, unlike the other two
        // faults, which let the base class meet the error.
        case EFault::Close: Abandon(); return false;
        }
        return CHfcFile::Close();
    }

private:
    // Finds the temporary files by their prefix, since the full name is not known here. The test
    // folder belongs to one test, so no other save's file can be hit.
    void RemoveTemporaryFiles()
    {
        const std::string target = GetPath();
        // The folder is what stands before the last slash: "/tmp/x/lib" gives "/tmp/x". The path
        // must contain a slash.
        const std::string folder = target.substr(0, target.rfind('/'));
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* e = readdir(dir)) {
                // 9 is the length of ".tl2save-"; a change of that prefix in the save has to be
                // made here too, or the rename fault no longer happens.
                if (std::strncmp(e->d_name, ".tl2save-", 9) == 0)
                    ::unlink((folder + "/" + e->d_name).c_str());
            }
            closedir(dir);
        }
    }

    EFault m_eFault;
};

// Gives each test a folder of its own and helpers that save and load through real files, reducing
// the outcome to a number: -1 for success, else the error code.
class LibraryFileTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and not before each one, so the tests share
    // what it sets up.
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }

    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/tl2-library-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + m_sDir + "'";
        (void)std::system(command.c_str());
    }
    std::string Path(const char* name) const { return m_sDir + "/" + name; }

    // Saves through the safe save; the error code, or -1 on success.
    int32_t SaveWith(CHfcFile& file, const char* name, uint32_t type, const std::function<void(CHfcFile*)>& write)
    {
        int32_t code = -1;
        // The file is the caller's, passed by reference, so the overrides of a faulty subclass
        // take effect in the save.
        const bool ok = VxSaveNativeFile(file, m_sDir.c_str(), name, type, write, &code);
        return ok ? -1 : code;
    }
    int32_t Save(CHfcFile& file, const char* name, CBankList& library)
    {
        return SaveWith(file, name, kVxFileTypeLibrary, [&](CHfcFile* f) { library.SaveToFile(f); });
    }
    // The names in the folder, sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_sDir.c_str())) {
            while (const dirent* e = readdir(dir)) {
                // Hidden names are kept apart from the two folder entries, so a ".tl2save-" file
                // left behind appears in the list and fails the comparison.
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            }
            closedir(dir);
        }
        // readdir promises no order; sorting lets a test compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opens the file by name and loads it into the given library. 100 stands for a file that did
    // not open, which keeps it apart from the codes that the load throws.
    int32_t Load(const char* name, CBankList& library)
    {
        CHfcFile file;
        if (!file.MacOpen(Path(name).c_str(), CHfcFile::kModeRead))
            return 100;
        int32_t code = -1;
        try {
            library.LoadFromFile(&file);
        } catch (const CVxFileException& e) {
            code = e.GetErrorCode();
        }
        file.Close();
        return code;
    }

    std::string m_sDir;
};

}  // namespace

TEST_F(LibraryFileTest, SaveLoadSaveGivesIdenticalFiles)
{
    // Edits the first and the last program, the global data and the list information, so that a
    // part lost on the way through the file shows.
    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(0)->SetProgramName("ONE");
    library.GetProgramList()->GetProgram(199)->SetComment("last\tone");
    library.GetGlobal()->GetDataPtr()[1] = 7;
    library.SetListInformation(1, 1);
    CHfcFile first;
    ASSERT_EQ(Save(first, "a.tolvane2_all", library), -1);
    const Bytes a = ReadFileBytes(Path("a.tolvane2_all"));
    ASSERT_EQ(a.size(), 106048u);

    CBankList loaded;
    // The flag and the name are set beforehand to show that a load resets both, and does not
    // merely find them in their initial state.
    loaded.SetModified(true);
    loaded.SetFileName("Old name");
    ASSERT_EQ(Load("a.tolvane2_all", loaded), -1);
    EXPECT_FALSE(loaded.GetModified());
    EXPECT_EQ(loaded.GetFileName(), juce::String("Untitled"));
    EXPECT_EQ(loaded.GetBankCount(), 2);
    EXPECT_STREQ(loaded.GetProgramList()->GetProgram(0)->GetProgramName(), "ONE");
    EXPECT_EQ(loaded.GetListInformation(1), 1);

    CHfcFile second;
    ASSERT_EQ(Save(second, "b.tolvane2_all", loaded), -1);
    // Comparing whole files covers fields that the checks above do not name: what the load drops
    // or the save fills in differently makes the bytes differ.
    EXPECT_EQ(ReadFileBytes(Path("b.tolvane2_all")), a);
}

TEST_F(LibraryFileTest, FailedLoadLeavesTheLibraryAsItWas)
{
    CBankList source;
    NewLibrary(source);
    // With all 200 programs renamed, one that reached the target before the error would be
    // recognised by its name.
    for (int32_t i = 0; i < 200; ++i)
        source.GetProgramList()->GetProgram(i)->SetProgramName("FROMFILE");
    CHfcFile file;
    ASSERT_EQ(Save(file, "good", source), -1);
    // The library header and the set header take 32 bytes each and the 200 programs 528 each, so
    // the program set ends at 64 + 105600 = 105664 and the global chunk starts there.
    Bytes bytes = ReadFileBytes(Path("good"));
    // Cut inside the global chunk: the program set reads, the global does not.
    Bytes cut(bytes.begin(), bytes.begin() + 105664 + 100);
    cut[10] = 0;
    cut[11] = 0;
    cut[12] = 0;
    cut[13] = 0;
    // The header's data size, at offset 10, is made to agree with the shortened file: 105764 - 32
    // = 105732. Otherwise the load could refuse the file at its first header and the global chunk
    // would not be reached.
    const int32_t size = static_cast<int32_t>(cut.size()) - 32;
    std::memcpy(&cut[10], &size, 4);
    WriteFileBytes(Path("cut"), cut);

    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(3)->SetProgramName("MINE");
    library.GetGlobal()->GetDataPtr()[0] = 9;
    library.SetListInformation(0, 2);
    library.SetModified(true);
    library.SetFileName("mine.tolvane2_all");
    // Kept to check for the same object afterwards, not just an equal one: code that holds this
    // pointer must still see the library's program.
    CProgram* kept = library.GetProgramList()->GetProgram(3);

    EXPECT_EQ(Load("cut", library), 8);
    EXPECT_EQ(library.GetBankCount(), 2);
    EXPECT_EQ(library.GetProgramList()->GetProgram(3), kept);
    EXPECT_STREQ(kept->GetProgramName(), "MINE");
    EXPECT_STREQ(library.GetProgramList()->GetProgram(0)->GetProgramName(), "INITPROG");
    EXPECT_EQ(library.GetGlobal()->GetDataPtr()[0], 9);
    EXPECT_EQ(library.GetListInformation(0), 2);
    EXPECT_TRUE(library.GetModified());
    EXPECT_EQ(library.GetFileName(), juce::String("mine.tolvane2_all"));

    WriteFileBytes(Path("empty"), Bytes());
    // No header can be read from an empty file, so this is the early end (2), while the cut chunk
    // above is a size that does not fit (8).
    EXPECT_EQ(Load("empty", library), 2);
    EXPECT_STREQ(kept->GetProgramName(), "MINE");
}

TEST_F(LibraryFileTest, FailedSaveKeepsTheOldFile)
{
    CBankList old;
    NewLibrary(old);
    old.GetProgramList()->GetProgram(0)->SetProgramName("OLD");
    CHfcFile first;
    ASSERT_EQ(Save(first, "lib", old), -1);
    const Bytes before = ReadFileBytes(Path("lib"));

    CBankList changed;
    NewLibrary(changed);
    changed.GetProgramList()->GetProgram(0)->SetProgramName("NEW");
    // The file takes everything but the last bytes of the settings' padding,
    // then a write inside a program, then nothing at all.
    for (int64_t capacity : {106047, 106048 - 112, 5000, 0}) {
        // 5000 bytes hold the 64 bytes of headers and nine programs (4816), so that write stops
        // 184 bytes into the tenth program. 106047 is one byte short of the whole file.
        CShortFile file(capacity);
        EXPECT_EQ(Save(file, "lib", changed), 3) << capacity;
        // Holds because the save replaces the old file only after the new one is complete; writing
        // in place would already have cut it short.
        EXPECT_EQ(ReadFileBytes(Path("lib")), before) << capacity;
    }
    // A save into a folder that does not exist fails to create the file.
    CHfcFile nowhere;
    int32_t code = -1;
    // The error differs from the one above: 0 says that the file could not be created, 3 that
    // writing it failed.
    EXPECT_FALSE(VxSaveNativeFile(
        nowhere, (m_sDir + "/missing").c_str(), "lib", kVxFileTypeLibrary, [&](CHfcFile* f) { changed.SaveToFile(f); },
        &code));
    EXPECT_EQ(code, 0);

    // A failed save leaves the backups as they were: Restore still returns
    // to the last saved (here: cleared) state.
    CProgram* p = changed.GetProgramList()->GetProgram(0);
    // This library was never saved with success, so its backup is still the one from NewLibrary,
    // and "NEW" must not have reached it.
    p->Restore();
    EXPECT_STREQ(p->GetProgramName(), "INITPROG");
}

TEST_F(LibraryFileTest, ProgramAndGlobalFiles)
{
    CProgram program;
    program.Clear();
    program.SetProgramName("SOLO");
    CHfcFile pf;
    int32_t code = -1;
    ASSERT_TRUE(VxSaveNativeFile(
        pf, m_sDir.c_str(), "p.tolvane2_prog", kVxFileTypeProgram, [&](CHfcFile* f) { program.SaveToFile(f); }, &code));
    EXPECT_EQ(ReadFileBytes(Path("p.tolvane2_prog")).size(), 528u);
    program.SetProgramName("EDITED");
    // Edited after the save so that Restore has something to undo; without the edit, the name
    // would be right whatever the backup holds.
    program.Restore();
    EXPECT_STREQ(program.GetProgramName(), "SOLO");  // the backup is what was saved

    CGlobal global;
    global.GetDataPtr()[2] = 1;
    CHfcFile gf;
    ASSERT_TRUE(VxSaveNativeFile(
        gf, m_sDir.c_str(), "g.tolvane2_glob", kVxFileTypeGlobal, [&](CHfcFile* f) { global.SaveToFile(f); }, &code));
    EXPECT_EQ(ReadFileBytes(Path("g.tolvane2_glob")).size(), 224u);

    CProgram readBack;
    readBack.Clear();
    CHfcFile in;
    ASSERT_TRUE(in.MacOpen(Path("p.tolvane2_prog").c_str(), CHfcFile::kModeRead));
    EXPECT_TRUE(readBack.LoadFromFile(&in, false));
    // The reader must stop right behind the program's 528 bytes, since in a larger file the next
    // program starts there.
    int64_t position = 0;
    EXPECT_TRUE(in.GetPos(&position));
    EXPECT_EQ(position, 528);
    in.Close();
    EXPECT_STREQ(readBack.GetProgramName(), "SOLO");

    CGlobal globalBack;
    CHfcFile gin;
    ASSERT_TRUE(gin.MacOpen(Path("g.tolvane2_glob").c_str(), CHfcFile::kModeRead));
    EXPECT_TRUE(globalBack.LoadFromFile(&gin));
    gin.Close();
    EXPECT_EQ(globalBack.GetDataPtr()[2], 1);

    // A global file read as a program file: wrong identifier, nothing changed,
    // and the file stays where it was.
    CHfcFile wrong;
    ASSERT_TRUE(wrong.MacOpen(Path("g.tolvane2_glob").c_str(), CHfcFile::kModeRead));
    code = -1;
    try {
        readBack.LoadFromFile(&wrong, false);
    } catch (const CVxFileException& e) {
        code = e.GetErrorCode();
    }
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(wrong.GetPos(&position));
    // After a wrong identifier the position is back at the start, so the caller can give the same
    // open file to another reader.
    EXPECT_EQ(position, 0);
    wrong.Close();
    EXPECT_STREQ(readBack.GetProgramName(), "SOLO");

    // A file that is not open.
    CHfcFile closed;
    code = -1;
    try {
        readBack.LoadFromFile(&closed, false);
    } catch (const CVxFileException& e) {
        code = e.GetErrorCode();
    }
    // The same code as for a file that cannot be created: nothing was open to read from.
    EXPECT_EQ(code, 0);
}

TEST_F(LibraryFileTest, SiblingImportsOfANativeFileChangeNothing)
{
    CBankList source;
    NewLibrary(source);
    CHfcFile saved;
    ASSERT_EQ(Save(saved, "native", source), -1);

    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(0)->SetProgramName("MINE");
    library.SetFileName("mine");

    // Each import gets a newly opened file and so starts at the beginning, wherever the one before
    // it stopped.
    auto open = [&](CHfcFile& file) { return file.MacOpen(Path("native").c_str(), CHfcFile::kModeRead); };
    CHfcFile a;
    ASSERT_TRUE(open(a));
    int32_t code = -1;
    try {
        // This import reports a refusal by throwing. The two below return a message instead, where
        // an empty string means success, hence the different checks.
        library.ImportX3970Library(&a);
    } catch (const CVxFileException& e) {
        code = e.GetErrorCode();
    }
    a.Close();
    EXPECT_NE(code, -1);
    CHfcFile b;
    ASSERT_TRUE(open(b));
    EXPECT_TRUE(library.ImportX8830Library(&b).isNotEmpty());
    b.Close();
    CHfcFile c;
    ASSERT_TRUE(open(c));
    EXPECT_TRUE(library.ImportX8831Library(&c).isNotEmpty());
    c.Close();
    EXPECT_STREQ(library.GetProgramList()->GetProgram(0)->GetProgramName(), "MINE");
    EXPECT_EQ(library.GetFileName(), juce::String("mine"));
}

TEST_F(LibraryFileTest, SaveOverTheFileSizeLimitFailsAndRemovesItsTemporaryFile)
{
    // The test process starts as the editor does.
    struct sigaction current = {};
    // A null action asks for the current one without changing it.
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &current), 0);
    // While the signal is ignored, a write over the limit fails with an error that the save can
    // handle; its default action would end the process.
    EXPECT_EQ(current.sa_handler, SIG_IGN);

    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(0)->SetProgramName("NEW");
    CProgram program;
    program.Clear();
    program.SetProgramName("NEW");
    CGlobal global;
    global.GetDataPtr()[2] = 1;
    struct Case {
        const char* name;
        uint32_t type;
        rlim_t limit;  // below the file's size
        std::function<void(CHfcFile*)> write;
    };
    // The limits lie below the files' sizes of 106048, 528 and 224 bytes, so the writing is cut
    // off partway in each case.
    const Case cases[] = {
        {"lib", kVxFileTypeLibrary, 50000, [&](CHfcFile* f) { library.SaveToFile(f); }},
        {"prog", kVxFileTypeProgram, 300, [&](CHfcFile* f) { program.SaveToFile(f); }},
        {"glob", kVxFileTypeGlobal, 100, [&](CHfcFile* f) { global.SaveToFile(f); }},
    };
    // The old files are written before the fork, by the process that has no limit set, and are not
    // valid files of their type: they serve for comparison alone.
    for (const Case& c : cases)
        WriteFileBytes(Path(c.name), Bytes(16, 0xAB));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In a child, which this process outlives whatever happens there: the
        // signal's default action back, then the start-up, then the limit.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherits the ignored signal. Without this line the test would pass even if
            // PlatStartProcess did nothing about it.
            std::signal(SIGXFSZ, SIG_DFL);
            PlatStartProcess();
            // Sets the soft and the hard limit. An unprivileged process cannot raise the hard one
            // again, which is a further reason to do this in a child.
            const struct rlimit limit = {c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(100);
            CHfcFile file;
            const int32_t code = SaveWith(file, c.name, c.type, c.write);
            // _exit ends the child here, without the parent's exit handlers or its copied output
            // buffers, and keeps it from running on through the test. An unexpected success
            // becomes 101, since -1 does not fit an exit status.
            _exit(code < 0 ? 101 : code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child ended by the signal fails here with the signal's number, which tells it apart
        // from a save that returned a wrong code.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(ReadFileBytes(Path(c.name)), Bytes(16, 0xAB));
    }
    // A temporary file left in the folder by one of the children would be an extra name in this
    // list.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"glob", "lib", "prog"}));
}

TEST_F(LibraryFileTest, SaveFailingAfterItsWritesKeepsTheBackupsAndTheOldFile)
{
    CBankList library;
    NewLibrary(library);
    CProgramList set;
    CProgram program;
    program.Clear();
    CGlobal global;
    // What each save writes, how the object is edited after the last good
    // save, and the name Restore brings back (none for the global data,
    // which keeps no backup).
    struct Saved {
        const char* file;
        uint32_t type;
        std::function<void(CHfcFile*)> write;
        std::function<void(const char*)> name;
        std::function<std::string()> restored;
    };
    // The functions capture the objects by reference, so a name set through one is what the next
    // write saves. For the global data the first letter is stored: 'O', 'N' and 'E' differ, which
    // is enough to make the files differ.
    const Saved saved[] = {
        {"lib", kVxFileTypeLibrary, [&](CHfcFile* f) { library.SaveToFile(f); },
         [&](const char* n) { library.GetProgramList()->GetProgram(7)->SetProgramName(n); },
         [&]() {
             CProgram* p = library.GetProgramList()->GetProgram(7);
             p->Restore();
             return std::string(p->GetProgramName());
         }},
        {"set", kVxFileTypeLibrary, [&](CHfcFile* f) { set.SaveToFile(f); },
         [&](const char* n) { set.GetProgram(199)->SetProgramName(n); },
         [&]() {
             set.GetProgram(199)->Restore();
             return std::string(set.GetProgram(199)->GetProgramName());
         }},
        {"prog", kVxFileTypeProgram, [&](CHfcFile* f) { program.SaveToFile(f); },
         [&](const char* n) { program.SetProgramName(n); },
         [&]() {
             program.Restore();
             return std::string(program.GetProgramName());
         }},
        {"glob", kVxFileTypeGlobal, [&](CHfcFile* f) { global.SaveToFile(f); },
         [&](const char* n) { global.GetDataPtr()[2] = static_cast<uint8_t>(n[0]); }, nullptr},
    };
    struct Case {
        const char* fault;
        CFailingCloseFile::EFault kind;
    };
    const Case cases[] = {
        {"fsync", CFailingCloseFile::EFault::Fsync},
        {"rename", CFailingCloseFile::EFault::Rename},
        {"close", CFailingCloseFile::EFault::Close},
    };
    // The objects are shared by all twelve combinations. Each round starts by saving "OLD", so it
    // does not depend on the state the last one left.
    for (const Case& c : cases) {
        for (const Saved& s : saved) {
            SCOPED_TRACE(std::string(s.file) + " failing at " + c.fault);
            s.name("OLD");
            CHfcFile good;
            ASSERT_EQ(SaveWith(good, s.file, s.type, s.write), -1);
            const Bytes before = ReadFileBytes(Path(s.file));

            s.name("NEW");
            // The contents are written in full before this fault strikes, so a backup refreshed by
            // the writing, and not by the completed save, would already hold "NEW".
            CFailingCloseFile failing(c.kind);
            EXPECT_EQ(SaveWith(failing, s.file, s.type, s.write), 3);
            EXPECT_EQ(ReadFileBytes(Path(s.file)), before);
            if (s.restored) {
                EXPECT_EQ(s.restored(), "OLD");  // what is on disk, not the unsaved edit
                // Restore has just put "OLD" back into the object; the edit must be made again or
                // the next save would write the old contents.
                s.name("NEW");
            }

            // The same save without the fault does refresh the backups.
            CHfcFile again;
            ASSERT_EQ(SaveWith(again, s.file, s.type, s.write), -1);
            EXPECT_NE(ReadFileBytes(Path(s.file)), before);
            // A further edit, so that Restore has to fetch "NEW" from the backup and does not
            // simply leave it in place.
            s.name("EDITED");
            if (s.restored) {
                EXPECT_EQ(s.restored(), "NEW");
            }
        }
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"glob", "lib", "prog", "set"}));
}

TEST_F(LibraryFileTest, EveryReaderTakesAFileUpToTheSizeLimitAndRefusesALargerOneUnread)
{
    CBankList source;
    NewLibrary(source);
    source.GetProgramList()->GetProgram(0)->SetProgramName("WHOLE");
    source.GetGlobal()->GetDataPtr()[3] = 0x2A;
    CHfcFile saved;
    ASSERT_EQ(Save(saved, "native", source), -1);
    const Bytes library = ReadFileBytes(Path("native"));
    // Cuts the chunks out of one saved library: the set follows the 32-byte library header, the
    // first program follows the set's own 32 bytes, and the global data follows the set.
    Bytes programSet(library.begin() + 32, library.begin() + 32 + kVxProgramSetChunkSize);
    Bytes program(library.begin() + 64, library.begin() + 64 + kVxProgramChunkSize);
    Bytes global(library.begin() + 32 + kVxProgramSetChunkSize,
                 library.begin() + 32 + kVxProgramSetChunkSize + kVxGlobalChunkSize);
    // A Fenn library's program set chunk runs to its end; its first program
    // follows the set's header.
    const Bytes fenn = ReadFileBytes(Corpus("ImportFenn/two-programs.fnl"));
    ASSERT_EQ(fenn.size(), 4888u);
    // The set starts at 88 and its 128-byte header ends at 216. Two programs of 32 + 2304 bytes
    // then reach 4888, the end of the file.
    const Bytes fennProgramSet(fenn.begin() + 88, fenn.end());
    const Bytes fennProgram(fenn.begin() + 216, fenn.begin() + 216 + 32 + 2304);

    // Each reader with its target: the error code, or -1 when it read; the
    // size that a refusal gives.
    using Reader = std::function<int32_t(CHfcFile*, CBankList&)>;
    uint64_t refusedSize = 0;
    // Runs a reader and returns its outcome, with 100 for one that returns false without throwing.
    // The size from an exception goes into refusedSize, which must be reset before each read.
    auto code = [&refusedSize](const std::function<bool()>& read) {
        try {
            return read() ? -1 : 100;
        } catch (const CVxFileException& e) {
            refusedSize = e.GetFileSize();
            return e.GetErrorCode();
        }
    };
    struct Case {
        const char* name;
        Bytes file;
        Reader read;
    };
    // The last two readers return a message, so an empty one counts as success. A file over the
    // limit must reach them as an exception too, because a message would come out as 100.
    const Case cases[] = {
        {"library", library, [&](CHfcFile* f, CBankList& l) { return code([&] { return l.LoadFromFile(f); }); }},
        {"program", program,
         [&](CHfcFile* f, CBankList& l) {
             return code([&] { return l.GetProgramList()->GetProgram(5)->LoadFromFile(f, false); });
         }},
        {"program set", programSet,
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.GetProgramList()->LoadFromFile(f, nullptr); }); }},
        {"global data", global,
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.GetGlobal()->LoadFromFile(f); }); }},
        {"Fenn library", fenn,
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.ImportX3970Library(f); }); }},
        {"Fenn program set", fennProgramSet,
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.GetProgramList()->ImportX3970ProgramSet(f); }); }},
        {"Fenn program", fennProgram,
         [&](CHfcFile* f, CBankList& l) {
             return code([&] { return l.GetProgramList()->GetProgram(5)->ImportX3970Program(f); });
         }},
        {"Quorin library", ReadFileBytes(Corpus("ImportQuorin/library.bin")),
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.ImportX8830Library(f).isEmpty(); }); }},
        {"Quorin+ library", ReadFileBytes(Corpus("ImportQuorinPlus/library.bin")),
         [&](CHfcFile* f, CBankList& l) { return code([&] { return l.ImportX8831Library(f).isEmpty(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The resize below would turn an empty file into nothing but zeros; this stops such a case
        // at its cause.
        ASSERT_FALSE(c.file.empty());
        // Both sides of the boundary are tried with the same contents, so the one extra byte is
        // the only difference between a load and a refusal.
        for (const bool over : {false, true}) {
            SCOPED_TRACE(over ? "one byte over the limit" : "at the limit");
            // What follows the file's own chunks is passed over by every reader.
            Bytes bytes = c.file;
            bytes.resize(kVxMaxFileSize + (over ? 1 : 0), 0);
            WriteFileBytes(Path("large"), bytes);
            CBankList target;
            NewLibrary(target);
            target.GetProgramList()->GetProgram(5)->SetProgramName("MINE");
            const Bytes before = Everything(target);
            // Counts what the reader fetches, which shows whether the size was checked before the
            // contents were touched.
            CCountingFile file;
            ASSERT_TRUE(file.MacOpen(Path("large").c_str(), CHfcFile::kModeRead));
            refusedSize = 0;
            EXPECT_EQ(c.read(&file, target), over ? CVxFileException::kFileTooLarge : -1);
            if (over) {
                EXPECT_EQ(refusedSize, kVxMaxFileSize + 1) << "the refusal carries the file's size";
                EXPECT_EQ(file.BytesRead(), 0) << "refused before a byte was read";
                EXPECT_EQ(Everything(target), before);
                int64_t position = -1;
                EXPECT_TRUE(file.GetPos(&position));
                // Measuring the length may move the position; it must be back at the start after
                // the refusal.
                EXPECT_EQ(position, 0);
            } else {
                // A code of -1 alone would not show that the reader did anything; a target that
                // differs does.
                EXPECT_NE(Everything(target), before);
            }
            file.Close();
        }
    }
}

// A file whose length cannot be had is not read within a length of 0 (the
// file would seem to end too early): it is the open error, and nothing of
// it is read.
TEST_F(LibraryFileTest, AFileWhoseLengthCannotBeHadIsTheOpenErrorAndIsNotRead)
{
    CBankList source;
    NewLibrary(source);
    CHfcFile saved;
    ASSERT_EQ(Save(saved, "native", source), -1);
    using EFault = CUnmeasurableFile::EFault;
    // The length is found by moving to the end and asking for the position there, and either step
    // can fail. Both must give the same error.
    for (const EFault fault : {EFault::MoveToEnd, EFault::PositionAtEnd}) {
        SCOPED_TRACE(fault == EFault::MoveToEnd ? "the move to the end fails" : "no position at the end");
        CBankList library;
        NewLibrary(library);
        library.GetProgramList()->GetProgram(0)->SetProgramName("MINE");
        const Bytes before = Everything(library);
        CUnmeasurableFile file(fault);
        ASSERT_TRUE(file.MacOpen(Path("native").c_str(), CHfcFile::kModeRead));
        int32_t code = -1;
        try {
            library.LoadFromFile(&file);
        } catch (const CVxFileException& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, CVxFileException::kFileOpen);
        // No byte may be read once the length is unknown, since there is then no limit to hold the
        // reads to.
        EXPECT_EQ(file.BytesRead(), 0);
        EXPECT_EQ(Everything(library), before);
        file.Close();
    }
}

TEST_F(LibraryFileTest, ALibraryOfEmptyUnknownChunksOpensUpToTheLimitInFewReads)
{
    // A valid library header and nothing but chunks of another identifier,
    // each only its identifier and sizes: as many as fit the limit, and one
    // more.
    constexpr int32_t kEmptyChunk = kVxChunkSizeFieldsEnd;
    // The division rounds down, so this is the largest count whose file still fits; one more chunk
    // of 14 bytes (identifier 8, header size 2, data size 4) goes over the limit.
    const int32_t fits = static_cast<int32_t>((kVxMaxFileSize - kVxChunkHeaderSize) / kEmptyChunk);
    auto crafted = [](int32_t count) {
        Bytes b;
        Append(b, kVxLibraryChunkId, kVxChunkIdSize);
        Append16(b, kVxChunkHeaderSize);
        // Multiplied in 64 bits, before the value is cut to the width of the field.
        Append32(b, static_cast<int64_t>(count) * kEmptyChunk);
        Append16(b, 1);
        Append16(b, 3);
        Append16(b, 0);
        Append32(b, count);
        Append32(b, 0);
        AppendFill(b, 0xFF, 4);
        Bytes chunk;
        Append(chunk, "UNKNOWN!", kVxChunkIdSize);
        // The header size is the chunk's whole length and the data size 0, so the next chunk
        // follows at once and the reader still advances.
        Append16(chunk, kEmptyChunk);
        Append32(chunk, 0);
        b.reserve(b.size() + static_cast<size_t>(count) * chunk.size());
        for (int32_t i = 0; i < count; ++i)
            b.insert(b.end(), chunk.begin(), chunk.end());
        return b;
    };
    // Another library from NewLibrary, left unedited, as the measure of what the opened file must
    // give.
    CBankList fresh;
    NewLibrary(fresh);
    struct Case {
        const char* name;
        int32_t count;
        int32_t code;  // -1: opens
    };
    const Case cases[] = {
        {"as many as fit", fits, -1},
        {"one more", fits + 1, CVxFileException::kFileTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = crafted(c.count);
        // Checks the crafted file itself: the case that should open must be within the limit and
        // the other above it, or the codes below would prove nothing.
        ASSERT_EQ(bytes.size() <= kVxMaxFileSize, c.code < 0);
        WriteFileBytes(Path("crafted"), bytes);
        CBankList library;
        NewLibrary(library);
        library.GetProgramList()->GetProgram(0)->SetProgramName("MINE");
        // The flag and the name must be gone after the load that succeeds and still be there after
        // the one that is refused.
        library.SetModified(true);
        const Bytes before = Everything(library);
        CCountingFile file;
        ASSERT_TRUE(file.MacOpen(Path("crafted").c_str(), CHfcFile::kModeRead));
        int32_t code = -1;
        try {
            library.LoadFromFile(&file);
        } catch (const CVxFileException& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, c.code);
        if (c.code < 0) {
            // Opens as a library of its own: the initial programs and data.
            EXPECT_EQ(Everything(library), Everything(fresh));
            EXPECT_FALSE(library.GetModified());
            // A fetch per buffer, not a call per chunk.
            EXPECT_LE(file.Calls(), static_cast<int64_t>(bytes.size()) / CHfcFileInputStream::kBufferSize + 10);
        } else {
            EXPECT_EQ(file.BytesRead(), 0);
            EXPECT_EQ(Everything(library), before);
            EXPECT_TRUE(library.GetModified());
        }
        file.Close();
    }
}
