// The emulated instrument behind the in-process loopback, read through the
// framework's port: what every later MIDI test builds on.
#include "framework/hfc/CHfcMidi.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "tests/support/CMidiInbox.h"
#include "tests/support/EmulatedInstrument.h"
#include "tests/support/MidiPieceCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using Emu = CEmulatedInstrument;

// Limit passed to the waits of this file, far above what an answer should need, so that hitting it
// means none came.
constexpr int32_t kWait = 5000;

// Returns the index of the first device whose name equals name, or -1 when none does. Inputs and
// outputs are numbered apart, so the index is good just for the list that was searched.
int FindByName(CHfcMidi& port, bool input, const std::string& name)
{
    const int n = input ? port.GetNumMidiInDevices() : port.GetNumMidiOutDevices();
    for (int i = 0; i < n; ++i) {
        char buf[256];
        // A device whose name cannot be read is skipped, and buf is compared after a successful
        // call, so it is not read while unset.
        if (input ? port.GetMidiInDeviceName(i, buf, sizeof buf) : port.GetMidiOutDeviceName(i, buf, sizeof buf))
            if (name == buf)
                return i;
    }
    return -1;
}

// Requests go from port across the loopback to device and into emu; the answers come back the same
// way and end in inbox, the port's listener.
class EmulatedInstrumentLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loopback = PlatMidiLoopback::Create();
        // The instrument has to be attached before the port looks for it by name below.
        device = emu.AttachTo(*loopback, "Tolvane 2");
        port = std::make_unique<CHfcMidi>(loopback);
        ASSERT_TRUE(port->Create("TL2SoundEditor"));
        // Set before the input opens, so that no message can arrive while there is no listener.
        port->SetListener(&inbox);
        // The two ends are named from the device's side: its source is an input to the port, its
        // destination an output.
        ASSERT_TRUE(port->MidiInOpen(FindByName(*port, true, device->GetSourceName())));
        ASSERT_TRUE(port->MidiOutOpen(FindByName(*port, false, device->GetDestinationName())));
    }

    void TearDown() override
    {
        // gtest calls TearDown even when SetUp ended early, which can be before port was made.
        if (port) {
            port->MidiInClose();
            port->MidiOutClose();
        }
        // The port goes while its listener still exists: inbox is the last member and would
        // otherwise be destroyed before port.
        port.reset();
    }

    // Sends m and returns the next SysEx message that arrives (empty when
    // none came in time).
    Bytes Ask(Bytes m)
    {
        // Counted before sending, because the answer may be in before Out returns. The count is
        // also the index of the next entry.
        const size_t before = inbox.GetCount();
        // A failed send looks the same to the caller as a missing answer: both give an empty
        // result.
        if (!port->Out(int(m.size()), m.data()))
            return {};
        CMidiInbox::tagEntry e;
        return inbox.WaitFor(before, kWait, &e) ? e.bytes : Bytes();
    }

    // On channel 2, which the requests in these tests address. Declared first, so it is destroyed
    // after the port, device and loopback members.
    Emu emu{2};
    std::shared_ptr<PlatMidiLoopback> loopback;
    std::shared_ptr<PlatMidiLoopbackDevice> device;
    std::unique_ptr<CHfcMidi> port;
    CMidiInbox inbox;
};

}  // namespace

TEST_F(EmulatedInstrumentLoopbackTest, ReceivesAllProgramsAndGlobalSplitWithClocksInside)
{
    struct Case {
        const char* how;
        size_t split;
        bool clockFirst;  // the last packet of a dump begins with F8 and ends with F7
    };
    const Case cases[] = {
        {"a clock in the middle of every packet", 50, false},
        {"a clock leading every packet after the first", 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The clock count at the end of the loop is exact, so nothing may remain from the case
        // before.
        inbox.Clear();
        emu.SetSplit(c.split, c.clockFirst);
        for (int32_t k = 0; k < kVxNumPrograms; ++k) {
            const Bytes dump = Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 2, k));
            Bytes rec(kVxProgramRecordSize);
            int32_t number = -1;
            // The size in the failure text tells an answer that never came (0 bytes) from a
            // damaged one.
            ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgProgramDump, dump.data(), int32_t(dump.size()), rec.data(),
                                                  int32_t(rec.size()), &number))
                << "program " << k << ", " << dump.size() << " bytes";
            ASSERT_EQ(number, k);  // its own dump, not the one before
            ASSERT_EQ(rec, Emu::MakeProgramPattern(k)) << k;
        }
        const Bytes global = Ask(CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 2));
        Bytes grec(kVxGlobalRecordSize);
        ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, global.data(), int32_t(global.size()), grec.data(),
                                              int32_t(grec.size())));
        EXPECT_EQ(grec, Emu::MakeGlobalPattern());
        // Every packet held one clock; each reached the listener as a short
        // message without breaking the dump around it.
        const auto packets = [&c](size_t size) { return (size + c.split - 1) / c.split; };
        // packets rounds up: a program dump of 413 bytes makes (413 + 49) / 50 = 9 packets in the
        // first case and (413 + 63) / 64 = 7 in the second.
        EXPECT_EQ(inbox.GetShortCount(), kVxNumPrograms * packets(kVxProgramDumpSize) + packets(kVxGlobalDumpSize));
    }
}

