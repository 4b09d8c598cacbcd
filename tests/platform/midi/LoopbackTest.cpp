// The in-process MIDI loopback: devices and their names, echoes on a thread
// of their own, opening, packets, wire-rate pacing, asynchronous SysEx,
// detached devices and closed inputs, and the choice of the backend.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/PlatMidi.h"
#include "platform/midi/PlatMidiLoopback.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Collects what arrives on an input, with the thread it arrived on.
struct Collector {
    // Guards packets and threads. The input callback fills both from a thread other than the
    // test's.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Bytes> packets;
    std::vector<std::thread::id> threads;

    // The callback keeps a bare pointer to this collector, so no call may arrive once the
    // collector is gone.
    PlatMidiClient::InputProc Proc()
    {
        return [this](const uint8_t* data, size_t size, uint64_t) {
            std::lock_guard<std::mutex> lock(mutex);
            // The bytes are copied here, so nothing relies on the data pointer once the callback
            // returns. One call makes one packet, which lets a test check where the packets were
            // split.
            packets.emplace_back(data, data + size);
            threads.push_back(std::this_thread::get_id());
            cv.notify_all();
        };
    }
    // Drops the packet boundaries, so a test can compare content without caring how the link cut
    // it up.
    Bytes Joined()
    {
        std::lock_guard<std::mutex> lock(mutex);
        Bytes all;
        for (const Bytes& p : packets)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    bool WaitBytes(size_t n, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked under the lock before any sleep, so bytes that came before the
        // call count too. It asks for at least n bytes over all packets, and the result is false
        // if they have not come within ms.
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&]() {
            size_t total = 0;
            for (const Bytes& p : packets)
                total += p.size();
            return total >= n;
        });
    }
};

// Builds a SysEx message of exactly size bytes, framing included. The size must be at least 2, so
// that the F0 and the F7 each have a place.
Bytes Dump(size_t size)
{
    Bytes b(size);
    b[0] = 0xF0;
    // The mask keeps the body to 7-bit data, since a byte of 0x80 or more would read as a status
    // byte. The count wraps: byte 127 is 0x7F and byte 128 is 0x00.
    for (size_t i = 1; i + 1 < size; ++i)
        b[i] = static_cast<uint8_t>(i & 0x7F);
    b[size - 1] = 0xF7;
    return b;
}

class LoopbackTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a loopback that has
    // no devices.
    std::shared_ptr<PlatMidiLoopback> loop = PlatMidiLoopback::Create();
};

TEST_F(LoopbackTest, DevicesAppearAsClientPortNamesInAttachOrderAndLeaveOnDetach)
{
    EXPECT_TRUE(loop->ListSources().empty());
    auto client = loop->CreateClient("TL2SoundEditor");
    std::atomic<int> changes{0};
    client->SetSetupChangedProc([&]() { ++changes; });

    auto a = loop->AttachDevice("Tolvane 2", "MIDI Out", "MIDI In");
    auto b = loop->AttachDevice("Other", "Port 1", "Port 2");
    EXPECT_EQ(loop->ListSources(), (std::vector<std::string>{"Tolvane 2 - MIDI Out", "Other - Port 1"}));
    EXPECT_EQ(loop->ListDestinations(), (std::vector<std::string>{"Tolvane 2 - MIDI In", "Other - Port 2"}));
    // One change for each attach, read without waiting: the notice must have come by the time
    // AttachDevice returns.
    EXPECT_EQ(changes.load(), 2);

    a->Detach();
    // The remaining device moves up to index 0, so an index is good only until the next change of
    // devices.
    EXPECT_EQ(loop->ListSources(), (std::vector<std::string>{"Other - Port 1"}));
    EXPECT_EQ(changes.load(), 3);

    // Takes the callback away before the second detach. The count staying at 3 below shows that a
    // cleared callback is not called.
    client->SetSetupChangedProc(nullptr);
    b.reset();  // the destructor detaches too
    EXPECT_TRUE(loop->ListDestinations().empty());
    EXPECT_EQ(changes.load(), 3);
}

