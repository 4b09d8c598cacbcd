// The desktop integration: the desktop entry's keys, the file types (they
// parse, name every extension of our own file kinds, and their magic is
// what our saves write first), the icon, and the per-user install of all
// three: the editor's path quoted in Exec, nothing rewritten when nothing
// changed, the caches caught up once their tools exist.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

#include "data/files/VxNativeFile.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "shell/CFileManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestProcess.h"

namespace {

const char kEntryFile[] = "velnar-tolvane2-editor.desktop.in";
const char kMimeFile[] = "velnar-tolvane2.xml";
const char kIconName[] = "velnar-tolvane2-editor";
const char kMimeNamespace[] = "http://www.freedesktop.org/standards/shared-mime-info";

// TL2_TEST_SOURCE_DIR is the tests folder, so tools/desktop is reached through its parent. Without
// the variable the path becomes "./../tools/desktop", which depends on the working directory of
// the test run.
std::string DesktopFolder()
{
    const char* tests = std::getenv("TL2_TEST_SOURCE_DIR");
    return std::string(tests != nullptr ? tests : ".") + "/../tools/desktop";
}

std::string ReadText(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Empty parts are kept and the result has at least one part: "a;b;" gives "a", "b" and "", while
// an empty text gives one empty part. ParseEntry and ListValue rely on that empty last part to
// tell that the last item was ended.
std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The keys of a desktop entry's one group; false with a reason when a line
// is not a group header, comment, blank or Key=Value, or a key repeats.
bool ParseEntry(const std::string& text, std::map<std::string, std::string>* keys, std::string* why)
{
    std::vector<std::string> lines = Split(text, '\n');
    // "A=1\n" splits into "A=1" and "", so a non-empty last part means the final line end is
    // absent. An empty text passes here and is turned down at the end for having no group.
    if (lines.empty() || !lines.back().empty()) {
        *why = "the last line has no line end";
        return false;
    }
    lines.pop_back();
    bool inGroup = false;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // A second header is refused even when it repeats the same name, so one map can hold
            // all keys without mixing groups.
            if (inGroup || line != "[Desktop Entry]") {
                *why = "unexpected group " + line;
                return false;
            }
            inGroup = true;
            continue;
        }
        // Only the first "=" splits the line, so a value may contain more of them. Without any
        // "=", substr takes the whole line as key and the test below rejects it. "Name =x" and
        // "Name[de]=x" fail too, as blanks and brackets are not in the allowed set.
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        if (!inGroup || eq == std::string::npos || key.empty() ||
            key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-") !=
                std::string::npos) {
            *why = "not a key line: " + line;
            return false;
        }
        // emplace keeps the first value and reports false for a repeated key, which is how
        // duplicates are found.
        if (!keys->emplace(key, line.substr(eq + 1)).second) {
            *why = "key twice: " + key;
            return false;
        }
    }
    if (!inGroup)
        *why = "no [Desktop Entry] group";
    return inGroup;
}

// A list value: items each ended by ";".
std::vector<std::string> ListValue(const std::string& value)
{
    // The check does not stop the caller: for "a;b" it records a failure and the unended "b" is
    // then dropped. An empty value gives an empty list without a failure.
    std::vector<std::string> items = Split(value, ';');
    EXPECT_TRUE(!items.empty() && items.back().empty()) << "a list ends with ';': " << value;
    if (!items.empty())
        items.pop_back();
    return items;
}

// A string value with its escapes undone.
std::string StringValue(const std::string& value)
{
    std::string s;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            s += value[i];
            continue;
        }
        const char c = value[++i];
        // Any other escaped character stands for itself, so "\\" becomes one backslash and "\;" a
        // semicolon.
        s += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return s;
}

