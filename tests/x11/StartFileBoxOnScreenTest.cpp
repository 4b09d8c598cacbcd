// The box of a start's file that cannot be opened, on a real X display of
// the test's own: it comes up on the screen, naming the file, before the
// editor has finished starting; Return closes it, the good file named after
// it opens and the start completes. A second start then hands a library to
// that editor and ends with status 0; a start whose running editor does
// not answer says so in a box in the editor's colours and ends with status
// 1, also when nobody answers the box (it closes itself), on the screen and
// offscreen; so does one whose running editor is still starting when its
// wait ends, and one whose file the running editor did not take. A start
// that failed says why in its box; while that is up a
// later start runs the editor itself, and one SIGTERM ends the failed
// start. While a start file's box is up, each signal is refused and the
// editor goes on, and the files later starts hand over wait, each start
// told how many were kept. With TL2_RENDER_DIR set the screens are written there as PNGs,
// to be looked at. Skipped only where Xvfb is missing or cannot start, or
// where it has no XTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/support/FakeRunningEditor.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/EditorDisplayTest.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

// Generous: the sanitizer build on a machine with every core busy starts
// the editor many times slower, and a wait that holds ends at once.
constexpr int32_t kWaitMs = 60000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;
// The middle of the screen, where a box opens with no window to open over.
constexpr int32_t kBoxX = kScreenWidth / 2 - 150, kBoxY = kScreenHeight / 2 - 60;
constexpr int32_t kBoxWidth = 300, kBoxHeight = 120;

// Distinct colours in a rectangle of the screen (at most limit counted).
size_t ColoursAt(CXvfbDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h, size_t limit)
{
    std::vector<uint32_t> pixels;
    return display.ReadScreen(x, y, w, h, &pixels) ? ColoursIn(pixels, limit) : 0;
}

// A display of the test's own with XTest, for the person answering boxes,
// and a folder for its files and settings.
class StartFileBoxOnScreen : public CEditorDisplayTest {
protected:
    StartFileBoxOnScreen() : CEditorDisplayTest(kScreenWidth, kScreenHeight, kWaitMs) {}
    void SetUp() override
    {
        CEditorDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        char made[] = "/tmp/tl2boxXXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        m_sFolder = made;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_sFolder.empty())
            std::filesystem::remove_all(m_sFolder, ignored);
    }

    // Waits for the box in the middle of the empty screen and writes the
    // screen's picture.
    void WaitForTheBox(const std::string& picture)
    {
        bool shown = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!shown && std::chrono::steady_clock::now() < until) {
            shown = ColoursAt(m_mDisplay, kBoxX, kBoxY, kBoxWidth, kBoxHeight, 4) >= 4;
            if (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(shown) << "no box on the screen";
        // Drawn through: let its text settle before the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Render(picture);
    }

    // Waits for the box of that editor, and answers it with Return once the
    // keys go to it: to the editor's window, not the box answered before
    // (it may still be on the screen) nor another editor's window (which
    // may cover the middle of the screen, so that a box seems to be there).
    void AnswerTheBox(const std::string& picture, const CTestProcess& editor)
    {
        WaitForTheBox(picture);
        m_mDisplay.MovePointer(kScreenWidth / 2, kScreenHeight / 2);
        unsigned long window = 0;
        int32_t pid = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            window = m_mDisplay.GetKeyboardWindow(&pid);
            if ((pid == editor.GetPid() && window != m_iAnswered) || std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(pid, editor.GetPid()) << "the keys do not go to the box";
        m_iAnswered = window;
        m_mDisplay.Key("Return", true);
        m_mDisplay.Key("Return", false);
    }

    void Render(const std::string& name) { RenderScreen(m_mDisplay, kScreenWidth, kScreenHeight, name); }

    // A copy of the shipped resources whose interface file is the one that
    // made the old parser loop for ever (empty: no resources to copy).
    std::string DamagedResources() const
    {
        const char* shipped = std::getenv("TL2_RESOURCE_DIR");
        if (shipped == nullptr)
            return "";
        const std::string resources = m_sFolder + "/resources";
        std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(Corpus("InterfaceFile/interface-file-hang.xml"), resources + "/main.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        return resources;
    }

    // The running editor's socket in the test's folder, bound as an editor
    // binds it when it claims the lock (-1: it could not be bound).
    int BindTheSocket() const
    {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, PlatInstanceSocketPath(m_sFolder).c_str(), sizeof address.sun_path - 1);
        if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(socket);
            return -1;
        }
        return socket;
    }

    std::vector<std::pair<std::string, std::string>> Environment() const
    {
        return {{"DISPLAY", m_mDisplay.GetName()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"TL2_MIDI_BACKEND", "none"},
                {"XDG_CONFIG_HOME", m_sFolder}};
    }

    // A later start on this display that meets the editor this test plays
    // in the test's folder, more added to its environment.
    bool StartLater(CTestProcess& program, const std::vector<std::string>& files,
                    std::vector<std::pair<std::string, std::string>> more = {}) const
    {
        auto env = Environment();
        env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);
        env.insert(env.end(), more.begin(), more.end());
        program.Unset("WAYLAND_DISPLAY");
        return program.Start(m_sEditor, files, env);
    }

