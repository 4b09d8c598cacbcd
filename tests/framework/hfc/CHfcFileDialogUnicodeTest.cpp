// The Unicode file dialogs in scripted mode: chosen and cancelled opens,
// filtered items that cannot be chosen, the folder flag of the filter, the
// typed extension of a save, default termination and modal runs.
#include "framework/hfc/CHfcFileDialogUnicode.h"

#include "platform/qt/PlatFileDialog.h"
#include "platform/qt/PlatScript.h"
#include "tests/platform/qt/ScriptedTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the open and save dialogs from a queue of scripted answers instead of a user: a test pushes
// a path or a cancel, runs the dialog, then reads what the listener recorded. RecordingListener is
// observer and browse filter in one, so its event list shows the order of action and termination,
// while its filter decides which pushed paths may be chosen. An answer must be queued before the
// run that uses it. A test that passes a listener to Create must also pass the address of that
// listener's m_iUser, or the check in the action callback fails.
struct Event {
    std::string what;
    int32_t value;
};

class RecordingListener : public CHfcFileDialogUnicodeListener {
public:
    void OnHfcFileDialogAction(CHfcFileDialogUnicode* d, int32_t result, void* user) override
    {
        EXPECT_EQ(user, &m_iUser);
        aEvents.push_back({"action", result});
        // Copied during the action, because the dialog may be gone once the terminate callback has
        // run with bDefaultTerminate set.
        sPathAtAction = d->GetItemPath().toStdString();
    }
    void OnHfcFileDialogTerminate(CHfcFileDialogUnicode* d, void* user) override
    {
        aEvents.push_back({"terminate", 0});
        // Off unless a test asks for it: the base class deletes the dialog, which must not happen
        // to one that lives on the stack.
        if (bDefaultTerminate)
            CHfcFileDialogUnicodeListener::OnHfcFileDialogTerminate(d, user);
    }
    bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialogUnicode*, const char* path, bool folder, void*) override
    {
        asFiltered.push_back(std::string(path) + (folder ? "/" : ""));
        const std::string p = path;
        // Folders pass whatever their name. The length is tested before the suffix because size()
        // - 4 would wrap round on a shorter path and make compare throw.
        return folder || p.size() < 4 || p.compare(p.size() - 4, 4, ".bad") != 0;
    }
    std::vector<Event> aEvents;
    std::vector<std::string> asFiltered;
    std::string sPathAtAction;
    bool bDefaultTerminate = false;
    int m_iUser = 0;
};

class CHfcFileDialogUnicodeTest : public plattest::ScriptQueueTest {};

TEST_F(CHfcFileDialogUnicodeTest, OpenChosenThenCancelled)
{
    RecordingListener l;
    {
        CHfcOpenFileDialogUnicode d;
        ASSERT_TRUE(d.Create(nullptr, &l, &l.m_iUser));
        d.SetTitle("Open Library");
        d.SetMessage("Choose a library file.");
        PlatScriptPushFile("/music/My Library.tolvane2_all");
        ASSERT_TRUE(d.GetOneFile());
        ASSERT_EQ(l.aEvents.size(), 2u);
        EXPECT_EQ(l.aEvents[0].what, "action");
        EXPECT_EQ(l.aEvents[0].value, 1);
        EXPECT_EQ(l.aEvents[1].what, "terminate");
        EXPECT_EQ(l.sPathAtAction, "/music/My Library.tolvane2_all");
        EXPECT_EQ(d.GetItemCount(), 1);
        std::string path;
        EXPECT_EQ(d.MacGetItemFSRef(0, &path), 0);
        EXPECT_EQ(d.MacGetItemFSRef(1, &path), CHfcFileDialogUnicode::kErrorNoItem);
        auto prompts = PlatScriptPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].sTitle, "Open Library");
        EXPECT_EQ(prompts[0].sMessage, "Choose a library file.");
    }
    // The second dialog reuses the listener, so without this the two events of the first run would
    // make the count four.
    l.aEvents.clear();
    CHfcOpenFileDialogUnicode d;
    ASSERT_TRUE(d.Create(nullptr, &l, &l.m_iUser));
    PlatScriptPushFileCancel();
    ASSERT_TRUE(d.GetOneFile());
    ASSERT_EQ(l.aEvents.size(), 2u);
    EXPECT_EQ(l.aEvents[0].value, 0) << "exactly one action, cancelled";
    EXPECT_EQ(l.aEvents[1].what, "terminate");
    std::string path;
    // A cancelled run leaves no item behind, so even index 0 gives an error here.
    EXPECT_EQ(d.MacGetItemFSRef(0, &path), -50);
    EXPECT_TRUE(d.GetItemPath().isEmpty());
    EXPECT_EQ(m_iFailures, 0);
}

