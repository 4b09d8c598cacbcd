// The MIDI port over the loopback: creation and names, opening by index and
// by name, short messages and asynchronous SysEx out, split and paced
// input, set-up changes, and running without ports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/hfc/CHfcMidi.h"
#include "platform/midi/PlatMidiLoopback.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Collects what the port reports, possibly on other threads. The mutex guards the vectors and each
// recording callback wakes Wait; the notification counter is atomic because it is changed without
// the lock.
struct PortListener : CHfcMidiListener {
    std::mutex m;
    std::condition_variable cv;
    std::vector<Bytes> longs;
    std::vector<Bytes> shorts;
    std::vector<int> completed, failed;
    std::atomic<int> notifications{0};

    void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& msg) override
    {
        std::lock_guard<std::mutex> l(m);
        longs.emplace_back(msg[0], msg[0] + msg.GetSize());
        cv.notify_all();
    }
    void OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage& msg) override
    {
        std::lock_guard<std::mutex> l(m);
        shorts.emplace_back(msg[0], msg[0] + msg.GetSize());
        cv.notify_all();
    }
    void OnHfcMidiOutSysExSendComplete(CHfcMidi*, int size) override
    {
        std::lock_guard<std::mutex> l(m);
        completed.push_back(size);
        cv.notify_all();
    }
    void OnHfcMidiOutSysExSendFailed(CHfcMidi*, int size) override
    {
        std::lock_guard<std::mutex> l(m);
        failed.push_back(size);
        cv.notify_all();
    }
    void OnHfcMidiNotification(CHfcMidi*, int a, int b) override
    {
        // Notifications with other arguments are ignored, so the count covers only the 0, 0 kind.
        if (a == 0 && b == 0)
            ++notifications;
    }
    // The predicate runs with the mutex held: it may read the vectors but must not lock again.
    // After five seconds the wait ends with the predicate's current value, so a lost callback
    // fails the test instead of hanging it.
    template <class Pred>
    bool Wait(Pred p)
    {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), p);
    }
};

// Gathers what the device receives into one run of bytes. Message boundaries are not kept, so
// tests wait for a byte total and then compare the whole content.
struct DeviceInbox {
    std::mutex m;
    std::condition_variable cv;
    Bytes bytes;
    void Attach(PlatMidiLoopbackDevice& d)
    {
        d.SetReceiveProc([this](const uint8_t* p, size_t n) {
            std::lock_guard<std::mutex> l(m);
            bytes.insert(bytes.end(), p, p + n);
            cv.notify_all();
        });
    }
    bool Wait(size_t n)
    {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [&]() { return bytes.size() >= n; });
    }
};

// Needs a size of at least 2, so that F0 and F7 land on different bytes.
Bytes Dump(size_t size)
{
    Bytes b(size, 0x22);
    b[0] = 0xF0;
    b[size - 1] = 0xF7;
    return b;
}

class MidiPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of attaching sets the indexes used below: "Other" is port 0 and the synth is
        // port 1, for input and output alike.
        other = loop->AttachDevice("Other", "Out", "In");
        synth = loop->AttachDevice("Tolvane 2", "MIDI Out", "MIDI In");
        inbox.Attach(*synth);
        ASSERT_TRUE(port.Create("TL2SoundEditor"));
        port.SetListener(&listener);
    }

    std::shared_ptr<PlatMidiLoopback> loop = PlatMidiLoopback::Create();
    std::shared_ptr<PlatMidiLoopbackDevice> other, synth;
    DeviceInbox inbox;
    PortListener listener;
    // Declared last because it is built from loop. It is also destroyed first, while the listener
    // it points to still exists.
    CHfcMidi port{loop};
};