    std::string m_sFolder;
    // The window of the box answered last.
    unsigned long m_iAnswered = 0;
};

}  // namespace

TEST_F(StartFileBoxOnScreen, TheBoxOfAFileThatCannotBeOpenedIsAnsweredAndTheStartGoesOn)
{
    const std::string& folder = m_sFolder;
    ASSERT_TRUE(SaveTestLibrary(folder + "/Good.tolvane2_all"));
    ASSERT_TRUE(SaveTestLibrary(folder + "/Later.tolvane2_all"));

    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(m_sEditor, {folder + "/Gone.tolvane2_all", folder + "/Good.tolvane2_all"}, Environment()))
        << program.GetError();
    ASSERT_TRUE(program.WaitForLine("Can not open file \"Gone.tolvane2_all\": it does not exist.", kWaitMs))
        << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos)
        << "the start went on under the box";
    AnswerTheBox("StartFileBox", program);
    EXPECT_TRUE(program.WaitForLine("File opened \"Good.tolvane2_all\"", kWaitMs)) << program.GetOutput();
    if (program.GetOutput().find("Tolvane 2 Sound Editor started") == std::string::npos) {
        EXPECT_TRUE(program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << program.GetOutput();
    }

    // A second start on the same display hands its library over.
    CTestProcess second;
    second.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(second.Start(m_sEditor, {folder + "/Later.tolvane2_all"}, Environment())) << second.GetError();
    EXPECT_EQ(second.WaitForExit(kWaitMs), 0) << second.GetOutput();
    EXPECT_NE(second.GetOutput().find("handed 1 file"), std::string::npos) << second.GetOutput();
    EXPECT_TRUE(program.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << program.GetOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render("HandedOverOnScreen");

    ::kill(program.GetPid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
}

TEST_F(StartFileBoxOnScreen, AStartWhoseRunningEditorDoesNotAnswerSaysSoAndEnds)
{
    // This test holds the lock and never listens: an editor stuck on its
    // way out looks like this to a new start.
    PlatNote why;
    const int lock = PlatInstanceTryLock(m_sFolder, &why);
    ASSERT_GE(lock, 0) << why;
    CTestProcess program;
    ASSERT_TRUE(StartLater(program, {})) << program.GetError();
    ASSERT_TRUE(program.WaitForLine("does not answer", kWaitMs)) << program.GetOutput();
    WaitForTheBox("StartNoAnswerBox");
    // In the editor's colours: the dark window of its first scheme, not a
    // stock light box.
    std::vector<uint32_t> box;
    ASSERT_TRUE(m_mDisplay.ReadScreen(kBoxX, kBoxY, kBoxWidth, kBoxHeight, &box));
    size_t dark = 0;
    for (uint32_t p : box)
        dark += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60 ? 1 : 0;
    EXPECT_GT(dark, box.size() / 2) << "the box is not in the editor's colours";
    AnswerTheBox("StartNoAnswerBox", program);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "/VELNAR Tolvane 2 Sound Editor.json")) << "settings written";
    PlatInstanceUnlock(lock);
}

