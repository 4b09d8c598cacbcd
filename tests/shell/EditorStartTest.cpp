// The program as a user starts it: its start-up lines (the MIDI system
// found or not, the instrument searched for) on the standard output, the
// first library window open, SIGTERM stopping it in order with exit code 0
// and the settings written; the files named on its command line opened,
// and those that cannot be named with why, their boxes answering
// themselves where nobody can see them; "--version" printing the name and
// version and "--help" how to start it, before anything starts, and
// failing on an output that takes nothing; a damaged interface file named
// at once; names from outside printable on the standard error; a start
// with no display, or one that never answers, told so in the editor's
// words, and Qt's "-platform NAME" heard.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcPreferences.h"
#include "framework/hfc/HfcMessageBox.h"
#include "shell/CAppSettings.h"
#include "shell/CFileManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PipeReader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

namespace {

constexpr int32_t kWaitMs = 30000;

// A preferences folder of the run's own.
class CConfigFolder : public CScratchFolder {
public:
    CConfigFolder() : CScratchFolder("tl2start") {}
    std::string SettingsFile() const { return Path() + "/" + kAppPreferencesDomain + ".json"; }
    // A setting the program wrote, read as it reads them.
    int32_t Stored(const char* key, int32_t fallback) const
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        const std::string saved = old != nullptr ? old : "";
        ::setenv("XDG_CONFIG_HOME", Path().c_str(), 1);
        CHfcPreferences prefs;
        prefs.Open(kAppPreferencesDomain);
        const int32_t value = prefs.ReadInteger(key, fallback);
        prefs.Close();
        if (old != nullptr)
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        return value;
    }
};

// Each line, printed before or after the others.
void WaitForEachLine(CTestProcess& p, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (p.GetOutput().find(line) == std::string::npos) {
            EXPECT_TRUE(p.WaitForLine(line, kWaitMs)) << p.GetOutput();
        }
    }
}

using Env = std::vector<std::pair<std::string, std::string>>;

// The editor as a user starts it, without MIDI, with a settings folder of
// the test's own.
class CEditorStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TL2_TEST_PROGRAM(m_sEditor, "tl2editor");
        ASSERT_FALSE(m_mConfig.Path().empty());
    }

    // Offscreen, with the settings of config (the test's own when not
    // given); more adds variables, or sets those already named.
    bool Start(CTestProcess& p, const std::vector<std::string>& args, const Env& more = {})
    {
        return Start(p, args, m_mConfig, more);
    }
    bool Start(CTestProcess& p, const std::vector<std::string>& args, const CConfigFolder& config, const Env& more)
    {
        return StartWith(p, args, config, true, more);
    }
    // From a text console, or over ssh without X forwarding: no display
    // named at all, unless more names one.
    bool StartWithoutDisplay(CTestProcess& p, const std::vector<std::string>& args, const CConfigFolder& config,
                             const Env& more = {})
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            p.Unset(name);
        return StartWith(p, args, config, false, more);
    }

    std::string m_sEditor;
    CConfigFolder m_mConfig;

private:
    bool StartWith(CTestProcess& p, const std::vector<std::string>& args, const CConfigFolder& config, bool offscreen,
                   const Env& more)
    {
        Env env = {{"TL2_MIDI_BACKEND", "none"}, {"XDG_CONFIG_HOME", config.Path()}, {"QT_QPA_PLATFORM", "offscreen"}};
        if (!offscreen)
            env.pop_back();
        for (const auto& variable : more) {
            const auto same =
                std::find_if(env.begin(), env.end(), [&](const auto& e) { return e.first == variable.first; });
            if (same != env.end())
                same->second = variable.second;
            else
                env.push_back(variable);
        }
        return p.Start(m_sEditor, args, env);
    }
};

struct StartCase {
    const char* backend;
    const char* statusLine;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << "TL2_MIDI_BACKEND=" << c.backend;
}

