// The preferences files: round trips that keep kinds and order, closed
// stores, refused domain names, hand-edited and unknown values, corrupt and
// malformed files set aside under names of their own that nothing
// replaces, failed writes that keep the old file, files that cannot be
// read and are never written over, links kept as links, the new file's
// mode, and the folder.
#include "platform/core/PlatPreferences.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// for a missing file as well.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The folder has to exist already, since ofstream makes none; tests that write a file before the
// store does call mkdir first.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// stat follows links, so a link whose target is missing counts as not there.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Points the configuration folder at a fresh temporary folder.
class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char tmpl[] = "/tmp/tl2prefsXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        // Neither of these two levels is made here. A test that lets the store write first
        // therefore also shows that it makes the missing folders.
        m_sConfig = m_sRoot + "/config/nested";
        ::setenv("XDG_CONFIG_HOME", m_sConfig.c_str(), 1);
    }
    // Runs after a failed ASSERT in a test body too, so the temporary tree is removed in that case
    // as well.
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_sRoot + "'";
        (void)std::system(cmd.c_str());
    }
    // Spells out the expected file name independently of the store; the round trip test compares
    // it with GetFilePath.
    std::string FileOf(const std::string& domain) const { return m_sConfig + "/" + domain + ".json"; }

    std::string m_sRoot;
    std::string m_sConfig;
};

TEST_F(PreferencesStoreTest, RoundTripKeepsKindsAndOrder)
{
    {
        // The inner block ends this store's life, so the one opened below can only get its values
        // from the file.
        PlatPreferences p;
        ASSERT_TRUE(p.Open("VELNAR Tolvane 2 Sound Editor"));
        EXPECT_EQ(p.GetFilePath(), FileOf("VELNAR Tolvane 2 Sound Editor"));
        EXPECT_TRUE(p.SetInt("Zeta", -7));
        // 5000000000 is above 2147483647, the largest 32-bit value. The key also sorts before
        // "Zeta", so a file written in alphabetical order would fail the order check.
        EXPECT_TRUE(p.SetLong("Alpha", 5000000000LL));
        // The quotes, the line break and the two-byte UTF-8 letter have to survive being escaped
        // and read back.
        EXPECT_TRUE(p.SetString("Port", "Tolvane 2 - Port \"1\"\n\xC3\xA9"));
        EXPECT_TRUE(p.SetInt("Small", 3));
        // 4 would fit an integer, yet it must come back as Long: the kind is stored with the value
        // and not worked out from its size.
        EXPECT_TRUE(p.SetLong("SmallLong", 4));
        // Nothing on disk before the store is synchronised.
        EXPECT_FALSE(Exists(p.GetFilePath()));
        EXPECT_TRUE(p.Close());
    }
    std::string text = ReadFile(FileOf("VELNAR Tolvane 2 Sound Editor"));
    // Keys in the order first stored.
    EXPECT_LT(text.find("\"Zeta\""), text.find("\"Alpha\""));
    EXPECT_LT(text.find("\"Alpha\""), text.find("\"Port\""));

    PlatPreferences p;
    ASSERT_TRUE(p.Open("VELNAR Tolvane 2 Sound Editor"));
    int32_t i = 0;
    int64_t l = 0;
    std::string s;
    EXPECT_EQ(p.GetKind("Zeta"), PlatPreferences::Kind::Int);
    EXPECT_TRUE(p.GetInt("Zeta", &i));
    EXPECT_EQ(i, -7);
    EXPECT_EQ(p.GetKind("Alpha"), PlatPreferences::Kind::Long);
    EXPECT_TRUE(p.GetLong("Alpha", &l));
    EXPECT_EQ(l, 5000000000LL);
    EXPECT_FALSE(p.GetInt("Alpha", &i)) << "a long beyond 32 bits is not an integer";
    EXPECT_EQ(p.GetKind("SmallLong"), PlatPreferences::Kind::Long);
    // GetInt goes by range and not by kind: a Long of 4 is given out, while the 5000000000 above
    // is refused.
    EXPECT_TRUE(p.GetInt("SmallLong", &i));
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(p.GetString("Port", &s));
    EXPECT_EQ(s, "Tolvane 2 - Port \"1\"\n\xC3\xA9");
    EXPECT_FALSE(p.GetInt("Port", &i)) << "a string is not a number";
    EXPECT_FALSE(p.GetString("Zeta", &s)) << "a number is not a string";
    EXPECT_FALSE(p.GetInt("Missing", &i));
    p.Close();
}