// This test holds the lock and binds the socket without listening, and
// runs: to a new start it is an editor still starting. Once the start's
// wait ends (cut short here) it says so in its box, and ends with status 1.
TEST_F(StartFileBoxOnScreen, AStartWhoseRunningEditorIsStillStartingSaysSoInABox)
{
    PlatNote why;
    const int lock = PlatInstanceTryLock(m_sFolder, &why);
    ASSERT_GE(lock, 0) << why;
    const int socket = BindTheSocket();
    ASSERT_GE(socket, 0);
    CTestProcess program;
    ASSERT_TRUE(StartLater(program, {m_sFolder + "/Any.tolvane2_all"}, {{"TL2_START_WAIT_MS", "1500"}}))
        << program.GetError();
    const std::string starting = "the editor (process " + std::to_string(::getpid()) + ")";
    ASSERT_TRUE(program.WaitForLine(starting + " is still starting", kWaitMs)) << program.GetOutput();
    ASSERT_TRUE(program.WaitForLine(starting + " was still starting after 2 s", kWaitMs)) << program.GetOutput();
    AnswerTheBox("StartStillStartingBox", program);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("does not answer"), std::string::npos) << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
    ::close(socket);
    PlatInstanceUnlock(lock);
}

// This test is an editor that says it is quitting and then never lets go
// of the lock: once the start's wait for it ends (cut short here) the start
// says so in its box, and ends with status 1.
TEST_F(StartFileBoxOnScreen, AStartWhoseRunningEditorIsStillQuittingSaysSoInABox)
{
    CFakeRunningEditor quitting(m_sFolder, CFakeRunningEditor::SayItEnds, CFakeRunningEditor::kKeepsLock);
    ASSERT_TRUE(quitting.IsListening());
    CTestProcess program;
    ASSERT_TRUE(StartLater(program, {m_sFolder + "/Any.tolvane2_all"}, {{"TL2_INSTANCE_WAIT_MS", "1500"}}))
        << program.GetError();
    const std::string running = "the editor already running (process " + std::to_string(::getpid()) + ")";
    ASSERT_TRUE(program.WaitForLine(running + " was still ending after 2 s: the file was not opened", kWaitMs))
        << program.GetOutput();
    AnswerTheBox("StartStillQuittingBox", program);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
}

// This test holds the lock and answers the start as an editor with the
// most libraries open does: the start says in a box, as well as on its
// standard error, that its file was not opened and why, and ends with
// status 1 once the box is answered.
TEST_F(StartFileBoxOnScreen, AStartWhoseFileWasNotTakenSaysSoInABox)
{
    PlatNote why;
    const int lock = PlatInstanceTryLock(m_sFolder, &why);
    ASSERT_GE(lock, 0) << why;
    const int socket = BindTheSocket();
    ASSERT_GE(socket, 0);
    ASSERT_EQ(::listen(socket, 4), 0);
    // The editor's side: the message read, the answer written, then held
    // open until the start has read it and gone.
    std::thread editor([socket] {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, kWaitMs) != 1)
            return;
        const int peer = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        char buffer[4096];
        pollfd reading{peer, POLLIN, 0};
        if (::poll(&reading, 1, kWaitMs) == 1 && ::read(peer, buffer, sizeof buffer) > 0) {
            const std::string answer = PlatHandOverEncodeAnswer(0, 1, true);
            if (::write(peer, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())) {
                while (::poll(&reading, 1, kWaitMs) == 1 && ::read(peer, buffer, sizeof buffer) > 0) {
                }
            }
        }
        ::close(peer);
    });
    CTestProcess program;
    ASSERT_TRUE(StartLater(program, {m_sFolder + "/Any.tolvane2_all"})) << program.GetError();
    ASSERT_TRUE(program.WaitForLine("the file was not taken", kWaitMs)) << program.GetOutput();
    AnswerTheBox("StartFileNotTakenBox", program);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    EXPECT_NE(program.GetOutput().find("as many libraries open as it keeps open at once"), std::string::npos)
        << program.GetOutput();
    EXPECT_NE(program.GetOutput().find("Tolvane 2 Sound Editor: Not opened: \"Any.tolvane2_all\".\n"),
              std::string::npos)
        << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
    editor.join();
    ::close(socket);
    PlatInstanceUnlock(lock);
}

