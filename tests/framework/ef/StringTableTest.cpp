// The keyword string table: its syntax, the lines of a key, look-ups and
// locales, files that end in a lone CR or are read from a position, and the
// singleton's lifetime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/ef/CEfStringTable.h"
#include "framework/ef/CX8830StringTable.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcResourceFile.h"

namespace {

// The table as text: "key=a|b;key2=c" in key order, for compact expectations.
std::string Dump(CEfStringTable& t, const std::vector<std::string>& keys)
{
    std::string out;
    for (const std::string& k : keys) {
        if (!out.empty())
            out += ";";
        out += k + "=";
        // A key that is missing and a key without strings both print as "key=", so the cases check
        // the number of keys as well. The index stays below GetNumStrings, which keeps a null
        // result out of std::string.
        for (int32_t i = 0; i < t.GetNumStrings(k.c_str()); ++i)
            out += (i ? "|" : "") + std::string(t.GetString(k.c_str(), i));
    }
    return out;
}

bool Load(CEfStringTable& t, const std::string& text)
{
    // The length is passed along, so the parser has to stop there and not at a terminator.
    return t.LoadFromBuffer(text.data(), text.size());
}

}  // namespace

// Each case loads one text and compares the result, the strings and the number of keys. In "mixed
// ends", the "\r\r\n" after z is a lone CR that ends the line and then a CR LF that makes a blank
// one, which is skipped. The literal with 0xFF inside a line is split in two because a hex escape
// would otherwise take in the "cd" after it.
TEST(StringTableTest, Syntax)
{
    struct Case {
        const char* name;
        std::string text;
        // A failed load doesn't empty the table: "*A\nx\n*\ny\n" gives false, yet x stays under A.
        // That is why the strings are compared in both outcomes.
        bool ok;
        std::vector<std::string> keys;
        const char* table;
        // Counts keys that have at least one string: "*A\n*B\nx\n" names two keys but gives 1.
        int32_t numKeys;
    };
    // clang-format off
    const Case cases[] = {
        {"worked case", "*Osc1Wave\nSaw\nPulse\n", true, {"Osc1Wave"}, "Osc1Wave=Saw|Pulse", 1},
        {"CR LF", "*Osc1Wave\r\nSaw\r\nPulse\r\n", true, {"Osc1Wave"}, "Osc1Wave=Saw|Pulse", 1},
        {"lone CR", "*Osc1Wave\rSaw\rPulse\r", true, {"Osc1Wave"}, "Osc1Wave=Saw|Pulse", 1},
        {"no final line end", "*Osc1Wave\nSaw\nPulse", true, {"Osc1Wave"}, "Osc1Wave=Saw|Pulse", 1},
        {"mixed ends", "*A\r\nx\ry\nz\r\r\n*B\rw", true, {"A", "B"}, "A=x|y|z;B=w", 2},
        {"comments and blanks", "; head\n*K\n  ; indented comment\n\n a\n\t\n;x\nb ; not a comment\n", true, {"K"},
         "K=a|b ; not a comment", 1},
        {"data trimmed on the left only", "*K\n  Saw  \n", true, {"K"}, "K=Saw  ", 1},
        {"keyword not trimmed", "*Key \n1\n* Key\n2\n*Key\n3\n", true, {"Key ", " Key", "Key"}, "Key =1; Key=2;Key=3",
         3},
        {"repeated keyword appends", "*A\n1\n*B\n2\n*A\n3\n", true, {"A", "B"}, "A=1|3;B=2", 2},
        {"keyword without data", "*A\n*B\nx\n", true, {"A", "B"}, "A=;B=x", 1},
        {"0xFF ends the text", std::string("*A\nx\n\xFFy\n*B\nz\n"), true, {"A", "B"}, "A=x;B=", 1},
        {"0xFF inside a line", std::string("*A\nab\xFF" "cd\n"), true, {"A"}, "A=ab", 1},
        {"star inside data", "*A\nx*y\n", true, {"A"}, "A=x*y", 1},
        {"empty file", "", false, {}, "", 0},
        {"only blanks and comments", "\n  \n; c\r\n", false, {}, "", 0},
        {"data first", "Saw\n*Osc1Wave\nPulse\n", false, {"Osc1Wave"}, "Osc1Wave=", 0},
        {"indented data first", "  ; c\n  Saw\n*K\n", false, {"K"}, "K=", 0},
        {"empty first keyword", "*\nSaw\n", false, {}, "", 0},
        {"empty later keyword keeps what was read", "*A\nx\n*\ny\n", false, {"A"}, "A=x", 1},
        {"lone star at the end", "*A\nx\n*", false, {"A"}, "A=x", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        CEfStringTable t;
        EXPECT_EQ(c.ok, Load(t, c.text)) << c.name;
        EXPECT_EQ(c.table, Dump(t, c.keys)) << c.name;
        EXPECT_EQ(c.numKeys, t.GetNumKeys()) << c.name;
    }
}

// A line holds up to 255 characters. With 260, the first 255 form one string, the 256th, "b", is
// lost, and the remaining "cdef" is parsed as if it began a new line. It therefore follows the
// usual rules: blanks vanish and a leading star starts a keyword.
TEST(StringTableTest, LinesOf255Characters)
{
    const std::string t255(255, 'a');
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"254", std::string(254, 'a'), {std::string(254, 'a')}},
        {"255", t255, {t255}},
        // The 256th character is read and dropped.
        {"256", t255 + "b", {t255}},
        // ... and what follows it is a line of its own.
        {"260", t255 + "bcdef", {t255, "cdef"}},
        {"rest is blank", t255 + "b   ", {t255}},
        {"rest is a keyword", t255 + "b*K2", {t255}},
    };
    for (const Case& c : cases) {
        CEfStringTable t;
        ASSERT_TRUE(Load(t, "*K\n" + c.line + "\nlast\n")) << c.name;
        std::vector<std::string> got;
        for (int32_t i = 0; i < t.GetNumStrings("K"); ++i)
            got.emplace_back(t.GetString("K", i));
        std::vector<std::string> expected = c.expected;
        // In that case "last" falls under the new keyword K2 and so is missing from K.
        if (std::string(c.name) != "rest is a keyword")
            expected.emplace_back("last");
        EXPECT_EQ(expected, got) << c.name;
    }
    // The rest of an over-long line that starts with "*" becomes a keyword.
    CEfStringTable t;
    ASSERT_TRUE(Load(t, "*K\n" + t255 + "b*K2\nlast\n"));
    EXPECT_EQ(1, t.GetNumStrings("K2"));
    EXPECT_STREQ("last", t.GetString("K2", 0));

    // Keywords have the same limit.
    CEfStringTable k;
    // The star isn't part of the 255: the key is the full run of 255 letters, the "x" after it is
    // dropped, and "v" becomes its string.
    ASSERT_TRUE(Load(k, "*" + t255 + "x\nv\n"));
    EXPECT_EQ(1, k.GetNumStrings(t255.c_str()));
}

