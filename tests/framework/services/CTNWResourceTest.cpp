// The localised strings: look-ups of the first exactly matching entry,
// bytes that are not UTF-8, missing or malformed documents, bounded loads,
// the default folder, and a text for every key the code uses.
#include "framework/services/CTNWResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/NoFileOverride.h"

namespace {

// Runs CTNWResource on real files. The fixture gives each of its tests a fresh temporary folder;
// Write puts documents there, and a CTNWResource built on that folder has read its strings, or
// recorded why it could not, by the time its constructor returns, so the document has to be
// written first. The damaged-document test also needs TL2_TEST_SOURCE_DIR. The last test uses no
// fixture: it gathers keys from the source tree and looks each one up in the folder
// TL2_RESOURCE_DIR names, so it fails when either variable is unset.
class CTNWResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/tl2resXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed; m_sDir is then empty and rm -f ignores the empty
        // name. The file left with mode 0 by one test goes too, since removal needs rights on the
        // folder, not on the file.
        std::string cmd = "rm -rf '" + m_sDir + "'";
        (void)std::system(cmd.c_str());
    }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the caller builds a resource. Binary mode keeps them exactly as given. A name
        // with a subfolder needs that folder made beforehand.
        std::ofstream(m_sDir + "/" + name, std::ios::binary) << text;
    }
    std::string m_sDir;
};

TEST_F(CTNWResourceTest, LooksUpTheFirstExactlyMatchingChild)
{
    Write("LocalizableStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<Strings>\n"
                                    "  <ButtonOk Text=\"OK\"/>\n"
                                    "  <Twice Text=\"first\"/>\n"
                                    "  <Twice Text=\"second\"/>\n"
                                    "  <NoText Other=\"x\"/>\n"
                                    "  <Quoted Text=\"&quot;a &amp; b&quot; \"/>\n"
                                    "  <Accent Text=\"caf\xC3\xA9\"/>\n"
                                    "</Strings>\n");
    CTNWResource r(m_sDir);
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_EQ(r.GetLocalizedString("ButtonOk"), juce::String("OK"));
    EXPECT_EQ(r.GetLocalizedString("Twice"), juce::String("first"));
    // An entry without a Text attribute reads the same as no entry at all: both give an empty
    // string.
    EXPECT_TRUE(r.GetLocalizedString("NoText").isEmpty());
    EXPECT_TRUE(r.GetLocalizedString("buttonok").isEmpty()) << "keys are compared exactly";
    EXPECT_TRUE(r.GetLocalizedString("Missing").isEmpty()) << "never the key itself";
    EXPECT_TRUE(r.GetLocalizedString("").isEmpty());
    // Entities are decoded, and the blank before the closing quote is part of the text and must
    // not be trimmed.
    EXPECT_EQ(r.GetLocalizedString("Quoted"), juce::String("\"a & b\" "));
    EXPECT_EQ(r.GetLocalizedString("Accent").toStdString(), "caf\xC3\xA9");
}

// A file edited in another encoding: what does not decode shows as U+FFFD,
// the rest of the text and the other entries stay.
TEST_F(CTNWResourceTest, BytesThatAreNotUtf8ShowAsReplacementCharacters)
{
    // E9 and E8 each open a three-byte UTF-8 sequence, but a blank and an "m" follow, so each
    // becomes one U+FFFD and the next character survives. F0 9F starts a four-byte sequence that
    // the quote cuts off: both bytes together give a single U+FFFD. The stray F0 after the root
    // element must not stop the load.
    Write("LocalizableStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<Strings>\n"
                                    "  <Latin Text=\"caf\xE9 cr\xE8me\"/>\n"
                                    "  <Cut Text=\"x\xF0\x9F\"/>\n"
                                    "  <Plain Text=\"OK\"/>\n"
                                    "</Strings>\n\xF0");
    CTNWResource r(m_sDir);
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_EQ(r.GetLocalizedString("Latin").toStdString(), "caf\xEF\xBF\xBD cr\xEF\xBF\xBDme");
    EXPECT_EQ(r.GetLocalizedString("Cut").toStdString(), "x\xEF\xBF\xBD");
    EXPECT_EQ(r.GetLocalizedString("Plain"), juce::String("OK"));
}