// With nobody at the screen, or no screen at all, the box closes itself
// (after a time the test cuts short) and the start still ends with status 1.
// Both starts at once: each first waits its ten seconds for an answer.
TEST_F(StartFileBoxOnScreen, ABoxNobodyAnswersClosesItselfAndTheStartEnds)
{
    PlatNote why;
    const int lock = PlatInstanceTryLock(m_sFolder, &why);
    ASSERT_GE(lock, 0) << why;
    const char* const platforms[] = {"xcb", "offscreen"};
    CTestProcess programs[2];
    for (int i = 0; i < 2; ++i) {
        auto env = Environment();
        env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);
        // Long enough to be seen on the screen on a loaded machine.
        env.emplace_back("TL2_ALERT_TIMEOUT_MS", "5000");
        for (auto& variable : env) {
            if (variable.first == "QT_QPA_PLATFORM")
                variable.second = platforms[i];
        }
        programs[i].Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(programs[i].Start(m_sEditor, {}, env)) << programs[i].GetError();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(platforms[i]);
        ASSERT_TRUE(programs[i].WaitForLine("does not answer", kWaitMs)) << programs[i].GetOutput();
        if (i == 0)
            WaitForTheBox("StartNoAnswerBoxUnanswered");
        EXPECT_EQ(programs[i].WaitForExit(kWaitMs), 1) << programs[i].GetOutput();
    }
    EXPECT_LT(ColoursAt(m_mDisplay, kBoxX, kBoxY, kBoxWidth, kBoxHeight, 4), 4u) << "the box stayed up";
    PlatInstanceUnlock(lock);
}

// An editor that holds the connection but never answers (stopped, or hung)
// has not taken the files: the later start says so instead of claiming it
// handed them over.
TEST_F(StartFileBoxOnScreen, AStartWhoseRunningEditorIsStoppedSaysItDoesNotAnswer)
{
    ASSERT_TRUE(SaveTestLibrary(m_sFolder + "/Later.tolvane2_all"));
    CTestProcess running;
    running.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(running.Start(m_sEditor, {}, Environment())) << running.GetError();
    ASSERT_TRUE(running.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << running.GetOutput();
    ASSERT_TRUE(running.Suspend());

    CTestProcess later;
    later.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(later.Start(m_sEditor, {m_sFolder + "/Later.tolvane2_all"}, Environment())) << later.GetError();
    const bool said = later.WaitForLine("does not answer", kWaitMs);
    EXPECT_TRUE(said) << later.GetOutput();
    EXPECT_EQ(later.GetOutput().find("handed 1 file"), std::string::npos) << later.GetOutput();
    if (said) {
        AnswerTheBox("StoppedEditorBox", later);
        EXPECT_EQ(later.WaitForExit(kWaitMs), 1) << later.GetOutput();
    }
    later.Stop();

    ::kill(running.GetPid(), SIGCONT);
    ::kill(running.GetPid(), SIGTERM);
    EXPECT_EQ(running.WaitForExit(kWaitMs), 0) << running.GetOutput();
}

// A damaged installation (the interface file that made the old parser
// loop for ever): the start says which file and where, in a box as on the
// standard error, and once both boxes are answered ends with status 1,
// the settings unwritten.
TEST_F(StartFileBoxOnScreen, AStartWithADamagedInterfaceFileSaysWhyAndEnds)
{
    const std::string resources = DamagedResources();
    ASSERT_FALSE(resources.empty());
    auto env = Environment();
    env.emplace_back("TL2_RESOURCE_DIR", resources);
    env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);

    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.Start(m_sEditor, {}, env)) << program.GetError();
    ASSERT_TRUE(program.WaitForLine("The interface file \"main.xml\" is damaged (line 4, column 17", kWaitMs))
        << program.GetOutput();
    AnswerTheBox("DamagedInterfaceFileBox", program);
    ASSERT_TRUE(program.WaitForLine("could not be initialised", kWaitMs)) << program.GetOutput();
    AnswerTheBox("DamagedInterfaceFileSecondBox", program);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    // Both boxes were answered: one that is not closes itself only after
    // 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25));
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "/VELNAR Tolvane 2 Sound Editor.json")) << "settings written";
}