TEST_F(PreferencesStoreTest, ClosedStoreStoresAndReadsNothing)
{
    PlatPreferences p;
    EXPECT_FALSE(p.SetInt("A", 1));
    int32_t i = 0;
    EXPECT_FALSE(p.GetInt("A", &i));
    EXPECT_FALSE(p.Synchronize());
    // Close reports failure when no store is open, just as the setters and getters do.
    EXPECT_FALSE(p.Close());
    ASSERT_TRUE(p.Open("D"));
    EXPECT_TRUE(p.SetInt("A", 1));
    EXPECT_TRUE(p.GetInt("A", &i)) << "a value written is read back before Close";
    EXPECT_EQ(i, 1);
    p.Close();
    // The value is in the file by now, but a closed store gives nothing out, not even what it held
    // a moment ago.
    EXPECT_FALSE(p.GetInt("A", &i));
}

TEST_F(PreferencesStoreTest, DomainNamesThatCannotBeFileNamesAreRefused)
{
    PlatPreferences p;
    for (const char* bad : {"", ".", "..", "a/b", "../up", "tab\there"})
        EXPECT_FALSE(p.Open(bad)) << bad;
    // Dots are refused only when "." or ".." is the whole name; inside a longer name they are
    // ordinary characters.
    EXPECT_TRUE(p.Open("..dots are fine.."));
    p.Close();
}

TEST_F(PreferencesStoreTest, HandEditedValuesAndUnknownValuesSurvive)
{
    ::mkdir((m_sRoot + "/config").c_str(), 0700);
    ::mkdir(m_sConfig.c_str(), 0700);
    // Bare numbers get their kind from their size: 12 becomes Int, 9000000000 needs 64 bits and
    // becomes Long. An object with the single member "int" is a typed value; one member more, as
    // in "Odd", makes it Other.
    WriteFile(FileOf("D"), "{ \"Plain\": 12, \"Big\": 9000000000, \"Text\": \"a\\u00e9\\ud83c\\udfb9\",\n"
                           "  \"Flag\": true, \"List\": [1, {\"x\": null}], \"Float\": 1.5,\n"
                           "  \"Typed\": {\"int\": 5}, \"Odd\": {\"int\": 5, \"more\": 1} }");
    PlatPreferences p;
    ASSERT_TRUE(p.Open("D"));
    int32_t i = 0;
    int64_t l = 0;
    std::string s;
    EXPECT_TRUE(p.GetInt("Plain", &i));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(p.GetKind("Big"), PlatPreferences::Kind::Long);
    EXPECT_TRUE(p.GetLong("Big", &l));
    EXPECT_EQ(l, 9000000000LL);
    EXPECT_TRUE(p.GetString("Text", &s));
    EXPECT_EQ(s, "a\xC3\xA9\xF0\x9F\x8E\xB9");
    for (const char* k : {"Flag", "List", "Float", "Odd"}) {
        EXPECT_EQ(p.GetKind(k), PlatPreferences::Kind::Other) << k;
        EXPECT_FALSE(p.GetInt(k, &i)) << k;
    }
    EXPECT_TRUE(p.GetInt("Typed", &i));
    EXPECT_EQ(i, 5);
    // Close rewrites the file only if something changed. Without this the checks below would just
    // read the hand-written text again.
    p.SetInt("New", 1);
    ASSERT_TRUE(p.Close());
    std::string text = ReadFile(FileOf("D"));
    // Values the store cannot interpret are compared as text, spacing included, because a program
    // that does not know them must still hand them on.
    EXPECT_NE(text.find("\"Flag\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"List\": [1, {\"x\": null}]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Odd\": {\"int\": 5, \"more\": 1}"), std::string::npos) << text;
    // And it parses again.
    PlatPreferences q;
    EXPECT_TRUE(q.Parse(text));
}