TEST_F(MidiPortTest, CreateDestroyAndNames)
{
    EXPECT_FALSE(port.Create("again"));
    EXPECT_EQ(port.GetNumMidiInDevices(), 2);
    EXPECT_EQ(port.GetNumMidiOutDevices(), 2);
    char name[64];
    ASSERT_TRUE(port.GetMidiInDeviceName(1, name, sizeof name));
    // The name joins device and port with " - ". The device's "MIDI Out" is listed as an input
    // because names are given from the device's side.
    EXPECT_STREQ(name, "Tolvane 2 - MIDI Out");
    // Eight chars hold the seven of "Other -" and the terminator.
    ASSERT_TRUE(port.GetMidiOutDeviceName(0, name, 8));
    EXPECT_STREQ(name, "Other -");
    // An index past the end still returns true, with an empty name, so the return value doesn't
    // tell whether the port exists.
    ASSERT_TRUE(port.GetMidiOutDeviceName(5, name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(port.Destroy());
    EXPECT_FALSE(port.Destroy());
    EXPECT_FALSE(port.MidiOutOpen(0));
}

TEST_F(MidiPortTest, OpenByIndexAndByNameTakesTheFirstMatch)
{
    // The twin has the same port names but the higher index 2, so a search by name has to stop at
    // 1.
    auto twin = loop->AttachDevice("Tolvane 2", "MIDI Out", "MIDI In");
    EXPECT_FALSE(port.MidiInOpen(3));
    EXPECT_FALSE(port.MidiInOpen("No such port"));
    EXPECT_EQ(port.GetMidiInIndex(), -1);
    ASSERT_TRUE(port.MidiInOpen("Tolvane 2 - MIDI Out"));
    EXPECT_EQ(port.GetMidiInIndex(), 1);
    // An open input must be closed before another is opened, even at a different index.
    EXPECT_FALSE(port.MidiInOpen(0));
    ASSERT_TRUE(port.MidiOutOpen("Tolvane 2 - MIDI In"));
    EXPECT_EQ(port.GetMidiOutIndex(), 1);
    // Both devices share a name, so the connection counts are what shows which one was opened.
    EXPECT_EQ(synth->GetConnectedInputCount(), 1);
    EXPECT_EQ(twin->GetConnectedInputCount(), 0);
    port.MidiInClose();
    port.MidiOutClose();
    EXPECT_EQ(port.GetMidiInIndex(), -1);
    EXPECT_EQ(port.GetMidiOutIndex(), -1);
    EXPECT_EQ(synth->GetConnectedInputCount(), 0);
}

TEST_F(MidiPortTest, ShortMessagesGoOutByTheLengthRule)
{
    EXPECT_FALSE(port.Out(0, 0x90, 0x3C, 0x64));
    ASSERT_TRUE(port.MidiOutOpen(1));
    // The channel replaces the low half of the status: 0x97 on channel 5 goes out as 0x95.
    EXPECT_TRUE(port.Out(5, 0x97, 0x3C, 0x64));  // channel from the first argument
    // A program change is two bytes long, so the third argument 0x55 is not sent.
    EXPECT_TRUE(port.Out(static_cast<unsigned char>(0xC3), 0x07, 0x55));
    CHfcMidiMessage cc(0xB0, 0x7B, 0x00);
    // This overload reports success as 0, unlike the ones above that return true.
    EXPECT_EQ(port.Out(cc), 0);
    CHfcMidiMessage empty;
    port.Out(empty);  // nothing to send
    // 3 + 2 + 3 = 8 bytes; the empty message adds none.
    ASSERT_TRUE(inbox.Wait(8));
    EXPECT_EQ(inbox.bytes, (Bytes{0x95, 0x3C, 0x64, 0xC3, 0x07, 0xB0, 0x7B, 0x00}));
}

TEST_F(MidiPortTest, AsyncSysExCompletesAndClearsTransmitting)
{
    EXPECT_FALSE(port.Out(6, Dump(6).data()));
    ASSERT_TRUE(port.MidiOutOpen(1));
    PlatMidiLinkTiming wire;
    // Slows the link so that the transmitting state can be seen. At MIDI's 31250 bits per second
    // and ten bits per byte, 413 bytes take about 132 ms.
    wire.wireRate = true;
    synth->SetTimingFromEditor(wire);
    Bytes dump = Dump(413);
    ASSERT_TRUE(port.Out(static_cast<int>(dump.size()), dump.data()));
    dump[1] = 0x55;  // the port sent its own copy
    EXPECT_TRUE(port.IsSysExTransmitting());
    ASSERT_TRUE(listener.Wait([&]() { return !listener.completed.empty(); }));
    EXPECT_EQ(listener.completed, std::vector<int>{413});
    EXPECT_TRUE(inbox.Wait(413));
    EXPECT_EQ(inbox.bytes, Dump(413));
    // The flag may clear shortly after the completion callback, so it is polled for up to 100
    // rounds instead of being checked once.
    for (int i = 0; i < 100 && port.IsSysExTransmitting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(port.IsSysExTransmitting());

    CHfcMidiMessage msg(Dump(10).data(), 10);
    port.Out(msg);
    // The total of 2 includes the earlier 413-byte dump.
    ASSERT_TRUE(listener.Wait([&]() { return listener.completed.size() == 2; }));
    EXPECT_EQ(port.GetFailedSysExSendCount(), 0u);
}

TEST_F(MidiPortTest, FailedAsyncSendClearsTransmittingAndReportsFailure)
{
    ASSERT_TRUE(port.MidiOutOpen(1));
    PlatMidiLinkTiming wire;
    wire.wireRate = true;
    synth->SetTimingFromEditor(wire);
    ASSERT_TRUE(port.Out(413, Dump(413).data()));
    // Long enough for the send to begin, yet well short of the 132 ms or so that the dump needs at
    // MIDI speed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    synth->Detach();  // unplugged while the dump is on the wire
    ASSERT_TRUE(listener.Wait([&]() { return !listener.failed.empty(); }));
    EXPECT_EQ(listener.failed, std::vector<int>{413});
    // A send ends in one report only, either complete or failed.
    EXPECT_TRUE(listener.completed.empty());
    for (int i = 0; i < 100 && port.IsSysExTransmitting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(port.IsSysExTransmitting());
    EXPECT_EQ(port.GetFailedSysExSendCount(), 1u);
}

TEST_F(MidiPortTest, InputThroughTheLoopbackSplitAndPaced)
{
    ASSERT_TRUE(port.MidiInOpen(1));
    PlatMidiLinkTiming timing;
    // The 413 bytes arrive as six packets of 64 and one of 29, which the parser has to join again.
    timing.maxPacketSize = 64;
    synth->SetTimingToEditor(timing);
    const Bytes dump = Dump(413);
    synth->Send(dump);
    // An instrument that puts a clock inside its dump, across packets.
    synth->SendPackets({{0xF0, 0x42, 0x30}, {0xF8}, {0x00, 0x01, 0xF7, 0x90, 0x3C, 0x64}});
    // Both sends are awaited together. The clock comes out as a short message without breaking the
    // dump around it, and the note-on behind F7 follows as the second short one.
    ASSERT_TRUE(listener.Wait([&]() { return listener.longs.size() == 2 && listener.shorts.size() == 2; }));
    EXPECT_EQ(listener.longs[0], dump);
    EXPECT_EQ(listener.longs[1], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0xF7}));
    EXPECT_EQ(listener.shorts, (std::vector<Bytes>{{0xF8}, {0x90, 0x3C, 0x64}}));
}

TEST_F(MidiPortTest, SetupChangesReachTheListeners)
{
    auto extra = loop->AttachDevice("Extra");
    // Starts from zero because SetUp attached its devices before setting the listener. The count
    // is read without waiting, so the notification must have arrived by the time AttachDevice
    // returns.
    EXPECT_EQ(listener.notifications.load(), 1);
    extra->Detach();
    EXPECT_EQ(listener.notifications.load(), 2);
    port.SetListener(nullptr);
    loop->AttachDevice("More");
    EXPECT_EQ(listener.notifications.load(), 2);
}

TEST(MidiPortNoSystem, RunsWithoutPorts)
{
    // With a null system Create still succeeds. The port then lists no devices, and opening or
    // sending simply returns false.
    CHfcMidi port(nullptr);
    ASSERT_TRUE(port.Create("TL2SoundEditor"));
    EXPECT_EQ(port.GetNumMidiInDevices(), 0);
    EXPECT_EQ(port.GetNumMidiOutDevices(), 0);
    EXPECT_FALSE(port.MidiInOpen(0));
    EXPECT_FALSE(port.MidiOutOpen("Tolvane 2 - MIDI In"));
    EXPECT_FALSE(port.Out(0, 0x90, 0x3C, 0x64));
}

}  // namespace
