// The files named on the command line: options passed over, "--", file
// URIs both ways, relative paths made absolute, names kept byte for byte;
// and the arguments read from the process itself by a program started
// with them.
#include "platform/core/PlatCommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::string Joined(const Strings& list)
{
    std::string s;
    for (const std::string& item : list)
        s += "[" + item + "]";
    return s;
}

// Arguments and the files they name.
struct FilesCase {
    const char* what;
    Strings args;
    Strings files;
};

TEST(PlatCommandLineTest, FilesFromArguments)
{
    const FilesCase cases[] = {
        {"nothing", {}, {}},
        {"relative", {"Lib.tolvane2_all"}, {"/home/me/Lib.tolvane2_all"}},
        {"absolute", {"/data/Lib.tolvane2_all"}, {"/data/Lib.tolvane2_all"}},
        {"dots and slashes", {"./a//b/./c.tolvane2_prog", "/x/./y//"}, {"/home/me/a/b/c.tolvane2_prog", "/x/y"}},
        {"parent kept", {"../up.tolvane2_all"}, {"/home/me/../up.tolvane2_all"}},
        {"order kept", {"b", "a", "b"}, {"/home/me/b", "/home/me/a", "/home/me/b"}},
        {"options passed over", {"--version", "-x", "--style=dark", "A"}, {"/home/me/A"}},
        {"dash and empty", {"-", "", "B"}, {"/home/me/B"}},
        {"double dash ends the options", {"--", "-named", "--"}, {"/home/me/-named", "/home/me/--"}},
        {"spaces and UTF-8", {"My Caf\xC3\xA9 1.tolvane2_all"}, {"/home/me/My Caf\xC3\xA9 1.tolvane2_all"}},
        {"other bytes kept", {"lat\xE9.tolvane2_all"}, {"/home/me/lat\xE9.tolvane2_all"}},
        {"file URI", {"file:///srv/My%20Sounds/Caf%C3%A9.tolvane2_all"}, {"/srv/My Sounds/Caf\xC3\xA9.tolvane2_all"}},
        {"URI of a name that is not UTF-8",
         {"file:///srv/2%F0xxxxxxxxxx.tolvane2_all"},
         {"/srv/2\xF0xxxxxxxxxx.tolvane2_all"}},
        {"localhost URI", {"FILE://localhost/srv/a%2fb"}, {"/srv/a/b"}},
        {"short URI", {"file:/srv/x"}, {"/srv/x"}},
        {"URI query and fragment", {"file:///srv/x%23y#top", "file:///srv/z?q=1"}, {"/srv/x#y", "/srv/z"}},
        {"bad escapes stay", {"file:///srv/100%zz%4"}, {"/srv/100%zz%4"}},
        {"remote URI skipped", {"file://host/srv/x", "file://host"}, {}},
        {"NUL URI skipped", {"file:///srv/a%00b"}, {}},
        {"not a URI", {"file:notes"}, {"/home/me/file:notes"}},
        {"URI after double dash", {"--", "file:///srv/x"}, {"/srv/x"}},
        // Qt takes these with their values: the values are no files.
        {"Qt's platform, one dash or two",
         {"-platform", "offscreen", "A", "--platform", "xcb", "B"},
         {"/home/me/A", "/home/me/B"}},
        {"Qt's display, style and geometry",
         {"-display", ":1", "--style", "fusion", "-geometry", "10x10", "-qwindowtitle", "T", "C"},
         {"/home/me/C"}},
        {"a value joined on is the option's alone", {"-platform=offscreen", "D"}, {"/home/me/D"}},
        {"Qt's flags take nothing along", {"-reverse", "E", "-widgetcount", "F"}, {"/home/me/E", "/home/me/F"}},
        {"an option's value is never the double dash", {"-platform", "--", "G"}, {"/home/me/G"}},
        {"after the double dash a name like an option is a file",
         {"--", "-platform", "offscreen"},
         {"/home/me/-platform", "/home/me/offscreen"}},
        {"an option last, with no value", {"H", "-platform"}, {"/home/me/H"}},
    };
    for (const FilesCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Joined(PlatCommandLineFiles(c.args, "/home/me")), Joined(c.files));
    }
    EXPECT_EQ(Joined(PlatCommandLineFiles({"a/b"}, "")), Joined({"a/b"})) << "no working folder: stays relative";
    EXPECT_EQ(Joined(PlatCommandLineFiles({"a"}, "/")), Joined({"/a"}));
}