TEST_F(CHfcFileDialogUnicodeTest, FilteredItemCannotBeChosen)
{
    RecordingListener l;
    CHfcOpenFileDialogUnicode d;
    ASSERT_TRUE(d.Create(nullptr, &l, &l.m_iUser));
    PlatScriptPushFile("/music/hidden.bad");
    ASSERT_TRUE(d.GetOneFile());
    ASSERT_EQ(l.aEvents.size(), 2u);
    // The script did answer with a path, yet the refusal by the filter is reported with the same 0
    // as a cancel.
    EXPECT_EQ(l.aEvents[0].value, 0);
    ASSERT_EQ(l.asFiltered.size(), 1u);
    EXPECT_EQ(l.asFiltered[0], "/music/hidden.bad");
}

TEST_F(CHfcFileDialogUnicodeTest, ListingAsksTheFilterWithTheFolderFlag)
{
    char tmpl[] = "/tmp/tl2dlgXXXXXX";
    // mkdtemp writes the final name into its argument, so the template must be a writable array
    // and is copied into dir only afterwards.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    ::mkdir((dir + "/sub.bad").c_str(), 0700);
    std::ofstream(dir + "/a.tolvane2_prog") << "48200PgD";
    std::ofstream(dir + "/b.bad") << "x";
    std::ofstream(dir + "/.hidden") << "x";
    RecordingListener l;
    PlatFileDialogSpec spec;
    spec.fnFilter = [&](const std::string& p, bool folder) {
        return l.OnHfcFileDialogBrowseFilterFSRef(nullptr, p.c_str(), folder, nullptr);
    };
    auto listed = PlatFileDialogListedEntries(spec, dir);
    // Of the four entries made, b.bad is refused by the filter and .hidden never reaches it. That
    // leaves the program file and the folder, whose .bad ending does not count.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].first, dir + "/a.tolvane2_prog");
    EXPECT_FALSE(listed[0].second);
    EXPECT_EQ(listed[1].first, dir + "/sub.bad");
    EXPECT_TRUE(listed[1].second) << "folders are offered with the folder flag and shown";
    EXPECT_EQ(l.asFiltered.size(), 3u) << "hidden files are not offered";
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
}

TEST_F(CHfcFileDialogUnicodeTest, SaveKeepsTheTypedExtension)
{
    RecordingListener l;
    CHfcSaveFileDialogUnicode d;
    EXPECT_EQ(d.GetFileCreator(), 0x20202020u);
    EXPECT_EQ(d.GetFileType(), 0x20202020u);
    ASSERT_TRUE(d.Create(nullptr, &l, &l.m_iUser));
    EXPECT_FALSE(d.SetFilePath("Untitled.tolvane2_all")) << "false in every case";
    d.SetFileType(0x38383341u, "Library");
    d.AddFileType("Library", "tolvane2_all");
    d.SetFileTypeIndex(0);
    // The typed name ends in .txt although the only type offered is tolvane2_all, so a dialog that
    // added or swapped the extension would be caught.
    PlatScriptPushFile("/music/Mine.backup.txt");
    ASSERT_TRUE(d.GetOneFile());
    ASSERT_EQ(l.aEvents.size(), 2u);
    EXPECT_EQ(l.aEvents[0].value, 1);
    // A save splits the chosen path: the folder is the item path, and the last part is read
    // through GetSaveFileName.
    EXPECT_EQ(d.GetItemPath().toStdString(), "/music") << "the chosen folder";
    EXPECT_EQ(d.GetSaveFileName().toStdString(), "Mine.backup.txt");
    EXPECT_EQ(d.GetFileType(), 0x38383341u);
    EXPECT_EQ(PlatScriptPrompts()[0].asButtons, (std::vector<std::string>{"Library (*.tolvane2_all)"}));
}

