// The RtMidi backends: ALSA and JACK without their systems list nothing and
// say so; SysEx through a real JACK server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/PlatMidi.h"
#include "platform/midi/PlatMidiRtMidi.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(AlsaBackend, WithoutTheSequencerItListsNothingAndSaysSo)
{
    // The checks below describe a machine without the sequencer, so they mean nothing where one
    // exists.
    if (PlatMidiAlsaSequencerExists())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    auto alsa = PlatMidiCreateBackend(PlatMidiBackendKind::Alsa);
    EXPECT_EQ(alsa->GetKind(), PlatMidiBackendKind::Alsa);
    EXPECT_FALSE(alsa->IsAvailable());
    EXPECT_TRUE(alsa->ListSources().empty());
    EXPECT_TRUE(alsa->ListDestinations().empty());
    EXPECT_NE(alsa->GetStatusText().find("No MIDI system"), std::string::npos) << alsa->GetStatusText();
    // The status also names the device file that was looked for, which tells the user what is
    // absent.
    EXPECT_NE(alsa->GetStatusText().find("/dev/snd/seq"), std::string::npos);
    auto client = alsa->CreateClient("TL2SoundEditor");
    // The client exists, but the lists are empty, so even index 0 is out of range.
    EXPECT_FALSE(client->OpenInput(0, "HfcMidiInPort", [](const uint8_t*, size_t, uint64_t) {}));
    EXPECT_FALSE(client->OpenOutput(0, "HfcMidiOutPort"));
    EXPECT_FALSE(client->SendShort(reinterpret_cast<const uint8_t*>("\xF8"), 1));
}

TEST(JackBackend, WithoutAServerItListsNothingAndSaysSo)
{
    // Points JACK at a server name that nobody should be running. The process id keeps it apart
    // from other runs, and a real server on this machine does not disturb the test.
    setenv("JACK_DEFAULT_SERVER", ("tl2-absent-" + std::to_string(getpid())).c_str(), 1);
    EXPECT_FALSE(PlatMidiJackServerRuns());
    auto jack = PlatMidiCreateBackend(PlatMidiBackendKind::Jack);
    EXPECT_FALSE(jack->IsAvailable());
    EXPECT_TRUE(jack->ListSources().empty());
    EXPECT_NE(jack->GetStatusText().find("No MIDI system"), std::string::npos);
    unsetenv("JACK_DEFAULT_SERVER");
}