TEST_F(EmulatedInstrumentLoopbackTest, DumpsSentAreAcknowledgedAndARefusalIsReported)
{
    emu.AddFault({Emu::EFault::Refuse, 12, 0});
    Bytes rec = Emu::MakeProgramPattern(150);
    rec[0] = 'X';
    // Both slots are sent the same record, so their contents afterwards show which dump was
    // stored.
    for (int32_t k : {11, 12}) {
        const Bytes answer = Ask(CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 2, k, rec.data(), int32_t(rec.size())));
        EXPECT_TRUE(CVxMidiProtocol::CheckMessage(k == 12 ? kVxMsgRefused : kVxMsgAccepted, answer.data(),
                                                  int32_t(answer.size())))
            << k;
    }
    EXPECT_EQ(emu.GetProgram(11), rec);
    // A refused dump leaves the slot as it was.
    EXPECT_EQ(emu.GetProgram(12), Emu::MakeProgramPattern(12));
}

TEST_F(EmulatedInstrumentLoopbackTest, SearchIdentityAndParameterChangesAtTheWireRate)
{
    emu.SetWireRate(true);
    const Bytes search = Ask(CVxMidiProtocol::BuildSearchRequest(1));
    tagVxSearchReply r{};
    ASSERT_TRUE(CVxMidiProtocol::ReadSearchReply(search.data(), int32_t(search.size()), &r));
    EXPECT_EQ(r.echo, 1);
    EXPECT_EQ(r.channel, 2);

    const Bytes id = Ask(CVxMidiProtocol::BuildIdentityRequest());
    tagVxIdentityReply i{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(id.data(), int32_t(id.size()), &i));
    EXPECT_EQ(i.family, kVxIdentityFamily);

    const Bytes pc = CVxMidiProtocol::BuildParameterChange(2, 3, 200, -1);
    Bytes copy = pc;
    ASSERT_TRUE(port->Out(int(copy.size()), copy.data()));
    // A parameter change brings no answer, so Ask would be no use here. The device has to drain
    // first, then the instrument must have taken its third message, after the search and the
    // identity request.
    ASSERT_TRUE(device->WaitIdle(kWait));
    ASSERT_TRUE(emu.WaitForReceived(3, kWait));
    const auto changes = emu.GetParameterChanges();
    ASSERT_EQ(changes.size(), 1u);
    // 200 does not fit in one 7-bit MIDI data byte and -1 is negative, so both depend on how the
    // message packs its numbers.
    EXPECT_EQ(changes[0].b, 200);
    EXPECT_EQ(changes[0].value, -1);

    // The instrument speaks first here, so the inbox is counted before it sends, as Ask does.
    const size_t before = inbox.GetCount();
    emu.SendParameterChange(0, 3, 'Q');
    CMidiInbox::tagEntry e;
    ASSERT_TRUE(inbox.WaitFor(before, kWait, &e));
    tagVxParameterChange c{};
    ASSERT_TRUE(CVxMidiProtocol::ReadParameterChange(e.bytes.data(), int32_t(e.bytes.size()), &c));
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.b, 3);
    EXPECT_EQ(c.value, 'Q');
}

TEST_F(EmulatedInstrumentLoopbackTest, AnotherChannelIsIgnoredAndAnEchoIsNoSearchReply)
{
    // The request on channel 3 goes unanswered: the first answer is the one
    // to the request on the instrument's channel that follows it.
    Bytes other3 = CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 3);
    ASSERT_TRUE(port->Out(int(other3.size()), other3.data()));
    const Bytes answer = Ask(CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramRequest, 2));
    EXPECT_TRUE(CVxMidiProtocol::IsCompleteDump(kVxMsgCurrentProgramDump, answer.data(), int32_t(answer.size())));
    ASSERT_TRUE(emu.WaitUntilIdle(kWait));
    // An answer to the channel 3 request would make this 2.
    EXPECT_EQ(inbox.GetCount(), 1u);

    // A plain echo device sends the request back: the reply reader refuses it.
    auto echo = loopback->AttachEcho("Echo");
    // A second port on the same loopback with an inbox of its own, so the count starts at 0 and
    // the fixture's traffic stays out of it.
    CHfcMidi other(loopback);
    CMidiInbox otherInbox;
    ASSERT_TRUE(other.Create("TL2SoundEditor"));
    other.SetListener(&otherInbox);
    ASSERT_TRUE(other.MidiInOpen(FindByName(other, true, echo->GetSourceName())));
    ASSERT_TRUE(other.MidiOutOpen(FindByName(other, false, echo->GetDestinationName())));
    Bytes req = CVxMidiProtocol::BuildSearchRequest(2);
    ASSERT_TRUE(other.Out(int(req.size()), req.data()));
    CMidiInbox::tagEntry e;
    ASSERT_TRUE(otherInbox.WaitFor(0, kWait, &e));
    EXPECT_FALSE(CVxMidiProtocol::ReadSearchReply(e.bytes.data(), int32_t(e.bytes.size()), nullptr));
    // otherInbox is declared after other and is destroyed first, so the input is closed while its
    // listener still exists.
    other.MidiInClose();
    other.MidiOutClose();
}

TEST_F(EmulatedInstrumentLoopbackTest, APieceThatEndsAMessageIsHandedOnAtOnce)
{
    // The shared cases choose the packets and look at inbox. This test supplies the delivery: the
    // packets enter at the device, past the instrument and its own splitting.
    RunMidiPieceCases(inbox, kWait, [this](const std::vector<Bytes>& packets) {
        device->SendPackets(packets);
        return true;
    });
}