TEST_F(PreferencesStoreTest, CorruptFileGivesEmptyStoreAndIsKeptAside)
{
    ::mkdir((m_sRoot + "/config").c_str(), 0700);
    ::mkdir(m_sConfig.c_str(), 0700);
    // The text breaks off after a complete "A". The store must come up empty and not keep the part
    // read before the error.
    const std::string broken = "{ \"A\": {\"int\": 1}, \"B\": ";
    WriteFile(FileOf("D"), broken);
    PlatPreferences p;
    ASSERT_TRUE(p.Open("D"));
    int32_t i = 0;
    EXPECT_FALSE(p.GetInt("A", &i));
    // Reading alone leaves the file as it is.
    ASSERT_TRUE(p.Close());
    EXPECT_EQ(ReadFile(FileOf("D")), broken);
    ASSERT_TRUE(p.Open("D"));
    // The first change is what permits moving the damaged file: Close sets it aside and then
    // writes the new one in its place.
    p.SetInt("A", 2);
    ASSERT_TRUE(p.Close());
    EXPECT_EQ(ReadFile(FileOf("D") + ".corrupt"), broken);
    ASSERT_TRUE(p.Open("D"));
    EXPECT_TRUE(p.GetInt("A", &i));
    EXPECT_EQ(i, 2);
    p.Close();
}

TEST_F(PreferencesStoreTest, EachDamagedFileIsSetAsideUnderANameNothingReplaces)
{
    ::mkdir((m_sRoot + "/config").c_str(), 0700);
    ::mkdir(m_sConfig.c_str(), 0700);
    const std::string file = FileOf("D");
    // The usable names are numbers 0 to copies - 1. The loop below runs once more, with n equal to
    // copies, to meet the case where none is free.
    const int32_t copies = PlatPreferences::kMaxAsideCopies;
    auto aside = [&](int32_t n) { return PlatPreferences::AsideName(file, n); };
    auto broken = [](int32_t n) { return "{ broken by hand, time " + std::to_string(n); };
    EXPECT_EQ(aside(0), file + ".corrupt");
    EXPECT_EQ(aside(1), file + ".corrupt.1");
    // The file broken again and again: each time set aside beside the
    // others, until every name is taken; from then on it stays as it is.
    for (int32_t n = 0; n <= copies; ++n) {
        SCOPED_TRACE(n);
        // The number in the text tells the copies apart, so one overwritten by a later round would
        // be noticed.
        WriteFile(file, broken(n));
        PlatPreferences p;
        ASSERT_TRUE(p.Open("D"));
        EXPECT_EQ(p.GetFileState(), PlatPreferences::FileState::Damaged);
        const bool room = n < copies;
        // With no name left the path is empty, and Synchronize then refuses to write, since
        // writing would destroy the only copy of the damaged text.
        EXPECT_EQ(p.GetAsidePath(), room ? aside(n) : std::string());
        p.SetInt("A", n);
        EXPECT_EQ(p.Synchronize(), room);
        p.Close();
        // With room the file now holds settings and the word is gone; without room the damaged
        // text is still there. One comparison with room covers both.
        EXPECT_EQ(ReadFile(file).find("broken") == std::string::npos, room);
        for (int32_t k = 0; k < copies && k <= n; ++k)
            EXPECT_EQ(ReadFile(aside(k)), broken(k)) << "copy " << k << " as it was set aside";
        EXPECT_FALSE(Exists(aside(copies)));
    }

    // A name taken after the file was opened, by hand or by another
    // program, is not replaced either: the next free one is.
    for (int32_t k = 3; k < copies; ++k)
        ASSERT_EQ(::unlink(aside(k).c_str()), 0);
    // Copies 0 to 2 are still there, so 3 is the lowest free name. The 20 only marks this text as
    // different from the earlier ones.
    WriteFile(file, broken(20));
    PlatPreferences p;
    ASSERT_TRUE(p.Open("D"));
    EXPECT_EQ(p.GetAsidePath(), aside(3));
    // The path reported by Open is only the name free at that time. Taking it now forces the write
    // to look again, and the damaged file goes to number 4.
    WriteFile(aside(3), "someone else's");
    p.SetInt("A", 20);
    EXPECT_TRUE(p.Synchronize());
    EXPECT_EQ(ReadFile(aside(3)), "someone else's");
    EXPECT_EQ(ReadFile(aside(4)), broken(20));
    EXPECT_EQ(ReadFile(aside(0)), broken(0));
    p.Close();
}