// What a later start hands to the running editor, and what the running
// editor makes of items handed to it: the sender resolves its relative
// paths (the receiver works in another folder) and passes URIs as given;
// the receiver takes only absolute paths and local file URIs, so that an
// item never acts as an option.
TEST(PlatCommandLineTest, HandOverItemsAndTheFilesReceived)
{
    struct Case {
        const char* what;
        Strings args;
        Strings items;
        Strings files;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"relative made absolute here",
         {"a/./Lib.tolvane2_all"},
         {"/home/me/a/Lib.tolvane2_all"},
         {"/home/me/a/Lib.tolvane2_all"}},
        {"URI passed as given",
         {"file:///srv/My%20Sounds.tolvane2_all"},
         {"file:///srv/My%20Sounds.tolvane2_all"},
         {"/srv/My Sounds.tolvane2_all"}},
        {"options stay behind", {"--version", "-x", "B"}, {"/home/me/B"}, {"/home/me/B"}},
        {"after double dash", {"--", "--version"}, {"/home/me/--version"}, {"/home/me/--version"}},
        {"Qt's options stay behind with their values",
         {"-platform", "offscreen", "--display", ":1", "B"},
         {"/home/me/B"},
         {"/home/me/B"}},
        {"a remote URI travels, opens nothing",
         {"file://host/srv/x", "C"},
         {"file://host/srv/x", "/home/me/C"},
         {"/home/me/C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Strings items = PlatCommandLineHandOverItems(c.args, "/home/me");
        EXPECT_EQ(Joined(items), Joined(c.items));
        EXPECT_EQ(Joined(PlatHandedOverFiles(items)), Joined(c.files));
    }

    // Items from a peer nobody checked.
    const Case received[] = {
        {"relative: whose folder?", {}, {"Lib.tolvane2_all", "./x"}, {}},
        {"options are no files", {}, {"--version", "-", "--"}, {}},
        {"empty and NUL", {}, {"", std::string("/srv/a\0b", 8)}, {}},
        {"NUL in a URI", {}, {"file:///srv/a%00b"}, {}},
        {"absolute, normalised", {}, {"/srv//x/./y"}, {"/srv/x/y"}},
        {"order kept, bad ones dropped", {}, {"/b", "rel", "file:/a"}, {"/b", "/a"}},
    };
    for (const Case& c : received) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Joined(PlatHandedOverFiles(c.items)), Joined(c.files));
    }
}