TEST_F(CHfcFileDialogUnicodeTest, SaveGivesANameWithoutExtensionTheDefaultOne)
{
    struct Case {
        const char* typed;
        const char* extension;  // the dialog's default
        const char* saved;
    };
    // The default is joined on with a dot only where the typed name holds no dot: foo becomes
    // foo.tolvane2_all, while old. and .hidden stay as they are.
    const Case cases[] = {
        {"foo", "tolvane2_all", "foo.tolvane2_all"},
        {"foo.tolvane2_all", "tolvane2_all", "foo.tolvane2_all"},
        {"foo.txt", "txt", "foo.txt"},
        {"notes.txt", "tolvane2_all", "notes.txt"},  // an extension of its own stays
        {"old.", "tolvane2_prog", "old."},
        {".hidden", "tolvane2_glob", ".hidden"},
        {"My Sounds", "tolvane2_all", "My Sounds.tolvane2_all"},
        {"foo", "", "foo"},  // no default: as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingListener l;
        CHfcSaveFileDialogUnicode d;
        ASSERT_TRUE(d.Create(nullptr, &l, &l.m_iUser));
        d.SetDefaultExtension(c.extension);
        PlatScriptPushFile(std::string("/music/") + c.typed);
        ASSERT_TRUE(d.GetOneFile());
        EXPECT_EQ(d.GetSaveFileName().toStdString(), c.saved);
        EXPECT_EQ(d.GetItemPath().toStdString(), "/music");
    }
}

TEST_F(CHfcFileDialogUnicodeTest, DefaultTerminationDeletesTheDialogOnce)
{
    RecordingListener l;
    l.bDefaultTerminate = true;
    // Must come from new, since the default termination deletes it. After GetOneFile returns, d
    // dangles and only the listener may be read.
    auto* d = new CHfcOpenFileDialogUnicode;
    ASSERT_TRUE(d->Create(nullptr, &l, &l.m_iUser));
    PlatScriptPushFile("/x/y.tolvane2_all");
    EXPECT_TRUE(d->GetOneFile());  // deleted inside; the sanitizer build checks the rest
    ASSERT_EQ(l.aEvents.size(), 2u);
}

TEST_F(CHfcFileDialogUnicodeTest, DoModalAndFailures)
{
    CHfcOpenFileDialogUnicode d;
    EXPECT_FALSE(d.GetOneFile()) << "not created";
    ASSERT_TRUE(d.Create(nullptr, nullptr, nullptr));
    PlatScriptPushFile("/x/y.tolvane2_all");
    // DoModal numbers its results differently from the listener: a cancel is 2 here but 0 in the
    // action callback.
    EXPECT_EQ(d.DoModal(), 1);
    PlatScriptPushFileCancel();
    EXPECT_EQ(d.DoModal(), 2);
    // Nothing queued: the dialog cannot run, and nothing is reported.
    RecordingListener l;
    CHfcOpenFileDialogUnicode e;
    ASSERT_TRUE(e.Create(nullptr, &l, &l.m_iUser));
    // A cancel still makes GetOneFile return true. False means the dialog did not run at all, and
    // so there are no events either.
    EXPECT_FALSE(e.GetOneFile());
    EXPECT_TRUE(l.aEvents.empty());
    EXPECT_EQ(m_iFailures, 1);
}

}  // namespace