TEST_F(PreferencesStoreTest, MalformedDocumentsAreRejected)
{
    PlatPreferences p;
    // These cover, among others, a top level that is no object, a missing colon, a trailing comma,
    // an open string, text after the end, a missing value, an unknown escape and a cut-off
    // literal.
    for (const char* bad : {"", "[]", "{", "{\"a\" 1}", "{\"a\": 1,}", "{\"a\": \"x}", "{} extra",
                            "{\"a\": {\"int\": }}", "{\"a\": \"bad\\q\"}", "{\"a\": nul}"})
        EXPECT_FALSE(p.Parse(bad)) << bad;
    // The 200 brackets are all closed again, so the syntax is right and it is the depth alone that
    // makes Parse refuse.
    std::string deep(200, '[');
    EXPECT_FALSE(p.Parse("{\"a\": " + deep + std::string(200, ']') + "}"));
    EXPECT_TRUE(p.Parse(" { } "));
}

TEST_F(PreferencesStoreTest, FailedWriteKeepsTheOldFile)
{
    {
        PlatPreferences p;
        ASSERT_TRUE(p.Open("D"));
        p.SetInt("A", 1);
        ASSERT_TRUE(p.Close());
    }
    const std::string before = ReadFile(FileOf("D"));
    PlatPreferences p;
    ASSERT_TRUE(p.Open("D"));
    p.SetInt("A", 2);
    // Put a plain file where the folder was: the temporary file cannot be made.
    const std::string moved = m_sRoot + "/moved";
    // Done after Open, so the store has already read the old file and holds a pending change when
    // the write fails. A path through a plain file fails for root too, which removing permissions
    // would not ensure.
    ASSERT_EQ(::rename(m_sConfig.c_str(), moved.c_str()), 0);
    WriteFile(m_sConfig, "not a folder");
    EXPECT_FALSE(p.Synchronize());
    ASSERT_EQ(::unlink(m_sConfig.c_str()), 0);
    ASSERT_EQ(::rename(moved.c_str(), m_sConfig.c_str()), 0);
    // The folder is back under its own name here, so this reads the original file and shows that
    // the failed attempt left it whole.
    EXPECT_EQ(ReadFile(FileOf("D")), before);
    EXPECT_TRUE(p.Synchronize()) << "the change stays pending and is written later";
    p.Close();
}

TEST_F(PreferencesStoreTest, WhatOpeningFoundDecidesWhatAWriteMayDo)
{
    ::mkdir((m_sRoot + "/config").c_str(), 0700);
    ::mkdir(m_sConfig.c_str(), 0700);
    const std::string file = FileOf("D");
    using State = PlatPreferences::FileState;
    struct Case {
        const char* name;
        // Puts the file in place. It is called inside the loop, after the previous case's file and
        // its copy are removed, so the cases do not affect each other.
        std::function<void()> make;
        State state;
        std::string problem;
        // Whether Synchronize may replace what is there. It is false only for the folder, which
        // could not be read and so must not be written over.
        bool written;
    };
    const Case cases[] = {
        {"no file", [] {}, State::Absent, "", true},
        {"a file of ours", [&] { WriteFile(file, "{\"A\": {\"int\": 1}}"); }, State::Read, "", true},
        {"not JSON", [&] { WriteFile(file, "A = 1"); }, State::Damaged, "not valid settings", true},
        {"far too large",
         [&] {
             WriteFile(file, "{}");
             // truncate also lengthens a file, filling it with zero bytes. 17 MB is just past the
             // 16 MB limit, and the problem text shows that the size is the reason given.
             ASSERT_EQ(::truncate(file.c_str(), 17 * 1024 * 1024), 0);
         },
         State::Damaged, "larger than 16 MB", true},
        {"a folder", [&] { ASSERT_EQ(::mkdir(file.c_str(), 0700), 0); }, State::Unreadable, std::strerror(EISDIR),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)std::system(("rm -rf '" + file + "' '" + file + ".corrupt'").c_str());
        c.make();
        PlatPreferences p;
        ASSERT_TRUE(p.Open("D"));
        EXPECT_EQ(p.GetFileState(), c.state);
        EXPECT_EQ(p.GetFileProblem(), c.problem);
        p.SetInt("A", 2);
        EXPECT_EQ(p.Synchronize(), c.written);
        // A copy set aside is expected only for a damaged file that was then replaced; absent,
        // good and unreadable files leave none.
        EXPECT_EQ(Exists(file + ".corrupt"), c.written && c.state == State::Damaged);
        p.Close();
        PlatPreferences q;
        ASSERT_TRUE(q.Open("D"));
        int32_t i = 0;
        // A fresh store looks at what reached the disk. The value is compared only if GetInt
        // succeeded, so in the folder case the whole expression is false, matching written.
        EXPECT_EQ(q.GetInt("A", &i) && i == 2, c.written);
        q.Close();
    }
}