class EditorStart : public CEditorStartTest, public ::testing::WithParamInterface<StartCase> {};
class EditorStartSettings : public CEditorStartTest {};
class EditorStartFiles : public CEditorStartTest {};
class EditorStartDamaged : public CEditorStartTest {};
class EditorStartOutput : public CEditorStartTest {};
class EditorStartNoDisplay : public CEditorStartTest {};
class EditorStartVersion : public CEditorStartTest {};
class EditorStartHelp : public CEditorStartTest {};
class EditorStartOpenFiles : public CEditorStartTest {};

TEST_P(EditorStart, ReportsTheMidiSystemOpensItsLibraryAndStopsInOrderOnSigterm)
{
    const CConfigFolder& config = m_mConfig;
    CTestProcess p;
    ASSERT_TRUE(Start(p, {}, {{"TL2_MIDI_BACKEND", GetParam().backend}})) << p.GetError();
    ASSERT_TRUE(p.WaitForLine(GetParam().statusLine, kWaitMs)) << p.GetOutput();
    ASSERT_TRUE(p.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << p.GetOutput();
    // Nothing was written before the end.
    EXPECT_FALSE(std::filesystem::exists(config.SettingsFile()));
    ::kill(p.GetPid(), SIGTERM);
    EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
    EXPECT_NE(p.GetOutput().find("Tolvane 2 Sound Editor stopped"), std::string::npos) << p.GetOutput();
    // The settings of a first start, written at the end.
    EXPECT_EQ(config.Stored("PreferencesVersion", 0), 1);
    EXPECT_EQ(config.Stored("MainWindowWidth", 0), 800);
    EXPECT_EQ(config.Stored("ReceiveOnStartup", 0), 1);
}

// Settings its owner made read-only are not written over at the end (the
// run's changes would replace them), and the end says so where the person
// quitting reads it.
TEST_F(EditorStartSettings, ReadOnlySettingsAreKeptAndTheEndSaysTheyWereNotWritten)
{
    const CConfigFolder& config = m_mConfig;
    const auto run = [&](std::string* said) {
        CTestProcess p;
        ASSERT_TRUE(Start(p, {})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        *said = p.GetOutput();
    };
    std::string said;
    run(&said);
    EXPECT_EQ(said.find("Preferences not written"), std::string::npos) << said;
    // A value the next end writes anew (it is never read), so that it has
    // something to write.
    std::vector<uint8_t> bytes = ReadFileBytes(config.SettingsFile());
    std::string text(bytes.begin(), bytes.end());
    const std::string version = "\"PreferencesVersion\": {\"int\": 1}";
    const size_t at = text.find(version);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, version.size(), "\"PreferencesVersion\": {\"int\": 0}");
    bytes.assign(text.begin(), text.end());
    WriteFileBytes(config.SettingsFile(), bytes);
    ASSERT_EQ(::chmod(config.SettingsFile().c_str(), 0444), 0);
    run(&said);
    EXPECT_NE(said.find("Preferences not written: \""), std::string::npos) << said;
    EXPECT_NE(said.find("VELNAR Tolvane 2 Sound Editor.json\": you may not write it"), std::string::npos) << said;
    EXPECT_EQ(ReadFileBytes(config.SettingsFile()), bytes);
    ::chmod(config.SettingsFile().c_str(), 0644);
}

TEST_F(EditorStartFiles, TheFilesOfTheCommandLineOpenAndTheOthersAreNamed)
{
    const CConfigFolder& config = m_mConfig;
    // A library as the editor saves it, and a file that is not one.
    CBankList library;
    library.AddBank(1);
    library.AddBank(2);
    library.GetProgramList()->Clear();
    library.GetGlobal()->Clear();
    {
        CCustomFile file;
        ASSERT_TRUE(file.MacCreateOpen(config.Path().c_str(), "Live Set.tolvane2_all", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(library.SaveToFile(&file));
        ASSERT_TRUE(file.Close());
        // A name that is not UTF-8: JUCE's own decoder wrote past its
        // buffer on it.
        CCustomFile odd;
        ASSERT_TRUE(
            odd.MacCreateOpen(config.Path().c_str(), "2\xF0xxxxxxxxxx.tolvane2_all", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(library.SaveToFile(&odd));
        ASSERT_TRUE(odd.Close());
        CHfcFile text;
        ASSERT_TRUE(text.Open((config.Path() + "/readme.txt").c_str(), CHfcFile::kModeWrite));
        text.Write("hello", 5);
        text.Close();
    }
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
        // The file's error box: nobody can see it here, so it answers
        // itself, says so, and the start goes on.
        bool box;
    };
    const Case cases[] = {
        {{config.Path() + "/Live Set.tolvane2_all"}, {"File opened \"Live Set.tolvane2_all\""}, false},
        {{config.Path() + "/2\xF0xxxxxxxxxx.tolvane2_all"},
         {"File opened \"2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all\""},
         false},
        {{"file://" + config.Path() + "/2%F0xxxxxxxxxx.tolvane2_all"},
         {"File opened \"2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all\""},
         false},
        // As a file manager may hand it over: a URI.
        {{"file://" + config.Path() + "/Live%20Set.tolvane2_all"}, {"File opened \"Live Set.tolvane2_all\""}, false},
        {{config.Path() + "/readme.txt"}, {"Can not open file \"readme.txt\": not a Tolvane 2 file."}, true},
        {{"file://" + config.Path() + "/nothing%20here.tolvane2_all"},
         {"Can not open file \"nothing here.tolvane2_all\": it does not exist."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CTestProcess p;
        ASSERT_TRUE(Start(p, c.args)) << p.GetError();
        // The status log's echo of a file may come before or after the line
        // of the start: each is looked for in all that was read.
        std::vector<std::string> lines = c.lines;
        if (c.box)
            lines.emplace_back("Nobody can see the box \"Open Library\"");
        lines.emplace_back("Tolvane 2 Sound Editor started");
        WaitForEachLine(p, lines);
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
    }
}

// Named at the start, what cannot be opened holds nothing up offscreen:
// its box, which nobody can see, answers itself and says on the standard
// error which file it was and what the system said of it; a named pipe is
// never waited on; the good library after it opens, and one SIGTERM ends
// the editor in order.
TEST_F(EditorStartFiles, WhatCannotBeOpenedIsNamedWithWhyAndHoldsNothingUp)
{
    const CConfigFolder& config = m_mConfig;
    const std::string& d = config.Path();
    ASSERT_TRUE(SaveTestLibrary(d + "/Good.tolvane2_all"));
    ASSERT_EQ(::mkdir((d + "/x.tolvane2_all").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((d + "/pipe.tolvane2_all").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((d + "/nowhere").c_str(), (d + "/gone.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/b.tolvane2_all").c_str(), (d + "/a.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/a.tolvane2_all").c_str(), (d + "/b.tolvane2_all").c_str()), 0);
    ASSERT_EQ(::mkdir((d + "/evil\n\x1B[2J.tolvane2_all").c_str(), 0755), 0);
    struct Case {
        const char* file;
        const char* said;  // the box's line on the standard error ends so
    };
    const Case cases[] = {
        {"x.tolvane2_all", "\"x.tolvane2_all\": it is a folder, not a file."},
        {"pipe.tolvane2_all",
         "\"pipe.tolvane2_all\": it is not a regular file (it is a named pipe, a socket or a device)."},
        {"gone.tolvane2_all", "\"gone.tolvane2_all\": it is a link to a file that does not exist."},
        {"a.tolvane2_all", "\"a.tolvane2_all\": its links loop: each leads to another and none to a file."},
        {"evil\n\x1B[2J.tolvane2_all", "\"evil \xEF\xBF\xBD[2J.tolvane2_all\": it is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CTestProcess p;
        ASSERT_TRUE(Start(p, {d + "/" + c.file, d + "/Good.tolvane2_all"})) << p.GetError();
        WaitForEachLine(p, {"File opened \"Good.tolvane2_all\"", "Tolvane 2 Sound Editor started"});
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        // Each output has a writer of its own: all is out once it ended.
        const std::string& out = p.GetOutput();
        const std::string box = "Nobody can see the box \"Open Library\" (no screen): answered \"OK\". The file "
                                "could not be opened or created. Check that it exists and that you may read or "
                                "write it. " +
                                std::string(c.said) + "\n";
        EXPECT_NE(out.find(box), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1B'), std::string::npos) << "a terminal's command reached the output";
        EXPECT_NE(out.find("Tolvane 2 Sound Editor stopped"), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::exists(config.SettingsFile()));
        std::filesystem::remove(config.SettingsFile());
    }
}

// A damaged installation says which file and where, or what it lacks, at
// once; the start goes no further and ends with status 1. Nobody can see a
// box offscreen: it is not shown, and the start does not wait out its
// 30 s (its box is answered on a real display by the x11 test). JUCE's
// parser looped for ever on the first interface file; one without menu
// bars ran a program that nobody could use.
TEST_F(EditorStartDamaged, ADamagedInterfaceFileIsNamedAtOnceAndTheStartEndsWithNobodyAtTheScreen)
{
    const char* shipped = std::getenv("TL2_RESOURCE_DIR");
    ASSERT_NE(shipped, nullptr);
    const std::vector<uint8_t> hang = ReadFileBytes(Corpus("InterfaceFile/interface-file-hang.xml"));
    ASSERT_FALSE(hang.empty());
    const std::string empty = "<Interface></Interface>";
    struct Case {
        std::vector<uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {hang, "The interface file \"main.xml\" is damaged (line 4, column 17: an attribute value in quotes was "
               "expected)."},
        {std::vector<uint8_t>(empty.begin(), empty.end()),
         "The interface file \"main.xml\" is damaged (it has no menu bar \"EmptyMenuBar\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CConfigFolder config;
        ASSERT_FALSE(config.Path().empty());
        const std::string resources = config.Path() + "/resources";
        std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
        WriteFileBytes(resources + "/main.xml", c.file);
        CTestProcess p;
        p.Unset("TL2_ALERT_TIMEOUT_MS");
        ASSERT_TRUE(Start(p, {}, config, {{"TL2_RESOURCE_DIR", resources}})) << p.GetError();
        EXPECT_TRUE(p.WaitForLine(std::string("Failed to initialize the application. : ") + c.reason, kWaitMs))
            << p.GetOutput();
        // Well within the box's own time: it is not waited for.
        EXPECT_EQ(p.WaitForExit(kHfcUnattendedBoxMs * 2 / 3), 1) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("started"), std::string::npos) << p.GetOutput();
        EXPECT_FALSE(std::filesystem::exists(config.SettingsFile()));
    }
}

// A name from outside in a line of the standard error (the folder where
// editors meet, the resources folder, a folder Qt's own warning quotes)
// reaches it as one printable line: an escape sequence does not clear the
// terminal, a newline makes no line of its own. The only control bytes are
// the newlines that end the lines.
TEST_F(EditorStartOutput, NamesFromOutsideReachTheStandardErrorAsOnePrintableLine)
{
    const std::string hostile = "a\x1B[2J\nb\x7F";
    const std::string shown = "a\xEF\xBF\xBD[2J b\xEF\xBF\xBD";
    // Qt warns of a runtime folder that others may read, naming it.
    const CScratchFolder outside("tl2outside");
    ASSERT_FALSE(outside.Path().empty());
    const std::string runtime = outside / hostile;
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    struct Case {
        const char* variable;
        std::string value;
        std::string said;
        int32_t status;
    };
    const Case cases[] = {
        {"TL2_INSTANCE_DIR", "/dev/null/" + hostile, "cannot make /dev/null/" + shown, 0},
        {"TL2_RESOURCE_DIR", "/dev/null/" + hostile, "(in /dev/null/" + shown + ")", 1},
        {"XDG_RUNTIME_DIR", runtime, "runtime directory " + outside.Path() + "/" + shown + ", 0755 instead of 0700", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        CConfigFolder config;
        ASSERT_FALSE(config.Path().empty());
        CTestProcess p;
        ASSERT_TRUE(Start(p, {}, config, {{c.variable, c.value}})) << p.GetError();
        EXPECT_TRUE(p.WaitForLine(c.said, kWaitMs)) << p.GetOutput();
        if (c.status == 0) {
            WaitForEachLine(p, {"Tolvane 2 Sound Editor started"});
            ::kill(p.GetPid(), SIGTERM);
        }
        EXPECT_EQ(p.WaitForExit(kWaitMs), c.status) << p.GetOutput();
        const std::string& out = p.GetOutput();
        const auto raw = std::find_if(out.begin(), out.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return (b < 0x20 && b != '\n') || b == 0x7F;
        });
        EXPECT_EQ(raw, out.end()) << "a raw control byte " << (raw != out.end() ? int(*raw) : 0) << " in: " << out;
    }
}

// Started without its standard error (`2>&-`, a service that closes it),
// the editor's own files must not take that descriptor: its lines for the
// terminal would go into them. The empty device stands in for it.
TEST_F(EditorStartOutput, AStartWithoutItsStandardErrorWritesItsLinesIntoNothingOfItsOwn)
{
    const CConfigFolder& config = m_mConfig;
    const std::string library = config.Path() + "/Kept.tolvane2_all";
    ASSERT_TRUE(SaveTestLibrary(library));
    const std::vector<uint8_t> before = ReadFileBytes(library);
    CTestProcess p;
    p.SetStandardError(CTestProcess::kClosed);
    // The missing file's box, which nobody sees, says so on the standard
    // error.
    ASSERT_TRUE(Start(p, {config.Path() + "/missing.tolvane2_all", library},
                      {{"TL2_INSTANCE_DIR", config.Path() + "/instance"}}))
        << p.GetError();
    ASSERT_TRUE(p.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << p.GetOutput();
    std::error_code error;
    const std::string proc = "/proc/" + std::to_string(p.GetPid()) + "/fd/2";
    EXPECT_EQ(std::filesystem::read_symlink(proc, error).string(), "/dev/null") << error.message();
    ::kill(p.GetPid(), SIGTERM);
    EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
    EXPECT_EQ(ReadFileBytes(library), before);
    EXPECT_TRUE(std::filesystem::exists(config.SettingsFile()));
}

// A display number that nobody serves here: no socket for it, neither in
// the abstract namespace nor as a file.
std::string UnservedDisplay()
{
    for (int n = 4000; n < 5000; ++n) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
        if (std::filesystem::exists(path))
            continue;
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool answered = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                                                   socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!answered)
            return ":" + std::to_string(n);
    }
    return {};
}

// A start from a text console, or over ssh without X forwarding: no display
// named, or nobody at the one named. It says so in the editor's words and
// ends with status 1, neither with Qt's advice to reinstall nor with an
// abort, having written nothing; "--version" needs no screen. A person at
// a text console is told first to start the editor from a desktop session,
// a script last how to run it without a screen. Qt takes no
// "-platform=NAME": that names no display.
TEST_F(EditorStartNoDisplay, SaysThereIsNoDisplayAndEndsWithStatusOne)
{
    const std::string unserved = UnservedDisplay();
    ASSERT_FALSE(unserved.empty());
    const std::string orOffscreen = ", or QT_QPA_PLATFORM=offscreen to run without a screen";
    const std::string none = "Tolvane 2 Sound Editor: there is no display to show the editor on: start it from a "
                             "desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY" +
                             orOffscreen;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> display;
        std::vector<std::string> args;
        int32_t status;
        std::string said;
    };
    const Case cases[] = {
        {"nothing named", {}, {}, 1, none},
        {"nobody at DISPLAY",
         {{"DISPLAY", unserved}},
         {},
         1,
         "Tolvane 2 Sound Editor: nobody answers at the display \"" + unserved +
             "\" (DISPLAY) to show the editor on: set DISPLAY (X11) or WAYLAND_DISPLAY to one that runs" + orOffscreen},
        {"nobody at WAYLAND_DISPLAY",
         {{"WAYLAND_DISPLAY", "garbage"}},
         {},
         1,
         "Tolvane 2 Sound Editor: nobody answers at the Wayland display \"garbage\" (WAYLAND_DISPLAY) to show the "
         "editor on: set DISPLAY (X11) or WAYLAND_DISPLAY to one that runs" +
             orOffscreen},
        // The name as it is, whatever it holds; a control byte as U+FFFD.
        {"a display name outside ASCII",
         {{"WAYLAND_DISPLAY", "wayland-\xC3\xA9\x1B"}},
         {},
         1,
         "Tolvane 2 Sound Editor: nobody answers at the Wayland display \"wayland-\xC3\xA9\xEF\xBF\xBD\" "
         "(WAYLAND_DISPLAY) to show the editor on"},
        {"a platform joined on with =", {}, {"-platform=offscreen"}, 1, none},
        {"--version", {}, {"--version"}, 0, "Tolvane 2 Sound Editor "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConfigFolder config;
        ASSERT_FALSE(config.Path().empty());
        CTestProcess p;
        Env env = {{"TL2_INSTANCE_DIR", config.Path()}};
        env.insert(env.end(), c.display.begin(), c.display.end());
        ASSERT_TRUE(StartWithoutDisplay(p, c.args, config, env)) << p.GetError();
        EXPECT_EQ(p.WaitForExit(kWaitMs), c.status) << p.GetOutput();
        const std::string& out = p.GetOutput();
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        for (const char* qt : {"Reinstalling", "qt.qpa", "could not connect", "platform plugin"})
            EXPECT_EQ(out.find(qt), std::string::npos) << out;
        EXPECT_EQ(out.find("started"), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(config.SettingsFile()));
    }
}

// The platform's own words speak of the program: the editor's noun, and
// its variable that shortens the wait for a display, are the editor's to
// hand down. A program of the platform alone says the same without them.
TEST_F(EditorStartNoDisplay, APlatformProgramSaysItInThePlatformsWords)
{
    std::string tool;
    TL2_TEST_PROGRAM(tool, "tl2quitsignal");
    CTestProcess p;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
        p.Unset(name);
    // Empty, as none: a tool of the tests would set it were it missing.
    ASSERT_TRUE(p.Start(tool, {}, {{"QT_QPA_PLATFORM", ""}})) << p.GetError();
    EXPECT_EQ(p.WaitForExit(kWaitMs), 1) << p.GetOutput();
    EXPECT_EQ(p.GetOutput(), "there is no display to show the program on: start it from a desktop session, or set "
                             "DISPLAY (X11) or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without a "
                             "screen\n");
}

// Qt's own "-platform NAME" (or "--platform NAME") names the screen as
// QT_QPA_PLATFORM does: with no display variable the editor starts on it,
// the value names no file, the files after it still open, and SIGTERM
// ends it in order.
TEST_F(EditorStartNoDisplay, QtsPlatformOptionIsHeardAndItsValueIsNoFile)
{
    struct Case {
        std::vector<std::string> option;
    };
    const Case cases[] = {{{"-platform", "offscreen"}}, {{"--platform", "offscreen"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.front());
        CConfigFolder config;
        ASSERT_FALSE(config.Path().empty());
        ASSERT_TRUE(SaveTestLibrary(config.Path() + "/Good.tolvane2_all"));
        std::vector<std::string> args = c.option;
        args.push_back(config.Path() + "/Good.tolvane2_all");
        CTestProcess p;
        p.SetWorkingFolder(config.Path());
        ASSERT_TRUE(StartWithoutDisplay(p, args, config, {{"TL2_INSTANCE_DIR", config.Path()}})) << p.GetError();
        WaitForEachLine(p, {"File opened \"Good.tolvane2_all\"", "Tolvane 2 Sound Editor started"});
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("\"offscreen\""), std::string::npos) << "taken for a file: " << p.GetOutput();
        EXPECT_TRUE(std::filesystem::exists(config.SettingsFile()));
    }
}

// An X server that takes connections and never answers, as a stopped
// Xvfb or a stuck forwarding does: a socket listening where Xlib looks
// first for a display (the abstract namespace), never read.
class CSilentDisplay {
public:
    CSilentDisplay()
    {
        for (int n = 4000; n < 5000 && m_iFd < 0; ++n) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(path))
                continue;
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return;
            // Another test's display is in use: bind says so.
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                       socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0 &&
                ::listen(fd, 8) == 0) {
                m_iFd = fd;
                m_sName = ":" + std::to_string(n);
            } else {
                ::close(fd);
            }
        }
    }
    ~CSilentDisplay()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CSilentDisplay(const CSilentDisplay&) = delete;
    CSilentDisplay& operator=(const CSilentDisplay&) = delete;
    // ":N"; empty when none could be made.
    const std::string& Name() const { return m_sName; }

private:
    int m_iFd = -1;
    std::string m_sName;
};

// A display that took the connection and never answers held the start for
// ever, saying nothing: after a while (shortened here) the start names it
// and ends with status 1, having written nothing.
TEST_F(EditorStartNoDisplay, ADisplayThatNeverAnswersIsNamedAndTheStartEndsWithStatusOne)
{
    const CSilentDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const CConfigFolder& config = m_mConfig;
    CTestProcess p;
    ASSERT_TRUE(StartWithoutDisplay(
        p, {}, config,
        {{"TL2_INSTANCE_DIR", config.Path()}, {"DISPLAY", display.Name()}, {"TL2_DISPLAY_WAIT_MS", "2000"}}))
        << p.GetError();
    EXPECT_EQ(p.WaitForExit(kWaitMs), 1) << p.GetOutput();
    const std::string said = "Tolvane 2 Sound Editor: the display \"" + display.Name() +
                             "\" (DISPLAY) does not answer (it took the connection, but nothing came in 2 seconds): "
                             "set DISPLAY (X11) or WAYLAND_DISPLAY to one that runs, or QT_QPA_PLATFORM=offscreen to "
                             "run without a screen\n";
    EXPECT_NE(p.GetOutput().find(said), std::string::npos) << p.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(config.SettingsFile()));
}

TEST_F(EditorStartVersion, PrintsNameAndVersionAndExits)
{
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {{{"--version"}}, {{"Lib.tolvane2_all", "--version"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        CTestProcess p;
        ASSERT_TRUE(Start(p, c.args)) << p.GetError();
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        const std::string out = p.GetOutput();
        EXPECT_EQ(out.find("started"), std::string::npos) << out;
        const size_t at = out.find("Tolvane 2 Sound Editor ");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string version = out.substr(at + 23);
        EXPECT_EQ(version.find_first_not_of("0123456789.\n"), std::string::npos) << out;
        EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << out;
    }
}

// "--help" says how to start the editor, on the standard output, and ends
// before anything starts, with no screen needed: the files it takes, its
// options and the variables it reads.
TEST_F(EditorStartHelp, PrintsHowToStartTheEditorAndEnds)
{
    CPipeReader error;
    error.Start();
    CTestProcess p;
    p.SetStandardError(error.Writer());
    ASSERT_TRUE(StartWithoutDisplay(p, {"Lib.tolvane2_all", "--help"}, m_mConfig)) << p.GetError();
    EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
    const std::string out = p.GetOutput();
    EXPECT_EQ(out.compare(0, 23, "Tolvane 2 Sound Editor "), 0) << out;
    for (const char* said :
         {"\nUsage: tl2editor [OPTION...] [FILE...]\n", "file://", ".tolvane2_all", "--help", "--version",
          "-platform NAME", "--  ", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TL2_MIDI_BACKEND",
          "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TL2_INSTANCE_DIR", "TL2_RESOURCE_DIR"})
        EXPECT_NE(out.find(said), std::string::npos) << said << " in:\n" << out;
    EXPECT_EQ(out.find("started"), std::string::npos) << out;
    EXPECT_EQ(error.Take(), "");
}

// What "--help" and "--version" print is checked to its end: into a full
// disk the start says so and ends with status 1.
TEST_F(EditorStartHelp, AnOutputThatTakesNothingEndsWithStatusOne)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char* option;
        const char* said;
    };
    const Case cases[] = {
        {"--help", "Tolvane 2 Sound Editor: the help could not be written to the standard output ("},
        {"--version", "Tolvane 2 Sound Editor: the version could not be written to the standard output ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        CTestProcess p;
        p.SetStandardOutput(full);
        ASSERT_TRUE(Start(p, {c.option})) << p.GetError();
        EXPECT_EQ(p.WaitForExit(kWaitMs), 1) << p.GetOutput();
        EXPECT_NE(p.GetOutput().find(c.said), std::string::npos) << p.GetOutput();
    }
    ::close(full);
}

// The soft limit of a running process's open files, from the kernel's
// record of it; 0 when unreadable.
uint64_t SoftOpenFileLimit(pid_t pid)
{
    const std::vector<uint8_t> bytes = ReadFileBytes("/proc/" + std::to_string(pid) + "/limits");
    const std::string text(bytes.begin(), bytes.end());
    const std::string row = "Max open files";
    const size_t at = text.find(row);
    return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + row.size(), nullptr, 10);
}

// Too few files open at once ended the start in Qt's or GLib's words (a
// resource "damaged", a GLib error with status 133). The soft limit is
// raised as far as the hard one allows (to 1024 at least where it may);
// what is still too few ends the start with status 1, saying how many the
// editor needs and how many it may have, before anything is written.
TEST_F(EditorStartOpenFiles, TooFewEndTheStartInTheEditorsWordsAndALowSoftLimitIsRaised)
{
    struct Case {
        uint64_t soft, hard;
        bool starts;
    };
    const Case cases[] = {
        {8, 8, false},  {12, 12, false}, {16, 16, false}, {63, 63, false},
        {64, 64, true}, {8, 1000, true}, {8, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ulimit -Sn " + std::to_string(c.soft) + " -Hn " + std::to_string(c.hard));
        CConfigFolder config;
        ASSERT_FALSE(config.Path().empty());
        CTestProcess p;
        p.SetOpenFileLimit(c.soft, c.hard);
        ASSERT_TRUE(Start(p, {}, config, {})) << p.GetError();
        if (!c.starts) {
            EXPECT_EQ(p.WaitForExit(kWaitMs), 1) << p.GetOutput();
            EXPECT_EQ(p.GetOutput(), "Tolvane 2 Sound Editor: the editor needs 64 open files at once, but the system "
                                     "allows it only " +
                                         std::to_string(c.hard) +
                                         " (ulimit -n): raise the limit to 64 or more (ulimit -Hn shows how far it "
                                         "may be raised), then start it again\n");
            EXPECT_FALSE(std::filesystem::exists(config.SettingsFile()));
            continue;
        }
        ASSERT_TRUE(p.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << p.GetOutput();
        EXPECT_GE(SoftOpenFileLimit(p.GetPid()), std::min<uint64_t>(c.hard, 1024));
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        EXPECT_TRUE(std::filesystem::exists(config.SettingsFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, EditorStart,
    ::testing::Values(StartCase{"none",
                                "No MIDI system (turned off by TL2_MIDI_BACKEND=none): running without MIDI ports"},
                      StartCase{"loopback", "MIDI system: in-process loopback"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.backend); });

}  // namespace