// The arguments of an Exec value: the string's escapes undone, then its
// quoting, then "%%".
std::vector<std::string> ExecArguments(const std::string& value)
{
    // The layers have to come off in this order. A dollar sign in a quoted argument stands in the
    // file as \\$: StringValue makes it \$, and the quote loop then makes it $. A literal
    // backslash takes four in the file, two after StringValue and one at the end.
    const std::string s = StringValue(value);
    std::vector<std::string> args;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (s[i] == '"') {
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                // Within quotes a backslash is dropped only before a double quote, backtick,
                // dollar sign or backslash; before anything else it stays part of the argument.
                if (s[i] == '\\' && i + 1 < s.size() && std::strchr("\"`$\\", s[i + 1]) != nullptr)
                    ++i;
                arg += s[i];
            }
            // Steps over the closing quote. If the quote was never closed, i ends past the size
            // and the outer loop stops.
            ++i;
        } else {
            for (; i < s.size() && s[i] != ' '; ++i)
                arg += s[i];
        }
        // A field code stands alone; a lone "%" inside an argument would
        // be one too, so it shows as such.
        if (arg.size() == 2 && arg[0] == '%' && arg[1] != '%') {
            // "%F" is returned as written, so a test can compare it directly. "%%" does not come
            // here, because its second character is a percent sign; the loop below turns it into
            // "%".
            args.push_back(arg);
            continue;
        }
        std::string unpercent;
        for (size_t k = 0; k < arg.size(); ++k) {
            if (arg[k] != '%') {
                unpercent += arg[k];
            } else if (k + 1 < arg.size() && arg[k + 1] == '%') {
                unpercent += '%';
                ++k;
            } else {
                // Puts a visible marker in place of an undoubled percent sign: "a%fb" becomes
                // "a<field code>fb", so a comparison with the real path fails and shows where.
                unpercent += "<field code>";
            }
        }
        args.push_back(unpercent);
    }
    return args;
}

// One mime-type element as ParseMime read it. An absent comment or icon leaves its string empty,
// and absent globs or matches leave their lists empty; the tests check for this.
struct tagMimeType {
    std::string sType;
    std::string sComment;
    std::vector<std::string> asGlobs;
    std::vector<std::string> asMagic;  // string matches at offset 0
    std::string sIcon;
};

// Returns the types in document order, an order EntryKeys compares against. On a parse failure or
// a wrong root element the list is empty and error holds the reason, so callers check error before
// using the types.
std::vector<tagMimeType> ParseMime(const std::string& text, std::string* error)
{
    std::vector<tagMimeType> types;
    juce::XmlDocument document(juce::String::fromUTF8(text.c_str()));
    // The parse happens in this call, so the error text has to be read after it.
    std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    *error = document.getLastParseError().toStdString();
    if (root == nullptr)
        return types;
    if (!root->hasTagName("mime-info") || root->getStringAttribute("xmlns") != kMimeNamespace) {
        *error = "not a mime-info document of the shared-mime-info namespace";
        return types;
    }
    for (auto* e : root->getChildWithTagNameIterator("mime-type")) {
        tagMimeType t;
        t.sType = e->getStringAttribute("type").toStdString();
        if (auto* c = e->getChildByName("comment"))
            t.sComment = c->getAllSubText().toStdString();
        if (auto* icon = e->getChildByName("icon"))
            t.sIcon = icon->getStringAttribute("name").toStdString();
        for (auto* g : e->getChildWithTagNameIterator("glob"))
            t.asGlobs.push_back(g->getStringAttribute("pattern").toStdString());
        for (auto* magic : e->getChildWithTagNameIterator("magic")) {
            // Only matches directly under magic are visited; one nested inside another match is
            // not collected.
            for (auto* m : magic->getChildWithTagNameIterator("match")) {
                // The default of -1 keeps a match without an offset from passing as one at offset
                // 0.
                if (m->getStringAttribute("type") == "string" && m->getIntAttribute("offset", -1) == 0)
                    t.asMagic.push_back(m->getStringAttribute("value").toStdString());
            }
        }
        types.push_back(t);
    }
    return types;
}