// While a start that failed shows why, it is no longer the running editor:
// a later start with a library runs the editor itself and opens it (it is
// never told its file was handed over), and one SIGTERM ends the failed
// start at once, its box still up (nothing is open to save there).
TEST_F(StartFileBoxOnScreen, AFailedStartLetsALaterStartRunAndEndsOnOneSigterm)
{
    const std::string resources = DamagedResources();
    ASSERT_FALSE(resources.empty());
    ASSERT_TRUE(SaveTestLibrary(m_sFolder + "/Later.tolvane2_all"));
    auto env = Environment();
    env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);

    CTestProcess failed;
    failed.Unset("WAYLAND_DISPLAY");
    auto failedEnv = env;
    failedEnv.emplace_back("TL2_RESOURCE_DIR", resources);
    // Long enough for the later start; shorter than the test's waits, so
    // that a box the signal did not end closes itself with status 1.
    failedEnv.emplace_back("TL2_ALERT_TIMEOUT_MS", "20000");
    ASSERT_TRUE(failed.Start(m_sEditor, {}, failedEnv)) << failed.GetError();
    ASSERT_TRUE(failed.WaitForLine("The interface file \"main.xml\" is damaged", kWaitMs)) << failed.GetOutput();
    WaitForTheBox("FailedStartBoxUp");

    CTestProcess later;
    later.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(later.Start(m_sEditor, {m_sFolder + "/Later.tolvane2_all"}, env)) << later.GetError();
    EXPECT_TRUE(later.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << later.GetOutput();
    EXPECT_EQ(later.GetOutput().find("handed"), std::string::npos) << later.GetOutput();
    EXPECT_TRUE(later.IsRunning()) << later.GetOutput();

    ::kill(failed.GetPid(), SIGTERM);
    // -1: ended by the signal, not by its box closing itself (status 1).
    EXPECT_EQ(failed.WaitForExit(kWaitMs), -1) << failed.GetOutput();
    EXPECT_EQ(failed.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << failed.GetOutput();

    ::kill(later.GetPid(), SIGTERM);
    EXPECT_EQ(later.WaitForExit(kWaitMs), 0) << later.GetOutput();
}

// While the box of a start file is up, the editor cannot quit before its
// start is done: each signal is refused, and said so, and the editor goes
// on; none ends it unasked (nor writes its settings). (Offscreen the box
// answers itself: only a screen keeps one up.)
TEST_F(StartFileBoxOnScreen, WhileTheBoxIsUpEachSignalIsRefusedAndTheEditorGoesOn)
{
    const std::string readme = m_sFolder + "/readme.txt";
    WriteFileBytes(readme, {'h', 'e', 'l', 'l', 'o'});
    auto env = Environment();
    env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);
    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(m_sEditor, {readme}, env)) << program.GetError();
    ASSERT_TRUE(program.WaitForLine("Can not open file \"readme.txt\": not a Tolvane 2 file.", kWaitMs))
        << program.GetOutput();
    WaitForTheBox("NotOursBoxUp");
    for (int sig : {SIGTERM, SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        ::kill(program.GetPid(), sig);
        EXPECT_TRUE(program.WaitForLine("Quit request ignored: a dialog is open", kWaitMs)) << program.GetOutput();
        EXPECT_TRUE(program.IsRunning());
    }
    ::kill(program.GetPid(), SIGKILL);
    program.WaitForExit(kWaitMs);
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor stopped"), std::string::npos) << program.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "/VELNAR Tolvane 2 Sound Editor.json")) << "settings written";
}