TEST_F(LoopbackTest, DisplayNamesCutEachPartTo255Characters)
{
    // An empty client name still leaves the separator in place.
    EXPECT_EQ(PlatMidiMakeDisplayName("", "Port"), " - Port");
    // Each part is cut on its own, not the joined text: 300 and 300 characters become 255 + 3 +
    // 255 = 513.
    const std::string name = PlatMidiMakeDisplayName(std::string(300, 'c'), std::string(300, 'p'));
    EXPECT_EQ(name, std::string(255, 'c') + " - " + std::string(255, 'p'));
}

TEST_F(LoopbackTest, EchoReturnsBytesOnAThreadOfItsOwn)
{
    auto echo = loop->AttachEcho("Echo");
    auto client = loop->CreateClient("TL2SoundEditor");
    Collector in;
    // The echo is the only device, so it has index 0 among the sources as well as the
    // destinations.
    ASSERT_TRUE(client->OpenInput(0, "HfcMidiInPort", in.Proc()));
    ASSERT_TRUE(client->OpenOutput(0, "HfcMidiOutPort"));
    EXPECT_EQ(echo->GetConnectedInputCount(), 1);

    const Bytes note{0x90, 0x3C, 0x64};
    ASSERT_TRUE(client->SendShort(note.data(), note.size()));
    ASSERT_TRUE(in.WaitBytes(3));
    EXPECT_EQ(in.Joined(), note);
    // Compares the delivering thread with the test's own. An echo delivered from inside SendShort
    // would fail here.
    EXPECT_NE(in.threads[0], std::this_thread::get_id());
    EXPECT_EQ(echo->GetReceivedByteCount(), 3u);
}

TEST_F(LoopbackTest, OpenFailsOutOfRangeAndWhenAlreadyOpen)
{
    auto dev = loop->AttachDevice("Dev");
    auto client = loop->CreateClient("c");
    Collector in;
    // With one device attached only index 0 is valid, so 1 is just past the end and -1 just before
    // the start.
    EXPECT_FALSE(client->OpenInput(1, "p", in.Proc()));
    EXPECT_FALSE(client->OpenInput(-1, "p", in.Proc()));
    EXPECT_FALSE(client->OpenOutput(1, "p"));
    ASSERT_TRUE(client->OpenInput(0, "p", in.Proc()));
    // The second open is refused without disturbing the first, which the next line finds still
    // open.
    EXPECT_FALSE(client->OpenInput(0, "p", in.Proc()));
    EXPECT_TRUE(client->InputIsOpen());
    client->CloseInput();
    EXPECT_FALSE(client->InputIsOpen());
    // No output was ever opened, as the only attempt above was out of range, so both sends must be
    // refused.
    EXPECT_FALSE(client->SendShort(reinterpret_cast<const uint8_t*>("\x90\x3C\x64"), 3));
    // A refused send reports through its return value alone. The completion fails the test if it
    // is called at all.
    EXPECT_FALSE(client->SendSysEx(Dump(10), [](bool, size_t) { FAIL() << "no completion for a refused send"; }));
}

