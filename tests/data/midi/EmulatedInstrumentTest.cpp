// The emulated instrument the MIDI tests talk to: device search and
// identity on any channel, dump requests on its own, dumps taken and
// acknowledged, refusals, faulty answers, split SysEx with clocks inside,
// malformed input dropped, and parameter changes both ways.
#include "tests/support/EmulatedInstrument.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Emu = CEmulatedInstrument;

constexpr int32_t kWait = 5000;

// Talks to the instrument without a port or loopback: Send hands bytes straight to Receive, and
// the sender installed in SetUp collects what comes back in wire.
class EmulatedInstrumentTest : public ::testing::Test {
protected:
    void SetUp() override { emu.SetSender(wire.AsSender()); }

    void Send(const Bytes& m) { emu.Receive(m.data(), m.size()); }

    // Sends m and returns the next answer (empty when none came).
    Bytes Ask(const Bytes& m)
    {
        // Also the index the next answer will have in wire.
        const size_t before = wire.GetMessages().size();
        Send(m);
        // Waits for the instrument to finish rather than for a message, so a request that is
        // rightly left unanswered need not use up the whole of kWait.
        if (!emu.WaitUntilIdle(kWait) || wire.GetMessages().size() <= before)
            return {};
        // The first new answer; further ones stay in wire, where a test that expects several reads
        // them itself.
        return wire.GetMessages()[before];
    }

    // The whole acknowledgement, so tests can compare an answer byte for byte instead of checking
    // just its type.
    Bytes Ack(int32_t tmpl, int32_t channel) { return CVxMidiProtocol::BuildMessage(tmpl, channel); }

    CSysExCollector wire;
    // Declared after wire and so destroyed before it: the collector outlives the instrument that
    // sends to it.
    Emu emu{5};
};

}  // namespace

TEST_F(EmulatedInstrumentTest, AnswersDeviceSearchAndIdentityOnAnyChannel)
{
    const Bytes reply = Ask(CVxMidiProtocol::BuildSearchRequest(3));
    tagVxSearchReply r{};
    ASSERT_TRUE(CVxMidiProtocol::ReadSearchReply(reply.data(), int32_t(reply.size()), &r));
    // The reply returns the 3 given in the request and adds the instrument's own channel, 5.
    EXPECT_EQ(r.echo, 3);
    EXPECT_EQ(r.channel, 5);
    EXPECT_TRUE(CVxMidiProtocol::IsTargetDevice(r));

    const Bytes id = Ask(CVxMidiProtocol::BuildIdentityRequest());
    tagVxIdentityReply i{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(id.data(), int32_t(id.size()), &i));
    EXPECT_EQ(i.family, kVxIdentityFamily);
    EXPECT_EQ(i.channel, 5);

    // An Identity Request for another device id goes unanswered.
    EXPECT_TRUE(Ask({0xF0, 0x7E, 0x02, 0x06, 0x01, 0xF7}).empty());
}

TEST_F(EmulatedInstrumentTest, AnswersDumpRequestsOnlyOnItsChannel)
{
    // Well-formed requests for channels 4 and 0, which an instrument on channel 5 must leave
    // unanswered.
    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 4, 130)).empty());
    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 0)).empty());

    const Bytes dump = Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 130));
    ASSERT_EQ(dump.size(), size_t(kVxProgramDumpSize));
    Bytes rec(kVxProgramRecordSize);
    int32_t number = -1;
    ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgProgramDump, dump.data(), int32_t(dump.size()), rec.data(),
                                          int32_t(rec.size()), &number));
    // 130 is above 127, so the number has to survive being spread over two 7-bit data bytes.
    EXPECT_EQ(number, 130);
    EXPECT_EQ(rec, Emu::MakeProgramPattern(130));
    // The low four bits of the third byte match the channel, 5.
    EXPECT_EQ(dump[2], 0x35);

    const Bytes current = Ask(CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramRequest, 5));
    ASSERT_EQ(current.size(), size_t(kVxCurrentProgramDumpSize));
    ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgCurrentProgramDump, current.data(), int32_t(current.size()), rec.data(),
                                          int32_t(rec.size())));
    // Compared with what the instrument holds now, since the edit buffer is not one of the
    // numbered programs.
    EXPECT_EQ(rec, emu.GetProgram(Emu::kTargetEditBuffer));

    const Bytes global = Ask(CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 5));
    ASSERT_EQ(global.size(), size_t(kVxGlobalDumpSize));
    Bytes grec(kVxGlobalRecordSize);
    ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, global.data(), int32_t(global.size()), grec.data(),
                                          int32_t(grec.size())));
    EXPECT_EQ(grec, Emu::MakeGlobalPattern());

    // A program number beyond 199 is reported as an error.
    EXPECT_EQ(Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 200)), Ack(kVxMsgError, 5));
}