// Runs bash on the install script with the arguments and variables; the
// exit status.
int RunInstall(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env)
{
    std::vector<std::string> words = {DesktopFolder() + "/install.sh"};
    words.insert(words.end(), args.begin(), args.end());
    CTestProcess bash;
    // -1 stands apart from both statuses the tests expect, 0 for an install and 2 for a refusal.
    if (!bash.Start(FindInPath("bash"), words, env))
        return -1;
    const int32_t status = bash.WaitForExit(30000);
    // The script's output is shown for any non-zero status, so the refusals that InstallForTheUser
    // expects print here as well.
    if (status != 0)
        std::fprintf(stderr, "%s", bash.GetOutput().c_str());
    return status;
}

bool Exists(const std::string& path)
{
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Modification time in nanoseconds, 0 when missing.
int64_t ModTime(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    // The install runs follow each other closely, and whole seconds could hide a rewrite between
    // two of them. The cast comes first so that the multiplication is done in 64 bits.
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The parameter functions are set up once for all tests here, while each test gets a temporary
// folder of its own, so no test sees files another one wrote.
class DesktopFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tl2-desktop-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
    }
    // Also runs after a failed SetUp; m_sDir is then empty and there is nothing to remove.
    void TearDown() override
    {
        const std::string command = "rm -rf '" + m_sDir + "'";
        (void)std::system(command.c_str());
    }
    // Has no slash at the end; users add "/" before a file name.
    std::string m_sDir;
};

// Reads the template and not an installed entry, so the @TRYEXEC@ and @EXEC@ placeholders are
// expected literally. InstallForTheUser checks what replaces them.
TEST_F(DesktopFilesTest, EntryKeys)
{
    std::map<std::string, std::string> keys;
    std::string why;
    ASSERT_TRUE(ParseEntry(ReadText(DesktopFolder() + "/" + kEntryFile), &keys, &why)) << why;

    // ParseEntry checks only the form of a key, so a misspelled name such as "Catgories" gets
    // through it and is caught by this set. An extension key starting with "X-" would fail here
    // too.
    const std::set<std::string> known = {
        "Type",       "Version",  "Name",          "GenericName",    "NoDisplay",        "Comment",
        "Icon",       "Hidden",   "OnlyShowIn",    "NotShowIn",      "DBusActivatable",  "TryExec",
        "Exec",       "Path",     "Terminal",      "Actions",        "MimeType",         "Categories",
        "Implements", "Keywords", "StartupNotify", "StartupWMClass", "SingleMainWindow",
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(known.count(key), 1u) << "not a key of the desktop entry format: " << key;

    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Type", "Application"}, {"Version", "1.5"},       {"Name", "Tolvane 2 Sound Editor"},
        {"Icon", kIconName},     {"TryExec", "@TRYEXEC@"}, {"Exec", "@EXEC@ %F"},
        {"Terminal", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Has to stop the test before the lookup below, since operator[] would insert an empty
        // value for an absent key.
        ASSERT_EQ(keys.count(c.key), 1u);
        EXPECT_EQ(keys[c.key], c.value);
    }
    ASSERT_EQ(keys.count("Comment"), 1u);
    EXPECT_FALSE(keys["Comment"].empty());
    // No separate check for the key is needed: if it is absent, operator[] gives an empty value,
    // the list comes out empty and the next line stops the test.
    const std::vector<std::string> categories = ListValue(keys["Categories"]);
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories[0], "AudioVideo") << "a main category";
    EXPECT_NE(std::find(categories.begin(), categories.end(), "Audio"), categories.end())
        << "AudioVideo asks for Audio or Video beside it";

    // The entry opens every type we describe, and only those.
    std::string error;
    const std::vector<tagMimeType> types = ParseMime(ReadText(DesktopFolder() + "/" + kMimeFile), &error);
    ASSERT_TRUE(error.empty()) << error;
    std::vector<std::string> described;
    for (const tagMimeType& t : types)
        described.push_back(t.sType);
    // Vectors compare in order, so MimeType has to list the types in the same sequence as the XML.
    // A new type must be added to both at the same place.
    EXPECT_EQ(ListValue(keys["MimeType"]), described);
}