TEST_F(LoopbackTest, SplitsIntoPacketsInOrder)
{
    auto dev = loop->AttachDevice("Dev");
    PlatMidiLinkTiming timing;
    // 413 bytes at 100 a packet give four full packets and a last one of 13.
    timing.maxPacketSize = 100;
    dev->SetTimingToEditor(timing);
    auto client = loop->CreateClient("c");
    Collector in;
    ASSERT_TRUE(client->OpenInput(0, "p", in.Proc()));

    const Bytes dump = Dump(413);
    dev->Send(dump);
    ASSERT_TRUE(in.WaitBytes(413));
    ASSERT_EQ(in.packets.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(in.packets[i].size(), 100u);
    EXPECT_EQ(in.packets[4].size(), 13u);
    EXPECT_EQ(in.Joined(), dump);

    // Exact packets, as an instrument that puts a clock inside a dump would.
    in.packets.clear();
    // These boundaries are kept as given and not merged up to the 100-byte limit: 2 + 1 + 2 bytes
    // arrive as three packets.
    dev->SendPackets({{0xF0, 0x42}, {0xF8}, {0x30, 0xF7}});
    ASSERT_TRUE(in.WaitBytes(5));
    EXPECT_EQ(in.packets, (std::vector<Bytes>{{0xF0, 0x42}, {0xF8}, {0x30, 0xF7}}));
}

TEST_F(LoopbackTest, WireRatePacingNeverDeliversEarly)
{
    auto dev = loop->AttachDevice("Dev");
    PlatMidiLinkTiming timing;
    // MIDI runs at 31250 bits a second with 10 bits to a byte, which makes 0.32 ms a byte.
    timing.wireRate = true;
    timing.delayMs = 20;
    dev->SetTimingToEditor(timing);
    auto client = loop->CreateClient("c");
    Collector in;
    ASSERT_TRUE(client->OpenInput(0, "p", in.Proc()));

    // 313 bytes take 100.16 ms on the wire, plus the 20 ms delay.
    const auto start = std::chrono::steady_clock::now();
    dev->Send(Dump(313));
    ASSERT_TRUE(in.WaitBytes(313));
    const auto took = std::chrono::steady_clock::now() - start;
    // Only the lower bound is checked, because a busy machine may deliver late. The cast drops the
    // fraction, so the expected 120.16 ms counts as 120.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 120);
}

TEST_F(LoopbackTest, AsyncSysExCompletesAfterDeliveryOnTheWorker)
{
    auto dev = loop->AttachDevice("Dev");
    std::mutex m;
    Bytes got;
    // Runs on the delivering side, so got has a mutex of its own, separate from the one that
    // guards the completion.
    dev->SetReceiveProc([&](const uint8_t* d, size_t n) {
        std::lock_guard<std::mutex> lock(m);
        got.insert(got.end(), d, d + n);
    });
    auto client = loop->CreateClient("c");
    ASSERT_TRUE(client->OpenOutput(0, "p"));

    std::mutex dm;
    std::condition_variable dcv;
    std::vector<std::pair<bool, size_t>> done;
    std::thread::id doneThread;
    const Bytes dump = Dump(413);
    // The completion takes dm and then m, while the receive callback takes only m. Keep that order
    // in new code, or the two threads could block each other.
    ASSERT_TRUE(client->SendSysEx(dump, [&](bool ok, size_t size) {
        std::lock_guard<std::mutex> lock(dm);
        {
            std::lock_guard<std::mutex> g(m);
            // Complete means delivered: the device already holds every byte.
            EXPECT_EQ(got.size(), dump.size());
        }
        done.push_back({ok, size});
        doneThread = std::this_thread::get_id();
        dcv.notify_all();
    }));
    std::unique_lock<std::mutex> lock(dm);
    // The condition also covers a completion that ran before the wait began, when its notification
    // would have found nobody waiting.
    ASSERT_TRUE(dcv.wait_for(lock, std::chrono::seconds(5), [&]() { return !done.empty(); }));
    // Comparing the whole list checks that exactly one completion had come, with success and the
    // full 413 bytes.
    EXPECT_EQ(done, (std::vector<std::pair<bool, size_t>>{{true, 413}}));
    EXPECT_NE(doneThread, std::this_thread::get_id());
    EXPECT_EQ(got, dump);
}

TEST_F(LoopbackTest, SendsToADetachedDeviceFailAndQueuedSendsFailOnClose)
{
    auto dev = loop->AttachDevice("Dev");
    PlatMidiLinkTiming slow;
    slow.wireRate = true;
    // Slows the direction from the editor to the device, the one these sends take.
    dev->SetTimingFromEditor(slow);
    auto client = loop->CreateClient("c");
    ASSERT_TRUE(client->OpenOutput(0, "p"));

    std::mutex m;
    std::vector<bool> results;
    // Shared by all the sends below. It notes only success or failure, under the lock because
    // completions come from another thread.
    auto record = [&](bool ok, size_t) {
        std::lock_guard<std::mutex> lock(m);
        results.push_back(ok);
    };
    // The first takes 132 ms on the wire; the other two wait behind it.
    ASSERT_TRUE(client->SendSysEx(Dump(413), record));
    ASSERT_TRUE(client->SendSysEx(Dump(413), record));
    ASSERT_TRUE(client->SendSysEx(Dump(413), record));
    // 20 ms is well inside the 132 ms of the first dump, so the close should find one send on the
    // wire and two queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    client->CloseOutput();
    {
        std::lock_guard<std::mutex> lock(m);
        ASSERT_EQ(results.size(), 3u);  // every completion came before the return
        // Two failures out of three: the dump already on the wire is allowed to finish, and the
        // two behind it are dropped.
        EXPECT_EQ(std::count(results.begin(), results.end(), false), 2);
    }

    // A device unplugged while a send is on the wire: the send fails.
    results.clear();
    // Closing the output did not detach the device, so it can be opened again at the same index.
    ASSERT_TRUE(client->OpenOutput(0, "p"));
    ASSERT_TRUE(client->SendSysEx(Dump(413), record));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dev->Detach();
    // Closing waits for the outstanding completion, so results can be read straight afterwards.
    client->CloseOutput();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);
}

