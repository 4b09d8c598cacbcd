// The preferences store of the framework: defaults when closed, absent or of
// another kind, bounded string buffers, values kept across close and open,
// and null arguments.
#include "framework/hfc/CHfcPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs the preferences store against real files, but in a temporary directory that SetUp creates
// and names in XDG_CONFIG_HOME before a test body constructs its first store. Tests write values
// through one store and read them back with a fallback, so a result equal to the fallback means
// the value was absent or of an unfit kind. Persistence is checked by destroying one store and
// opening a second on the same domain name. TearDown deletes the directory, so no value passes
// from one test to the next.
class CHfcPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array is needed because mkdtemp replaces the X's in place with the name it
        // made.
        char tmpl[] = "/tmp/tl2hfcprefsXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        ::setenv("XDG_CONFIG_HOME", m_sRoot.c_str(), 1);
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_sRoot + "'";
        (void)std::system(cmd.c_str());
    }
    std::string m_sRoot;
};

TEST_F(CHfcPreferencesTest, DefaultsWhenClosedAbsentOrOfAnotherKind)
{
    CHfcPreferences p;
    char buf[16];
    EXPECT_EQ(p.ReadInteger("A", 42), 42);
    p.ReadString("A", buf, sizeof buf, "dflt");
    EXPECT_STREQ(buf, "dflt");
    p.WriteInteger("A", 1);  // closed: nothing
    ASSERT_TRUE(p.Open("Domain"));
    // The fallback 42, not 1, shows that the write made while closed was dropped and not held back
    // until Open.
    EXPECT_EQ(p.ReadInteger("A", 42), 42);
    p.WriteString("S", "text");
    p.WriteInteger("I", 7);
    p.WriteLong("L", 1LL << 40);
    EXPECT_EQ(p.ReadInteger("S", -5), -5) << "an integer read from a string gives the default";
    // The low 32 bits of 1 << 40 are all zero, so a plain truncation would return 0 instead of the
    // fallback.
    EXPECT_EQ(p.ReadInteger("L", -5), -5) << "a long beyond 32 bits gives the default";
    EXPECT_EQ(p.ReadLong("L", 0), 1LL << 40);
    // Widening works: a stored integer is readable as a long, while the next read shows that it is
    // not turned into text.
    EXPECT_EQ(p.ReadLong("I", 0), 7);
    p.ReadString("I", buf, sizeof buf, "none");
    EXPECT_STREQ(buf, "none");
    EXPECT_FALSE(p.GetKey("I", buf, sizeof buf));
    EXPECT_TRUE(p.GetKey("S", buf, sizeof buf));
    EXPECT_STREQ(buf, "text");
    p.Close();
    EXPECT_FALSE(p.GetKey("S", buf, sizeof buf));
    EXPECT_FALSE(p.SetKey("S", "x"));
}

TEST_F(CHfcPreferencesTest, StringBuffersAreBounded)
{
    CHfcPreferences p;
    char buf[4];
    // Filling the buffer first means the terminator found later must come from ReadString.
    std::memset(buf, 'x', sizeof buf);
    p.ReadString("K", buf, 4, "Hello");
    // Four bytes hold three characters and the terminator; the fallback text is cut just like a
    // stored one.
    EXPECT_STREQ(buf, "Hel");
    ASSERT_TRUE(p.Open("Domain"));
    p.WriteString("K", "Tolvane");
    p.ReadString("K", buf, 4, "");
    EXPECT_STREQ(buf, "Tol");
    // A cut never leaves half a character: "a" + e-acute + "b".
    p.WriteString("U", "a\xC3\xA9"
                       "b");
    // Two bytes fit before the terminator, but after "a" only the first of the two bytes of
    // e-acute would, so the cut falls back to "a".
    char two[3];
    p.ReadString("U", two, 3, "");
    EXPECT_STREQ(two, "a");
    p.ReadString("K", buf, 1, "");
    EXPECT_STREQ(buf, "");
    p.ReadString("K", nullptr, 4, "");  // nothing written, no crash
    char untouched = 'z';
    // With size 0 there is no room even for the terminator, so the byte must stay as it was.
    p.ReadString("K", &untouched, 0, "");
    EXPECT_EQ(untouched, 'z');
    p.ReadString("Missing", buf, 4, nullptr);
    EXPECT_STREQ(buf, "");
}

TEST_F(CHfcPreferencesTest, ValuesPersistAcrossCloseAndOpen)
{
    {
        CHfcPreferences p;
        ASSERT_TRUE(p.Open("VELNAR Tolvane 2 Sound Editor"));
        p.WriteInteger("MainWindowX", -20);
        p.WriteString("MidiInDevice", "Tolvane 2 - MIDI 1");
        EXPECT_TRUE(p.SetKey("Other", "v"));
        // The destructor closes and so writes.
    }
    CHfcPreferences p;
    ASSERT_TRUE(p.Open("VELNAR Tolvane 2 Sound Editor"));
    EXPECT_EQ(p.ReadInteger("MainWindowX", 100), -20);
    char buf[256];
    p.ReadString("MidiInDevice", buf, sizeof buf, "");
    EXPECT_STREQ(buf, "Tolvane 2 - MIDI 1");
    EXPECT_TRUE(p.GetKey("Other", buf, sizeof buf));
    EXPECT_STREQ(buf, "v");
    // The domain name is used unchanged, spaces included, as the file name under XDG_CONFIG_HOME.
    EXPECT_EQ(::access((m_sRoot + "/VELNAR Tolvane 2 Sound Editor.json").c_str(), R_OK), 0);
}

TEST_F(CHfcPreferencesTest, NullArgumentsAreHarmless)
{
    CHfcPreferences p;
    EXPECT_FALSE(p.Open(nullptr));
    ASSERT_TRUE(p.Open("Domain"));
    p.WriteInteger(nullptr, 1);
    p.WriteString("S", nullptr);
    char buf[8];
    p.ReadString("S", buf, sizeof buf, "d");
    // A null value is stored as an empty string; had the write been ignored, the fallback "d"
    // would come back.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(p.ReadInteger(nullptr, 3), 3);
    // SetKey refuses the null value that WriteString accepts.
    EXPECT_FALSE(p.SetKey("S", nullptr));
}

}  // namespace