TEST_F(DesktopFilesTest, TypesNameOurExtensionsAndTheFirstBytesWeWrite)
{
    std::string error;
    const std::vector<tagMimeType> types = ParseMime(ReadText(DesktopFolder() + "/" + kMimeFile), &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(types.size(), 3u);
    // Points into types, which must therefore stay unchanged while the map is in use.
    std::map<std::string, const tagMimeType*> byGlob;
    for (const tagMimeType& t : types) {
        SCOPED_TRACE(t.sType);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(t.sType.rfind("application/x-tolvane2-", 0), 0u);
        EXPECT_FALSE(t.sComment.empty());
        EXPECT_EQ(t.sIcon, kIconName);
        // These two stop the test on a wrong count because element 0 of each list is read right
        // after.
        ASSERT_EQ(t.asGlobs.size(), 1u);
        ASSERT_EQ(t.asMagic.size(), 1u);
        EXPECT_EQ(t.asMagic[0].size(), 8u) << "the chunk identifier";
        // emplace returns false when an earlier type already has the same glob.
        EXPECT_TRUE(byGlob.emplace(t.asGlobs[0], &t).second) << "one type per extension";
    }

    // Every extension of our own files has its type; a report or a
    // sibling's library is not ours to claim.
    for (int32_t kind = 0; kind < CFileManager::kNumKinds; ++kind) {
        const std::string glob = std::string("*.") + CFileManager::m_asFileExtensions[kind];
        SCOPED_TRACE(glob);
        // There are three types with one glob each, so kinds 0 to 5 can pass only by sharing at
        // most three extensions. Any kind numbered 6 or higher is expected to have no type; a new
        // kind with a described type needs this bound changed.
        EXPECT_EQ(byGlob.count(glob), kind <= 5 ? 1u : 0u) << "kinds 0 to 5 load and save our files";
    }

    // What our saves write first is what the magic looks for.
    CBankList library;
    // The stored values do not matter for this test, as only the first 8 bytes of each saved file
    // are compared.
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    library.GetProgramList()->Clear();
    library.GetGlobal()->Clear();
    CProgram program;
    program.Clear();
    CGlobal global;
    struct Case {
        const char* name;
        uint32_t type;
        const char* chunkId;
        std::function<void(CHfcFile*)> write;
    };
    // The callbacks capture library, program and global by reference and run inside the loop
    // below, so those objects must outlive it.
    const Case cases[] = {
        {"a.tolvane2_all", kVxFileTypeLibrary, kVxLibraryChunkId, [&](CHfcFile* f) { library.SaveToFile(f); }},
        {"p.tolvane2_prog", kVxFileTypeProgram, kVxProgramChunkId, [&](CHfcFile* f) { program.SaveToFile(f); }},
        {"g.tolvane2_glob", kVxFileTypeGlobal, kVxGlobalChunkId, [&](CHfcFile* f) { global.SaveToFile(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcFile file;
        int32_t code = -1;
        ASSERT_TRUE(VxSaveNativeFile(file, m_sDir.c_str(), c.name, c.type, c.write, &code)) << code;
        const std::vector<uint8_t> bytes = ReadFileBytes(m_sDir + "/" + c.name);
        // Guards the iterator range below, which would run past the end of a shorter file.
        ASSERT_GE(bytes.size(), 8u);
        const std::string first(bytes.begin(), bytes.begin() + 8);
        const std::string name = c.name;
        // Cuts from the first dot: "a.tolvane2_all" gives ".tolvane2_all", which makes the glob
        // "*.tolvane2_all".
        const auto it = byGlob.find("*" + name.substr(name.find('.')));
        ASSERT_NE(it, byGlob.end());
        EXPECT_EQ(it->second->asMagic[0], first);
        // Together with the line above this ties three things to one value: the magic in the XML,
        // the bytes on disk and the identifier in the code. Changing an identifier means changing
        // the XML too.
        EXPECT_EQ(first, c.chunkId);
    }
}

TEST_F(DesktopFilesTest, IconIsASquareSvg)
{
    juce::XmlDocument document(juce::String::fromUTF8(ReadText(DesktopFolder() + "/" + kIconName + ".svg").c_str()));
    std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    ASSERT_NE(root, nullptr) << document.getLastParseError();
    EXPECT_TRUE(root->hasTagName("svg"));
    EXPECT_EQ(root->getStringAttribute("xmlns"), "http://www.w3.org/2000/svg");
    // Tokens are split at white space only, so "0 0 64 64" gives four while a form with commas
    // would fail the size check.
    const juce::StringArray box = juce::StringArray::fromTokens(root->getStringAttribute("viewBox"), false);
    ASSERT_EQ(box.size(), 4);
    // Items 2 and 3 are the width and height. They are compared as text, so "64" and "64.0" count
    // as different.
    EXPECT_EQ(box[2], box[3]);
    EXPECT_EQ(root->getStringAttribute("width"), root->getStringAttribute("height"));
}

// The steps share one data folder and each builds on what the one before left there, so their
// order matters. The last path of the case table stays installed and is the one the later runs
// pass again.
TEST_F(DesktopFilesTest, InstallForTheUser)
{
    const std::string data = m_sDir + "/data";
    const std::string entry = data + "/applications/velnar-tolvane2-editor.desktop";
    const std::string mime = data + "/mime/packages/velnar-tolvane2.xml";
    const std::string icon = data + "/icons/hicolor/scalable/apps/velnar-tolvane2-editor.svg";
    const std::string cache = data + "/mime/mime.cache";

    // Without the cache tools on the way (only what the script itself
    // needs), then with the system's.
    const std::string tools = m_sDir + "/bin";
    ASSERT_EQ(::mkdir(tools.c_str(), 0755), 0);
    // With a PATH holding nothing but these links, the script cannot find update-mime-database
    // even on a machine that has it. A further command used by the script would need its link
    // here.
    for (const char* tool : {"mkdir", "mv"}) {
        const std::string found = std::string("/usr/bin/") + tool;
        const std::string target = Exists(found) ? found : std::string("/bin/") + tool;
        ASSERT_EQ(::symlink(target.c_str(), (tools + "/" + tool).c_str()), 0) << tool;
    }
    const std::string bash = Exists("/usr/bin/bash") ? "/usr/bin/bash" : "/bin/bash";
    ASSERT_EQ(::symlink(bash.c_str(), (tools + "/bash").c_str()), 0);

    struct Case {
        const char* what;
        std::string editor;
    };
    // The second path puts every layer of quoting to work at once. Its "%f" has to be doubled in
    // the entry, or ExecArguments would return "<field code>f" in its place. The last path holds a
    // two-byte UTF-8 character that must come through unchanged.
    const Case cases[] = {
        {"a plain path", "/opt/tl2/build/release/bin/tl2editor"},
        {"every character Exec quotes", "/home/me/My Synths/a\"b`c$d\\e%f&g;h'i/tl2editor"},
        {"UTF-8", "/home/me/Caf\xC3\xA9/tl2editor"},
    };
    // From the second round on, an entry for another path is already installed, so this also shows
    // that a changed editor path replaces it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunInstall({c.editor}, {{"XDG_DATA_HOME", data}, {"PATH", tools}}), 0);
        std::map<std::string, std::string> keys;
        std::string why;
        ASSERT_TRUE(ParseEntry(ReadText(entry), &keys, &why)) << why;
        // Compares the decoded arguments and not the raw text, so the script is free in how it
        // quotes as long as the path comes back whole and "%F" stays an argument of its own.
        EXPECT_EQ(ExecArguments(keys["Exec"]), (std::vector<std::string>{c.editor, "%F"}));
        // TryExec is a plain string value: only the string escapes are undone, with no quoting and
        // no doubled percent signs.
        EXPECT_EQ(StringValue(keys["TryExec"]), c.editor);
        EXPECT_EQ(keys["Name"], "Tolvane 2 Sound Editor");
        EXPECT_EQ(ReadFileBytes(mime), ReadFileBytes(DesktopFolder() + "/" + kMimeFile));
        EXPECT_EQ(ReadFileBytes(icon), ReadFileBytes(DesktopFolder() + "/" + kIconName + ".svg"));
        EXPECT_FALSE(Exists(cache)) << "no cache without its tool";
    }
    // Nothing changed: nothing is written.
    const int64_t entryTime = ModTime(entry), mimeTime = ModTime(mime), iconTime = ModTime(icon);
    // The path must equal the last one of the table; a different one would change Exec and rewrite
    // the entry.
    ASSERT_EQ(RunInstall({"/home/me/Caf\xC3\xA9/tl2editor"}, {{"XDG_DATA_HOME", data}, {"PATH", tools}}), 0);
    EXPECT_EQ(ModTime(entry), entryTime);
    EXPECT_EQ(ModTime(mime), mimeTime);
    EXPECT_EQ(ModTime(icon), iconTime);

    // A changed or damaged file is put back.
    WriteFileBytes(mime, {'x'});
    ASSERT_EQ(RunInstall({"/home/me/Caf\xC3\xA9/tl2editor"}, {{"XDG_DATA_HOME", data}, {"PATH", tools}}), 0);
    EXPECT_EQ(ReadFileBytes(mime), ReadFileBytes(DesktopFolder() + "/" + kMimeFile));
    // Only the damaged file may be written again; the entry keeps its time.
    EXPECT_EQ(ModTime(entry), entryTime);

    // With the system's tools the cache missed before is built now, and
    // names our types.
    const char* path = std::getenv("PATH");
    // All three files are already up to date here, so the script must decide to build the cache
    // from its absence, not from having just copied something.
    ASSERT_EQ(RunInstall({"/home/me/Caf\xC3\xA9/tl2editor"}, {{"XDG_DATA_HOME", data}, {"PATH", path ? path : ""}}), 0);
    // The tool may not be installed on the test machine, in which case the cache checks are
    // skipped. The shell looks in the test's own PATH, the same one the script was given.
    if (::system("command -v update-mime-database >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(Exists(cache));
        const std::string globs = ReadText(data + "/mime/globs2");
        // A globs2 line starts with a weight, as in "50:type:glob", so only the part after it is
        // searched for.
        for (const char* line :
             {"application/x-tolvane2-library:*.tolvane2_all", "application/x-tolvane2-program:*.tolvane2_prog",
              "application/x-tolvane2-global:*.tolvane2_glob"})
            EXPECT_NE(globs.find(line), std::string::npos) << line;
        const std::string magic = ReadText(data + "/mime/magic");
        for (const char* id : {kVxLibraryChunkId, kVxProgramChunkId, kVxGlobalChunkId})
            EXPECT_NE(magic.find(id), std::string::npos) << id;
    }

    // Refused: a relative editor path, one with a line break.
    EXPECT_EQ(RunInstall({"build/release/bin/tl2editor"}, {{"XDG_DATA_HOME", data}}), 2);
    EXPECT_EQ(RunInstall({"/a\nb/tl2editor"}, {{"XDG_DATA_HOME", data}}), 2);
    // A refusal must come before anything is written, so the entry from the earlier runs is
    // untouched.
    EXPECT_EQ(ModTime(entry), entryTime);

    // A relative XDG_DATA_HOME is ignored for ~/.local/share.
    const std::string home = m_sDir + "/home";
    // HOME points into the temporary folder so that the fallback does not write to the real user's
    // files. The folder does not exist yet, so the script has to create the whole path.
    ASSERT_EQ(RunInstall({"/opt/tl2editor"}, {{"XDG_DATA_HOME", "relative/data"}, {"HOME", home}, {"PATH", tools}}), 0);
    EXPECT_TRUE(Exists(home + "/.local/share/applications/velnar-tolvane2-editor.desktop"));
    EXPECT_FALSE(Exists("relative"));
}

}  // namespace