TEST_F(LoopbackTest, NoInputCallAfterCloseInputReturns)
{
    auto dev = loop->AttachDevice("Dev");
    auto client = loop->CreateClient("c");
    std::atomic<bool> closed{false};
    std::atomic<int> late{0};
    std::atomic<int> calls{0};
    ASSERT_TRUE(client->OpenInput(0, "p", [&](const uint8_t*, size_t, uint64_t) {
        ++calls;
        // Holds each call open for a moment, so that one still running when CloseInput returns
        // would see closed set and count as late.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (closed)
            ++late;
    }));
    // At 1 ms or more a call, 200 messages make a backlog of at least 200 ms, so the close comes
    // while many are still waiting.
    for (int i = 0; i < 200; ++i)
        dev->Send(Bytes{0xF8});
    // Waits for the first call, so that the close meets a delivery in progress and not an input
    // that has yet to start.
    while (calls.load() == 0)
        std::this_thread::yield();
    client->CloseInput();
    closed = true;
    // Gives leftover messages the chance to arrive wrongly before late is read.
    dev->WaitIdle(2000);
    EXPECT_EQ(late.load(), 0);
    EXPECT_EQ(dev->GetConnectedInputCount(), 0);
}

TEST(MidiBackendChoice, EnvironmentSelectsTheBackend)
{
    struct Case {
        const char* value;
        PlatMidiBackendKind kind;
    };
    for (const Case& c : {Case{"loopback", PlatMidiBackendKind::Loopback}, Case{"none", PlatMidiBackendKind::None},
                          Case{"alsa", PlatMidiBackendKind::Alsa}, Case{"jack", PlatMidiBackendKind::Jack}}) {
        // The final 1 overwrites an earlier value, so each round sees its own choice.
        setenv("TL2_MIDI_BACKEND", c.value, 1);
        EXPECT_EQ(PlatMidiChooseBackendKind(), c.kind) << c.value;
        // The name of a kind is the same word that selects it in the environment.
        EXPECT_STREQ(PlatMidiBackendKindName(c.kind), c.value);
    }
    // The environment belongs to the whole process, so a value left here would steer later tests.
    unsetenv("TL2_MIDI_BACKEND");

    auto none = PlatMidiCreateBackend(PlatMidiBackendKind::None);
    EXPECT_FALSE(none->IsAvailable());
    EXPECT_NE(none->GetStatusText().find("No MIDI system"), std::string::npos);
    auto client = none->CreateClient("TL2SoundEditor");
    // Even without a MIDI system a client is handed out, so callers need no null check. It is the
    // opening that fails.
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->OpenOutput(0, "HfcMidiOutPort"));

    auto loop = PlatMidiLoopback::Create();
    PlatMidiSetBackend(loop);
    EXPECT_EQ(PlatMidiGetBackend(), loop);
    // The chosen backend is shared by the whole process, so it is taken out again before the test
    // ends.
    PlatMidiSetBackend(nullptr);
}

}  // namespace