// The first start's file is not there: its box stays up (nobody here
// answers it), and every file handed over meanwhile waits, up to 256 from
// all the starts together. Each later start is told how many of its files
// were kept, and the editor says the same count.
TEST_F(StartFileBoxOnScreen, WhileTheEditorIsBusyEachStartIsToldHowManyOfItsFilesItKept)
{
    auto env = Environment();
    env.emplace_back(kPlatInstanceFolderVariable, m_sFolder);
    CTestProcess first;
    first.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(first.Start(m_sEditor, {m_sFolder + "/Gone.tolvane2_all"}, env)) << first.GetError();
    ASSERT_TRUE(first.WaitForLine("Can not open file \"Gone.tolvane2_all\"", kWaitMs)) << first.GetOutput();
    WaitForTheBox("BusyEditorBoxUp");
    const auto printed = [&first](const std::string& line) {
        return first.GetOutput().find(line) != std::string::npos || first.WaitForLine(line, kWaitMs);
    };
    const auto names = [this](const std::string& stem, int count) {
        std::vector<std::string> args;
        for (int i = 0; i < count; ++i)
            args.push_back(m_sFolder + "/" + stem + std::to_string(i) + ".tolvane2_all");
        return args;
    };
    // Files that may be libraries take their places: a name of nothing
    // would take none. Never read here, so empty will do.
    const auto files = [&names](const std::string& stem, int count) {
        std::vector<std::string> args = names(stem, count);
        for (const std::string& path : args)
            if (!std::filesystem::exists(path))
                WriteFileBytes(path, {});
        return args;
    };
    // One file under many names takes one library window's place, and a
    // place in the waiting files for each name.
    ASSERT_TRUE(SaveTestLibrary(m_sFolder + "/a0.tolvane2_all"));
    const auto otherNames = [&](const std::string& stem, int count) {
        std::vector<std::string> args = names(stem, count);
        for (const std::string& link : args)
            std::filesystem::create_symlink(m_sFolder + "/a0.tolvane2_all", link);
        return args;
    };
    const std::string running = "the editor already running (process " + std::to_string(first.GetPid()) + ")";
    const std::string most = "has as many libraries open as it keeps open at once";
    const std::string places = "0 libraries are open and 100 about to open, the most at once";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string says;
        std::string editorSays;  // the same count, on the editor's side
    };
    // Room is counted twice: 256 files waiting, and a library window for
    // each file among the 100 open at once; each start hears the count of
    // the bound it met, and the editor says the same.
    const Case cases[] = {
        {"files in several messages, all kept", files("a", 70), 0, "handed 70 files to " + running, ""},
        {"more than there are library windows for", files("b", 50), 1,
         "handed 30 of 50 files to " + running + "; 20 were not taken: it " + most,
         "20 of a start's 50 files were turned away: " + places},
        {"a start of 3000 files, none of which fit", files("e", 3000), 1,
         running + " " + most + ": none of the 3000 files were taken",
         "3000 of a start's 3000 files were turned away: " + places},
        {"names of a file waiting already: no window, but they wait", otherNames("f", 200), 1,
         "handed 156 of 200 files to " + running + "; 44 were not taken: it is busy, with too many waiting to open",
         "44 of a start's 200 files were turned away: 256 are waiting to open"},
        {"no room left", otherNames("c", 1), 1, running + " is busy: the file was not taken",
         "a start's file was turned away: 256 are waiting to open"},
        {"the same file many times is one", std::vector<std::string>(300, files("d", 1).front()), 1,
         running + " is busy: the file was not taken", ""},
        {"no files: coming forward costs no room", {}, 0, "asked " + running + " to come forward", ""},
    };
    // A start told that not all its files were taken says so in a box of
    // its own too (another test looks at it): here it closes itself.
    auto laterEnv = env;
    laterEnv.emplace_back("TL2_ALERT_TIMEOUT_MS", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestProcess later;
        later.Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(later.Start(m_sEditor, c.args, laterEnv)) << later.GetError();
        EXPECT_EQ(later.WaitForExit(kWaitMs), c.status) << later.GetOutput();
        EXPECT_NE(later.GetOutput().find(c.says), std::string::npos) << later.GetOutput();
        if (!c.editorSays.empty()) {
            EXPECT_TRUE(printed(c.editorSays)) << first.GetOutput();
        }
    }
    EXPECT_TRUE(first.IsRunning()) << first.GetOutput();
    first.Stop();
}