TEST_F(PreferencesStoreTest, ALinkStaysALinkAndItsTargetIsReplaced)
{
    const std::string dotfiles = m_sRoot + "/dotfiles";
    ::mkdir((m_sRoot + "/config").c_str(), 0700);
    ::mkdir(m_sConfig.c_str(), 0700);
    ::mkdir(dotfiles.c_str(), 0700);
    const std::string file = FileOf("D");
    const std::string target = dotfiles + "/prefs.json";
    struct Link {
        std::string path;
        // The text stored in the link. A relative one counts from the link's own folder: from
        // config/nested, "../.." leads to m_sRoot, and from there to dotfiles.
        std::string pointsTo;
    };
    struct Case {
        const char* name;
        std::vector<Link> links;  // made in this order
        const char* old;          // the target's content, null: none yet
    };
    const Case cases[] = {
        {"a relative link", {{file, "../../dotfiles/prefs.json"}}, "{\"A\": {\"int\": 1}}"},
        {"a chain of two", {{m_sConfig + "/mid.json", target}, {file, m_sConfig + "/mid.json"}}, "{}"},
        {"a link to nothing yet", {{file, target}}, nullptr},
        {"a link to a damaged file", {{file, target}}, "{ broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)std::system(("rm -f '" + file + "' '" + m_sConfig + "/mid.json' '" + dotfiles + "'/*").c_str());
        // With null the link dangles, and the store has to create the target through it.
        if (c.old != nullptr)
            WriteFile(target, c.old);
        for (const Link& l : c.links)
            ASSERT_EQ(::symlink(l.pointsTo.c_str(), l.path.c_str()), 0);
        PlatPreferences p;
        ASSERT_TRUE(p.Open("D"));
        p.SetInt("A", 2);
        ASSERT_TRUE(p.Close());
        for (const Link& l : c.links) {
            struct stat st;
            // lstat looks at the link itself; stat would follow it and report the target, hiding a
            // link that had been replaced by a plain file.
            ASSERT_EQ(::lstat(l.path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << l.path << " is still a link";
            char buffer[512] = {};
            // readlink adds no terminating NUL. The zeroed buffer and the one byte held back
            // supply it.
            ASSERT_GT(::readlink(l.path.c_str(), buffer, sizeof buffer - 1), 0);
            EXPECT_EQ(std::string(buffer), l.pointsTo);
        }
        // Read by the target's own path, so a file written in place of the link would not satisfy
        // this.
        EXPECT_NE(ReadFile(target).find("\"A\": {\"int\": 2}"), std::string::npos) << "the target was written";
        if (c.old != nullptr && std::string(c.old) == "{ broken") {
            // The name is built from the resolved target and not from the link, so the copy lands
            // in dotfiles and not in the configuration folder.
            EXPECT_EQ(ReadFile(target + ".corrupt"), c.old) << "set aside beside the file it was";
        }
    }
}

TEST_F(PreferencesStoreTest, ANewFileIsTheUsersAloneAndAnOldOneKeepsItsMode)
{
    PlatPreferences p;
    ASSERT_TRUE(p.Open("D"));
    p.SetInt("A", 1);
    ASSERT_TRUE(p.Synchronize());
    struct stat st;
    ASSERT_EQ(::stat(FileOf("D").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Changed between two writes. A write replaces the file with a newly made one, so the 0640
    // survives only if the store carries the old mode over.
    ASSERT_EQ(::chmod(FileOf("D").c_str(), 0640), 0);
    p.SetInt("A", 2);
    ASSERT_TRUE(p.Close());
    ASSERT_EQ(::stat(FileOf("D").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PreferencesStoreFolder, XdgFolderThenHome)
{
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    // Only the name is worked out here and no store is opened, so the folder need not exist.
    EXPECT_EQ(PlatPreferences::GetConfigFolder(), "/x/conf");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    // XDG paths have to be absolute; a relative one counts as not set, and the folder falls back
    // to .config under HOME.
    EXPECT_EQ(PlatPreferences::GetConfigFolder(), "/home/someone/.config");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PlatPreferences::GetConfigFolder(), "/home/someone/.config");
}

}  // namespace