TEST_F(EmulatedInstrumentTest, TakesDumpsAndAcknowledgesThem)
{
    Bytes rec = Emu::MakeProgramPattern(7);
    // A byte with its top bit set cannot travel as a MIDI data byte, so the record comes back
    // right only if packing and unpacking agree.
    rec[100] = 0xAB;
    EXPECT_EQ(Ask(CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 5, 12, rec.data(), int32_t(rec.size()))),
              Ack(kVxMsgAccepted, 5));
    // The record, made from pattern 7, is stored under the number in the dump, 12.
    EXPECT_EQ(emu.GetProgram(12), rec);

    EXPECT_EQ(Ask(CVxMidiProtocol::BuildDump(kVxMsgCurrentProgramDump, 5, 0, rec.data(), int32_t(rec.size()))),
              Ack(kVxMsgAccepted, 5));
    EXPECT_EQ(emu.GetProgram(Emu::kTargetEditBuffer), rec);

    Bytes g(kVxGlobalRecordSize, 0x99);
    EXPECT_EQ(Ask(CVxMidiProtocol::BuildDump(kVxMsgGlobalDump, 5, 0, g.data(), int32_t(g.size()))),
              Ack(kVxMsgAccepted, 5));
    EXPECT_EQ(emu.GetGlobal(), g);

    // Headers of dumps with nothing behind them: errors.
    for (int32_t t : {int32_t(kVxMsgCurrentProgramDump), int32_t(kVxMsgProgramDump), int32_t(kVxMsgGlobalDump)}) {
        Bytes bare = CVxMidiProtocol::BuildMessage(t, 5);
        // Seven header bytes and the closing F7 remain. A program dump carries its number from
        // offset 7, so here even that is gone.
        bare.resize(7);
        bare.push_back(0xF7);
        EXPECT_EQ(Ask(bare), Ack(kVxMsgError, 5)) << t;
    }

    // A dump short of its record: error, nothing stored.
    Bytes shortDump = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 5, 13, rec.data(), int32_t(rec.size()));
    // Takes out the two bytes before the final F7. The message is still properly framed, so it is
    // the length check that must catch it.
    shortDump.erase(shortDump.end() - 3, shortDump.end() - 1);
    EXPECT_EQ(Ask(shortDump), Ack(kVxMsgError, 5));
    EXPECT_EQ(emu.GetProgram(13), Emu::MakeProgramPattern(13));
}

TEST_F(EmulatedInstrumentTest, RefusesOrReportsAnErrorAtProgramK)
{
    emu.AddFault({Emu::EFault::Refuse, 12, 0});
    emu.AddFault({Emu::EFault::Error, 57, 0});
    const Bytes rec = Emu::MakeProgramPattern(0);
    // 11 has no fault and shows that the faults act on their own program alone.
    for (int32_t k : {11, 12, 57}) {
        const Bytes answer = Ask(CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 5, k, rec.data(), int32_t(rec.size())));
        EXPECT_EQ(answer, Ack(k == 12 ? kVxMsgRefused : k == 57 ? kVxMsgError : kVxMsgAccepted, 5)) << k;
    }
    EXPECT_EQ(emu.GetProgram(12), Emu::MakeProgramPattern(12));
    // The Error fault at 57 answers a request for the program as well as a dump sent to it.
    EXPECT_EQ(Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 57)), Ack(kVxMsgError, 5));
}

TEST_F(EmulatedInstrumentTest, FaultyAnswers)
{
    // The last value depends on the kind of fault: bytes cut from the dump for ShortDump, an
    // offset to the number for WrongNumber, a delay for LateDump.
    emu.AddFault({Emu::EFault::ShortDump, 3, 2});
    emu.AddFault({Emu::EFault::WrongNumber, 4, 1});
    emu.AddFault({Emu::EFault::Silent, 5, 0});
    emu.AddFault({Emu::EFault::LateDump, 6, 50});
    emu.AddFault({Emu::EFault::ShortDump, Emu::kTargetEditBuffer, 1});

    const Bytes shortDump = Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 3));
    EXPECT_EQ(shortDump.size(), size_t(kVxProgramDumpSize - 2));
    // The cut dump still ends in F7, so a reader has to notice the missing bytes by length.
    EXPECT_EQ(shortDump.back(), 0xF7);
    EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(kVxMsgProgramDump, shortDump.data(), int32_t(shortDump.size())));

    const Bytes wrong = Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 4));
    ASSERT_EQ(wrong.size(), size_t(kVxProgramDumpSize));
    // Program 4 was asked for; the fault's offset of 1 makes the dump say 5.
    EXPECT_EQ(CVxMidiProtocol::Read14(&wrong[7]), 5);

    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 5)).empty());

    // The late dump still comes, and nothing overtakes it.
    Send(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 6));
    // Sent without waiting for program 6, so that a quick answer would have the chance to arrive
    // first.
    Send(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 7));
    // The short dump and the wrong number are already messages 0 and 1, and the silent request
    // added none, so the late dump is 2 and its follower 3.
    ASSERT_TRUE(wire.WaitFor(4, kWait));
    const auto all = wire.GetMessages();
    EXPECT_EQ(CVxMidiProtocol::Read14(&all[2][7]), 6);
    EXPECT_EQ(CVxMidiProtocol::Read14(&all[3][7]), 7);

    const Bytes current = Ask(CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramRequest, 5));
    // A full edit buffer dump is 411 bytes, two fewer than a program dump as it has no number; the
    // fault cuts one more.
    EXPECT_EQ(current.size(), 410u);

    emu.ClearFaults();
    EXPECT_EQ(Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 5)).size(), size_t(kVxProgramDumpSize));
}