// A path made a URI and read back is the same bytes, whatever they are.
TEST(PlatCommandLineTest, FileUriOfAPathGivesItsBytesBack)
{
    struct Case {
        const char* what;
        std::string path;
        const char* uri;
    };
    const Case cases[] = {
        {"plain", "/srv/Bank-1_a.b~c", "file:///srv/Bank-1_a.b~c"},
        {"space, percent, hash, question mark", "/srv/a b%#?.x", "file:///srv/a%20b%25%23%3F.x"},
        {"UTF-8", "/srv/Caf\xC3\xA9", "file:///srv/Caf%C3%A9"},
        {"not UTF-8", "/srv/2\xF0xx", "file:///srv/2%F0xx"},
        {"control bytes", "/srv/\x01\x7F\xFF", "file:///srv/%01%7F%FF"},
        {"root", "/", "file:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string uri = PlatPathToFileUri(c.path);
        EXPECT_EQ(uri, c.uri);
        std::string back;
        ASSERT_TRUE(PlatFileUriToPath(uri, &back));
        EXPECT_EQ(back, c.path);
    }
    std::string untouched = "kept";
    EXPECT_FALSE(PlatFileUriToPath("http://srv/x", &untouched));
    EXPECT_FALSE(PlatFileUriToPath("file:///a%00b", &untouched));
    EXPECT_EQ(untouched, "kept");
}

TEST(PlatCommandLineTest, Options)
{
    struct Case {
        Strings args;
        bool version;
    };
    const Case cases[] = {
        {{}, false},
        {{"--version"}, true},
        {{"Lib.tolvane2_all", "--version"}, true},
        {{"--", "--version"}, false},
        {{"--versions"}, false},
        {{"-version"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatCommandLineHasOption(c.args, "--version"), c.version) << Joined(c.args);
}

// What Qt is handed to take its own options from: up to the double dash,
// after which every argument is a file, whatever it is named.
TEST(PlatCommandLineTest, ToolkitArgumentsEndAtTheDoubleDash)
{
    struct Case {
        Strings args;
        Strings toolkit;
    };
    const Case cases[] = {
        {{}, {}},
        {{"-platform", "offscreen", "A"}, {"-platform", "offscreen", "A"}},
        {{"A", "--", "-platform", "offscreen"}, {"A"}},
        {{"--", "--"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(PlatCommandLineToolkitArguments(c.args)), Joined(c.toolkit)) << Joined(c.args);
}

// The value of one of Qt's options, which says what screen a start asks
// for, is read by the rules that pick the files: a value is never a file
// too, and an argument taken for a file is never a value. Qt's option
// with no value, or one cut off by the double dash, names nothing.
TEST(PlatCommandLineTest, QtsOptionValuesAreReadAsTheFilesAre)
{
    struct Case {
        const char* what;
        Strings args;
        const char* name;
        const char* value;
        Strings files;
    };
    const Case cases[] = {
        {"one dash", {"-platform", "offscreen", "A"}, "platform", "offscreen", {"/home/me/A"}},
        {"two dashes", {"--display", ":1"}, "display", ":1", {}},
        {"the last one counts", {"-platform", "xcb", "--platform", "offscreen"}, "platform", "offscreen", {}},
        {"another of Qt's options is not it", {"-platformtheme", "gtk3"}, "platform", "", {}},
        {"a value that looks like an option is the value",
         {"-style", "-platform", "offscreen"},
         "platform",
         "",
         {"/home/me/offscreen"}},
        {"a value joined on names nothing", {"-platform=offscreen"}, "platform", "", {}},
        {"no value", {"A", "-platform"}, "platform", "", {"/home/me/A"}},
        {"an empty value", {"-platform", "", "A"}, "platform", "", {"/home/me/A"}},
        {"the double dash is no value", {"-platform", "--", "offscreen"}, "platform", "", {"/home/me/offscreen"}},
        {"after the double dash", {"--", "-display", ":1"}, "display", "", {"/home/me/-display", "/home/me/:1"}},
        {"a file is no value", {"offscreen", "-display"}, "display", "", {"/home/me/offscreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlatCommandLineToolkitValue(c.args, c.name), c.value);
        EXPECT_EQ(Joined(PlatCommandLineFiles(c.args, "/home/me")), Joined(c.files));
    }
}

// Qt is given this name for a program that names itself nothing: started
// by its path, it is the path's last part.
TEST(PlatCommandLineTest, TheProgramsNameIsThatOfItsFile)
{
    EXPECT_EQ(PlatGetProgramName(), "test_platform_core");
}

// Starts the helper program in a folder with the arguments and returns what
// it printed: the files it found, each ended by a NUL.
bool RunHelper(const std::string& folder, const Strings& args, Strings* files)
{
    const char* bin = std::getenv("TL2_BIN_DIR");
    if (bin == nullptr)
        return false;
    const std::string path = std::string(bin) + "/tl2cmdline";
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::chdir(folder.c_str()) == 0)
            ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return false;
    }
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    files->clear();
    size_t start = 0;
    for (size_t end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
        files->push_back(out.substr(start, end - start));
    return start == out.size();
}

TEST(PlatCommandLineTest, ProgramReadsItsOwnArguments)
{
    char tmpl[] = "/tmp/tl2-cmdline-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath(tmpl, resolved), nullptr);
    const std::string here = resolved;

    const FilesCase cases[] = {
        {"no arguments", {}, {}},
        {"a relative library", {"Lib 1.tolvane2_all"}, {here + "/Lib 1.tolvane2_all"}},
        {"what a file manager gives",
         {"/srv/Caf\xC3\xA9.tolvane2_all", "sub/./p.tolvane2_prog", "file:///srv/g%20x.tolvane2_glob"},
         {"/srv/Caf\xC3\xA9.tolvane2_all", here + "/sub/p.tolvane2_prog", "/srv/g x.tolvane2_glob"}},
        {"options, an empty argument, a line break",
         {"--version", "", "two\nlines", "--", "-d"},
         {here + "/two\nlines", here + "/-d"}},
        {"other bytes", {"lat\xE9"}, {here + "/lat\xE9"}},
    };
    for (const FilesCase& c : cases) {
        SCOPED_TRACE(c.what);
        Strings files;
        ASSERT_TRUE(RunHelper(here, c.args, &files));
        EXPECT_EQ(Joined(files), Joined(c.files));
    }
    ::rmdir(tmpl);
}

}  // namespace