TEST(StringTableTest, LookUpsAndLocales)
{
    CEfStringTable t;
    ASSERT_TRUE(Load(t, "*Osc1Wave\nSaw\nPulse\n"));
    EXPECT_STREQ("Pulse", t.GetString("Osc1Wave", 1));
    EXPECT_EQ(nullptr, t.GetString("Osc1Wave", 2));
    EXPECT_EQ(nullptr, t.GetString("Osc1Wave", -1));
    EXPECT_EQ(nullptr, t.GetString("Missing", 0));
    EXPECT_EQ(nullptr, t.GetString(nullptr, 0));
    EXPECT_EQ(0, t.GetNumStrings("Missing"));
    EXPECT_EQ(0, t.GetNumStrings(nullptr));

    // Returned texts stay valid while the table grows.
    const char* saw = t.GetString("Osc1Wave", 0);
    // AddString returns 0 on success. A thousand additions make the key's list grow many times,
    // which would expose a table that moves its texts.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(0, t.AddString("Osc1Wave", "x"));
    EXPECT_STREQ("Saw", saw);

    t.SetLocale(2);
    EXPECT_EQ(0, t.GetLocale());
    t.SetLocale(1);
    EXPECT_EQ(1, t.GetLocale());
    // Locale 1 has a table of its own, which starts empty; the strings of locale 0 are hidden, not
    // lost.
    EXPECT_EQ(0, t.GetNumKeys());
    EXPECT_EQ(nullptr, t.GetString("Osc1Wave", 0));
    t.AddString("Other", "o");
    // An unknown locale selects 0 and doesn't leave the current one in place: the table was at 1
    // before this call. The text added under "Other" stays behind in locale 1.
    t.SetLocale(-1);
    EXPECT_EQ(0, t.GetLocale());
    EXPECT_EQ(1, t.GetNumKeys());
    EXPECT_EQ(0, t.GetNumStrings("Other"));
    t.SetLocale(7);
    EXPECT_EQ(0, t.GetLocale());
    t.DebugViewAllItems();
}

// A key's strings may come apart, and the same key again after a change of
// locale goes into that locale's table.
TEST(StringTableTest, AKeyGivenAgainLaterAndInTheOtherLocale)
{
    CEfStringTable t;
    ASSERT_TRUE(Load(t, "*A\na1\n*B\nb1\n*A\na2\n"));
    ASSERT_EQ(2, t.GetNumStrings("A"));
    EXPECT_STREQ("a1", t.GetString("A", 0));
    EXPECT_STREQ("a2", t.GetString("A", 1));
    EXPECT_EQ(1, t.GetNumStrings("B"));
    t.SetLocale(1);
    t.AddString("A", "other");
    EXPECT_EQ(1, t.GetNumStrings("A"));
    EXPECT_STREQ("other", t.GetString("A", 0));
    t.SetLocale(0);
    t.AddString("A", "a3");
    EXPECT_EQ(3, t.GetNumStrings("A"));
    // The third string follows a1 and a2, so the visit to locale 1 left the list of locale 0 as it
    // was.
    EXPECT_STREQ("a3", t.GetString("A", 2));
}