TEST_F(EmulatedInstrumentTest, SilentIdentityTwiceAndAnotherFamily)
{
    emu.SetSilent(true);
    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildIdentityRequest()).empty());
    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildSearchRequest(1)).empty());
    // This one is on the instrument's own channel, so silence is the sole reason for the missing
    // answer.
    EXPECT_TRUE(Ask(CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 5)).empty());
    emu.SetSilent(false);

    emu.SetIdentityTwice(true);
    emu.SetIdentityFamily(0x10);
    // Send instead of Ask, which would hand back the first of the two replies and hide the second.
    Send(CVxMidiProtocol::BuildIdentityRequest());
    ASSERT_TRUE(emu.WaitUntilIdle(kWait));
    const auto all = wire.GetMessages();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], all[1]);
    tagVxIdentityReply r{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(all[0].data(), 15, &r));
    EXPECT_EQ(r.family, 0x10);
}

TEST_F(EmulatedInstrumentTest, SplitsItsSysExWithClocksInsideAndReadsSplitInput)
{
    emu.SetSplit(64);
    const Bytes dump = Ask(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 5, 199));
    ASSERT_EQ(dump.size(), size_t(kVxProgramDumpSize));
    EXPECT_EQ(wire.GetNumPackets(), 7u);  // 413 bytes in packets of 64
    // One clock for each packet. The dump above has its plain size, so the collector took them out
    // of the message.
    EXPECT_EQ(wire.GetNumClocks(), 7u);
    const auto sent = emu.GetSentMessages();
    ASSERT_EQ(sent.size(), 1u);
    // The instrument's own record of what it sent holds whole messages, without the split or the
    // clocks.
    EXPECT_EQ(sent[0], dump);

    // Input split anywhere, with real-time bytes inside, is assembled.
    const Bytes rec = Emu::MakeProgramPattern(1);
    const Bytes in = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 5, 20, rec.data(), int32_t(rec.size()));
    // 413 bytes go in as four pieces of 100 and one of 13, each followed by a clock; the last
    // clock comes after the closing F7.
    for (size_t i = 0; i < in.size(); i += 100) {
        const uint8_t clock = 0xF8;
        emu.Receive(in.data() + i, std::min<size_t>(100, in.size() - i));
        emu.Receive(&clock, 1);
    }
    ASSERT_TRUE(emu.WaitUntilIdle(kWait));
    EXPECT_EQ(emu.GetProgram(20), rec);
}

TEST_F(EmulatedInstrumentTest, MalformedInputIsDroppedNotMerged)
{
    // An F0 inside an open message starts a new one.
    Bytes two = {0xF0, 0x42, 0x35, 0x00};
    const Bytes req = CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 5);
    two.insert(two.end(), req.begin(), req.end());
    // Just the complete request is answered; the four bytes before it are given up without an
    // error message.
    EXPECT_EQ(Ask(two).size(), size_t(kVxGlobalDumpSize));

    // A status byte abandons the message; a note-on inside it is no SysEx.
    EXPECT_TRUE(Ask({0xF0, 0x42, 0x35, 0x00, 0x90, 0x01, 0x22, 0x0E, 0xF7}).empty());

    // Longer than any message: dropped and counted.
    Bytes huge(Emu::kMaxSysEx + 10, 0x01);
    // Properly framed, with valid data bytes between, so the length is all that is wrong with it.
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    Send(huge);
    // Still 1 after the two abandoned messages above, so those are not counted as dropped. It is
    // read with no wait, so the count must be up to date when Receive returns.
    EXPECT_EQ(emu.GetDroppedCount(), 1);
    // And the next message is taken as usual.
    EXPECT_EQ(Ask(req).size(), size_t(kVxGlobalDumpSize));
}

TEST_F(EmulatedInstrumentTest, ParameterChangesBothWays)
{
    std::vector<tagVxParameterChange> seen;
    emu.SetParameterHook([&](const tagVxParameterChange& c) { seen.push_back(c); });
    Send(CVxMidiProtocol::BuildParameterChange(5, 3, 200, -1));
    Send(CVxMidiProtocol::BuildParameterChange(4, 1, 1, 1));  // another channel: ignored
    // Read with no wait: the change has to be recorded, and the hook called, before Receive
    // returns.
    const auto changes = emu.GetParameterChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].a, 3);
    EXPECT_EQ(changes[0].b, 200);
    EXPECT_EQ(changes[0].value, -1);
    ASSERT_EQ(seen.size(), 1u);

    emu.SendParameterChange(0, 2, 65);
    ASSERT_TRUE(wire.WaitFor(1, kWait));
    // The caller gives no channel; the instrument puts in its own, 5. As this is message 0,
    // neither change received above was answered.
    EXPECT_EQ(wire.GetMessages()[0], CVxMidiProtocol::BuildParameterChange(5, 0, 2, 65));
}