// A JACK server of this test's own, killed whatever happens.
class JackServer {
public:
    explicit JackServer(const std::string& name) : m_sName(name)
    {
        // From here two processes run this code. The parent only keeps the child's id, and the
        // child turns into jackd below.
        m_iPid = fork();
        if (m_iPid == 0) {
            // Set in the child only. The test sets the same variable in its own process to reach
            // this server.
            setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
            setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                // Sends the server's standard output and error to /dev/null, so that its messages
                // do not mix with the test's.
                dup2(null, 1);
                dup2(null, 2);
            }
            // Returns only if jackd could not be started. The last argument is cast because a
            // variadic call needs a null of pointer type to end the list.
            execlp("jackd", "jackd", "-S", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256",
                   static_cast<char*>(nullptr));
            // Leaves without running the exit handlers or flushing the buffers copied from the
            // parent, which would act twice. WaitReady sees the exit and reports failure.
            _exit(127);
        }
    }
    ~JackServer()
    {
        // Covers a failed fork and a child already reaped by WaitReady. It must come first: kill
        // with -1 would signal every process this user may signal.
        if (m_iPid <= 0)
            return;
        kill(m_iPid, SIGTERM);
        // Allows about 2 seconds, 100 tries of 20 ms, for an orderly end before the server is
        // killed.
        for (int i = 0; i < 100; ++i) {
            // With WNOHANG the call gives 0 while the child runs and its id once it has ended,
            // which also reaps it so no zombie stays behind.
            if (waitpid(m_iPid, nullptr, WNOHANG) == m_iPid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(m_iPid, SIGKILL);
        // This wait may block, since SIGKILL cannot be caught or ignored.
        waitpid(m_iPid, nullptr, 0);
    }
    // True once the server answers; false when it died or never came up.
    bool WaitReady(int ms)
    {
        if (m_iPid <= 0)
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            // Notices a child that has ended, for instance because jackd is not installed, without
            // sitting out the whole time limit.
            if (waitpid(m_iPid, nullptr, WNOHANG) == m_iPid) {
                // The child is reaped and its id may be given to another process, so the
                // destructor must not signal it.
                m_iPid = -1;
                return false;
            }
            // The check takes no name, so JACK_DEFAULT_SERVER must already name this server in the
            // calling process.
            if (PlatMidiJackServerRuns()) {
                // The socket comes a moment before the server takes clients.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::string m_sName;
    pid_t m_iPid = -1;
};

// Joins everything an input receives into one run of bytes. Packet boundaries are lost on purpose,
// as the tests here compare only content and order.
struct Inbox {
    std::mutex mutex;
    std::condition_variable cv;
    Bytes bytes;
    PlatMidiClient::InputProc Proc()
    {
        return [this](const uint8_t* d, size_t n, uint64_t) {
            std::lock_guard<std::mutex> lock(mutex);
            bytes.insert(bytes.end(), d, d + n);
            cv.notify_all();
        };
    }
    bool Wait(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&]() { return bytes.size() >= n; });
    }
};

// Turns a display name into the index the open calls take. The first match wins, and -1 means the
// name is not listed.
int IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(JackBackend, SmokeSysExThroughARealServer)
{
    // The process id and a clock value together make a clash with another run's server unlikely.
    const std::string name = "tl2midi-" + std::to_string(getpid()) + "-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000);
    // Must be set before the server is awaited and before the backend is created, because both
    // find the server through it.
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    JackServer server(name);
    // A machine where jackd cannot run skips the test instead of failing it.
    if (!server.WaitReady(10000))
        GTEST_SKIP() << "jackd -S -d dummy could not be started here";

    auto jack = PlatMidiCreateBackend(PlatMidiBackendKind::Jack);
    ASSERT_TRUE(jack->IsAvailable()) << jack->GetStatusText();
    EXPECT_EQ(jack->GetStatusText(), "MIDI system: JACK");

    // The far end publishes its ports, as the emulated instrument does.
    auto device = jack->CreateClient("TL2SmokeDevice");
    Inbox deviceIn;
    // The directions cross: the device's input appears among the destinations and its output among
    // the sources.
    ASSERT_TRUE(device->OpenVirtualInput("MIDI In", deviceIn.Proc()));
    ASSERT_TRUE(device->OpenVirtualOutput("MIDI Out"));

    auto editor = jack->CreateClient("TL2SoundEditor");
    std::vector<std::string> sources = jack->ListSources();
    std::vector<std::string> destinations = jack->ListDestinations();
    const int src = IndexOf(sources, "TL2SmokeDevice - MIDI Out");
    const int dst = IndexOf(destinations, "TL2SmokeDevice - MIDI In");
    ASSERT_GE(src, 0);
    ASSERT_GE(dst, 0);
    Inbox editorIn;
    ASSERT_TRUE(editor->OpenInput(src, "HfcMidiInPort", editorIn.Proc()));
    ASSERT_TRUE(editor->OpenOutput(dst, "HfcMidiOutPort"));
    // Our own connection ports stay out of the lists, so indices hold.
    EXPECT_EQ(jack->ListSources(), sources);
    EXPECT_EQ(jack->ListDestinations(), destinations);

    Bytes dump(413);
    dump[0] = 0xF0;
    // Steps of 7 pass through all 128 data values before repeating, since 7 and 128 share no
    // factor. Neighbouring bytes differ, so a lost or swapped stretch shows up.
    for (size_t i = 1; i < dump.size() - 1; ++i)
        dump[i] = static_cast<uint8_t>((i * 7) & 0x7F);
    dump.back() = 0xF7;

    std::mutex m;
    std::condition_variable cv;
    int completions = 0;
    bool sentOk = false;
    ASSERT_TRUE(editor->SendSysEx(dump, [&](bool ok, size_t size) {
        std::lock_guard<std::mutex> lock(m);
        // Success needs both the flag and the full size, so a partial send reported as good would
        // still fail.
        sentOk = ok && size == 413;
        ++completions;
        cv.notify_all();
    }));
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&]() { return completions == 1; }));
        EXPECT_TRUE(sentOk);
    }
    // The completion speaks for the sending side. Arrival at the device is waited for separately,
    // on its own callback.
    ASSERT_TRUE(deviceIn.Wait(dump.size(), 5000));
    EXPECT_EQ(deviceIn.bytes, dump);

    // And back the other way, a reply plus a short message.
    const Bytes reply{0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x23, 0xF7};
    // SendShort is given a complete 8-byte SysEx here, so it is not limited to three-byte
    // messages.
    ASSERT_TRUE(device->SendShort(reply.data(), reply.size()));
    const Bytes note{0x90, 0x3C, 0x64};
    ASSERT_TRUE(device->SendShort(note.data(), note.size()));
    ASSERT_TRUE(editorIn.Wait(reply.size() + note.size(), 5000));
    // Eleven bytes in the order sent, the reply first. A note that overtook the SysEx would fail
    // the comparison.
    Bytes expected = reply;
    expected.insert(expected.end(), note.begin(), note.end());
    EXPECT_EQ(editorIn.bytes, expected);

    // The clients go before the backend, and all three before the server, which is destroyed last
    // at the end of the scope.
    editor.reset();
    device.reset();
    jack.reset();
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