namespace {

// Gives a test its own temporary folder and makes it the resource folder. That setting is global,
// so TearDown has to reset it, or later tests would look in a folder that no longer exists.
class StringTableFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to be a writable array, because mkdtemp replaces the X characters in place with
        // the name it chose.
        char tmpl[] = "/tmp/tl2-strtab-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        m_sDir = tmpl;
        HfcSetResourceFolder(m_sDir.c_str());
    }
    void TearDown() override
    {
        HfcSetResourceFolder(nullptr);
        const std::string cmd = "rm -rf '" + m_sDir + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the CR and LF bytes as given, which these tests depend on. The stream
        // closes when the function returns, so the text is in the file before it is loaded, and an
        // existing file is replaced.
        std::ofstream out(m_sDir + "/" + name, std::ios::binary);
        out << text;
    }
    std::string m_sDir;
};

}  // namespace

TEST_F(StringTableFileTest, FileEndingInLoneCrLoads)
{
    // Putting back the byte after a final CR must not re-read the CR forever.
    Write("cr.txt", "*Osc1Wave\rSaw\rPulse\r");
    CHfcFile f;
    ASSERT_TRUE(f.Open((m_sDir + "/cr.txt").c_str(), CHfcFile::kModeRead));
    CEfStringTable t;
    EXPECT_TRUE(t.LoadFromFile(&f));
    EXPECT_EQ(2, t.GetNumStrings("Osc1Wave"));
    EXPECT_STREQ("Pulse", t.GetString("Osc1Wave", 1));
    f.Close();
    EXPECT_FALSE(t.LoadFromFile(&f));  // closed
    EXPECT_FALSE(t.LoadFromFile(nullptr));
}

TEST_F(StringTableFileTest, LoadsFromTheFilePosition)
{
    Write("p.txt", "*Skipped\nx\n*K\ny\n");
    CHfcFile f;
    ASSERT_TRUE(f.Open((m_sDir + "/p.txt").c_str(), CHfcFile::kModeRead));
    // "*Skipped\n" is 9 bytes and "x\n" is 2, so position 11 is the star of "*K". Loading must go
    // on from there without rewinding.
    ASSERT_TRUE(f.SetPos(11, CHfcFile::kPosStart));
    CEfStringTable t;
    EXPECT_TRUE(t.LoadFromFile(&f));
    EXPECT_EQ(1, t.GetNumKeys());
    EXPECT_STREQ("y", t.GetString("K", 0));
    f.Close();
}

TEST_F(StringTableFileTest, SingletonLifecycle)
{
    using Singleton = CEfStringTableSingleton<CX8830StringTable>;
    // The instance and its count are static and shared by the whole program, so this test relies
    // on starting with none and must release what it creates.
    ASSERT_EQ(nullptr, GetStringTable());

    // No resource: no instance, no count.
    EXPECT_EQ(nullptr, Singleton::CreateInstance());
    EXPECT_EQ(nullptr, GetStringTable());
    EXPECT_EQ(0, CEfStringTable::sm_iRefCount);

    // A resource that fails to load: the same.
    Write(CX8830StringTable::kResourceName, "Saw\n");
    EXPECT_EQ(nullptr, Singleton::CreateInstance());
    EXPECT_EQ(0, CEfStringTable::sm_iRefCount);

    Write(CX8830StringTable::kResourceName, "*Osc1Wave\r\nSaw\r\nPulse\r\n");
    CX8830StringTable* first = Singleton::CreateInstance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, GetStringTable());
    EXPECT_EQ(1, CEfStringTable::sm_iRefCount);
    // A second request returns the same object and raises the count, so it needs a release of its
    // own.
    EXPECT_EQ(first, Singleton::CreateInstance());
    EXPECT_EQ(2, CEfStringTable::sm_iRefCount);
    EXPECT_STREQ("Saw", GetStringTable()->GetString("Osc1Wave", 0));
    Singleton::DestroyInstance();
    // One of two holders has let go, so the instance must still be there; the next release takes
    // the count to 0 and removes it.
    EXPECT_EQ(first, GetStringTable());
    Singleton::DestroyInstance();
    EXPECT_EQ(nullptr, GetStringTable());
    EXPECT_EQ(0, CEfStringTable::sm_iRefCount);
    // A surplus release leaves the count at 0. If it fell to -1, the next CreateInstance would
    // start from a wrong count.
    Singleton::DestroyInstance();  // nothing left to release
    EXPECT_EQ(0, CEfStringTable::sm_iRefCount);
}