// Each says why, for a start that cannot go on without its texts; the
// damaged interface file that made JUCE's parser loop ends here too.
TEST_F(CTNWResourceTest, MissingOrMalformedDocumentGivesEmptyTextsAndSaysWhy)
{
    {
        // Nothing has been written yet, so this covers the missing file; the scope ends this
        // object before the damaged documents are tried.
        CTNWResource r(m_sDir);
        EXPECT_FALSE(r.IsLoaded());
        EXPECT_TRUE(r.GetLocalizedString("ButtonOk").isEmpty());
        EXPECT_EQ(r.GetLoadError(), "The resource \"LocalizableStrings.xml\" is missing (in " + m_sDir + ").");
    }
    const char* tests = std::getenv("TL2_TEST_SOURCE_DIR");
    ASSERT_NE(tests, nullptr);
    std::stringstream hang;
    hang << std::ifstream(std::string(tests) + "/fuzz/corpus/InterfaceFile/interface-file-hang.xml").rdbuf();
    struct Case {
        const char* what;
        std::string document;
        const char* reason;
    };
    const Case cases[] = {
        {"no XML", "ButtonOk = OK; this is no XML document",
         "The resource \"LocalizableStrings.xml\" is damaged (line 1, column 1: text before the root element)."},
        {"empty", "", "The resource \"LocalizableStrings.xml\" is damaged (line 1, column 1: no root element)."},
        {"cut short", "<Strings>\n  <ButtonOk Text=\"OK\"/>\n",
         "The resource \"LocalizableStrings.xml\" is damaged (line 3, column 1: the element <Strings> is not closed)."},
        {"the damaged interface file", hang.str(),
         "The resource \"LocalizableStrings.xml\" is damaged (line 4, column 17: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the stream truncates the file, so each case replaces the document of the one
        // before.
        Write("LocalizableStrings.xml", c.document);
        CTNWResource r(m_sDir);
        EXPECT_FALSE(r.IsLoaded());
        EXPECT_TRUE(r.GetLocalizedString("ButtonOk").isEmpty());
        // rfind with position 0 can only match at the very start, which makes this a "starts with"
        // test; on failure the full message is printed.
        EXPECT_EQ(r.GetLoadError().rfind(c.reason, 0), 0u) << r.GetLoadError();
    }
    // There and whole, but not to be opened: what the system said, never
    // that it is damaged.
    Write("LocalizableStrings.xml", "<Strings><ButtonOk Text=\"OK\"/></Strings>");
    // The mode is taken away only after the whole document is written, so the permission is the
    // one thing wrong with it.
    ASSERT_EQ(::chmod((m_sDir + "/LocalizableStrings.xml").c_str(), 0), 0);
    // Mode 0 does not keep root from reading a file, so this has to exist before the resource is
    // built.
    const CNoFileOverride asAUser;
    const CTNWResource r(m_sDir);
    EXPECT_FALSE(r.IsLoaded());
    EXPECT_EQ(r.GetLoadError(),
              "The resource \"LocalizableStrings.xml\" can not be read (in " + m_sDir + "): Permission denied.");
}

TEST_F(CTNWResourceTest, LoadReportsSizeAndReadsBounded)
{
    Write("data.bin", "0123456789");
    CTNWResource r(m_sDir);
    int32_t total = 0;
    // With no buffer and room for 0 bytes the call only asks for the size: nothing is copied, yet
    // total becomes 10.
    EXPECT_EQ(r.Load("data", "bin", nullptr, 0, &total), 0);
    EXPECT_EQ(total, 10);
    char buf[4] = {};
    // The return value is what was copied, 4, while total still reports the whole 10 bytes, so a
    // caller can tell that the data was cut.
    EXPECT_EQ(r.Load("data", "bin", buf, 4, &total), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    char all[32] = {};
    EXPECT_EQ(r.Load("data", "bin", all, sizeof all, nullptr), 10);

    // Reset first, so that the -1 below must come from this call.
    total = 0;
    EXPECT_EQ(r.Load("nothing", "bin", all, sizeof all, &total), 0);
    EXPECT_EQ(total, -1);
    // Names never reach outside the resource folder.
    ::mkdir((m_sDir + "/sub").c_str(), 0700);
    // This file really exists, so the refusal of "sub/inner" below is due to the name and not to a
    // missing file.
    Write("sub/inner.bin", "x");
    for (const char* bad : {"sub/inner", "../data", "..", "."}) {
        total = 0;
        EXPECT_EQ(r.Load(bad, "bin", all, sizeof all, &total), 0) << bad;
        EXPECT_EQ(total, -1) << bad;
    }
    // The extension is checked as well as the name.
    EXPECT_EQ(r.Load("data", "bin/../x", all, sizeof all, &total), 0);
    EXPECT_EQ(r.Load("sub", "", all, sizeof all, &total), 0) << "a folder is not a resource";
    EXPECT_EQ(total, -1);
}

TEST_F(CTNWResourceTest, DefaultFolderFollowsTheEnvironment)
{
    const char* old = std::getenv("TL2_RESOURCE_DIR");
    // Copied because setenv may invalidate the string getenv returned; afterwards the old pointer
    // is only compared with null.
    std::string saved = old != nullptr ? old : "";
    ::setenv("TL2_RESOURCE_DIR", m_sDir.c_str(), 1);
    EXPECT_EQ(CTNWResource::GetDefaultResourceFolder(), m_sDir);
    // The variable is put back, or removed if it was not set, because the key test later in this
    // process reads it.
    if (old != nullptr)
        ::setenv("TL2_RESOURCE_DIR", saved.c_str(), 1);
    else
        ::unsetenv("TL2_RESOURCE_DIR");
}

// Every key the code looks up by a literal, and every key it composes from
// a prefix, has a non-empty English text in the shipped resource.
void CollectSources(const std::string& dir, std::vector<std::string>* files)
{
    // A folder that cannot be opened simply adds no files; the caller checks that the whole list
    // is not empty.
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // Following these two entries would recurse without end.
        if (name == "." || name == "..")
            continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            continue;
        // The length test comes first because compare throws when size() - 4 wraps round on a
        // shorter path.
        if (S_ISDIR(st.st_mode))
            CollectSources(path, files);
        else if (path.size() > 4 &&
                 (path.compare(path.size() - 4, 4, ".cpp") == 0 || path.compare(path.size() - 2, 2, ".h") == 0))
            files->push_back(path);
    }
    ::closedir(d);
}

TEST(LocalizableStrings, EveryKeyUsedInCodeHasAText)
{
    const char* src = std::getenv("TL2_TEST_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    // The source variable names the tests folder, so the code to scan lies one level up.
    const std::string root = std::string(src) + "/..";
    std::vector<std::string> files;
    for (const char* top : {"framework", "data", "controls", "shell", "pages"})
        CollectSources(root + "/" + top, &files);
    ASSERT_FALSE(files.empty());

    std::set<std::string> keys;
    // Only a literal directly after the parenthesis is seen, though a line break may stand between
    // them: GetLocalizedString("ButtonOk") yields ButtonOk. A key held in a variable or built from
    // parts is not found and has to be listed by hand below.
    const std::regex call(R"(GetLocalizedString\s*\(\s*"([A-Za-z0-9_]+)\")");
    const std::regex local(R"(Localized\s*\(\s*"([A-Za-z0-9_]+)\")");
    for (const std::string& f : files) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (const std::regex* rx : {&call, &local}) {
            // The iterators point into text, which therefore must outlive this loop; a
            // default-constructed one marks the end.
            for (std::sregex_iterator it(text.begin(), text.end(), *rx), end; it != end; ++it)
                keys.insert((*it)[1].str());
        }
    }
    // Keys composed from a prefix and an operation key.
    for (const char* k :
         {"MenuItemReceiveAllPrograms", "MenuItemWriteAllPrograms", "MenuItemReceiveProgram", "MenuItemTransmitProgram",
          "MenuItemReceiveGlobal", "MenuItemWriteGlobal", "MenuItemReceiveCurrent", "MenuItemTransmitCurrent",
          "MenuItemReceiveAllItems", "MenuItemTransmitAllItems", "MenuItemPrevItem", "MenuItemNextItem",
          "MenuItemPrevProgram", "MenuItemNextProgram"})
        keys.insert(k);
    // These are not added by hand, so they prove that the scan works. Were a pattern to stop
    // matching, the final loop would otherwise pass with hardly any keys to check.
    for (const char* k : {"ButtonOk", "ButtonCancel", "ButtonYes", "ButtonNo", "TitleSaveChanges",
                          "ConfirmSaveChangesBefore", "ConfirmSaveChangesAfter"})
        EXPECT_EQ(keys.count(k), 1u) << k << " is no longer found in the code";

    const char* res = std::getenv("TL2_RESOURCE_DIR");
    ASSERT_NE(res, nullptr);
    // Braces are needed: with parentheses this line would declare a function taking a string named
    // res.
    CTNWResource r{std::string(res)};
    ASSERT_TRUE(r.IsLoaded()) << "LocalizableStrings.xml missing or malformed in " << res;
    // EXPECT rather than ASSERT, so one run names every key without a text.
    for (const std::string& k : keys)
        EXPECT_FALSE(r.GetLocalizedString(juce::String(k)).isEmpty()) << "no text for key " << k;
}

}  // namespace
