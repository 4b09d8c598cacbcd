// The MIDI port's input parser: short messages by the length rule, SysEx
// over several packets with real-time bytes inside, oversized SysEx dropped
// and counted, the listeners' order, and the message class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/hfc/CHfcMidi.h"
#include "platform/midi/PlatMidi.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Records every callback as a line, in order.
struct Recorder : CHfcMidiListener {
    std::vector<std::string> log;
    std::vector<Bytes> longMessages;

    static std::string Hex(const unsigned char* d, int n)
    {
        std::string s;
        // Room for a space, two hex digits and the terminator.
        char b[4];
        for (int i = 0; i < n; ++i) {
            std::snprintf(b, sizeof b, i ? " %02X" : "%02X", d[i]);
            s += b;
        }
        return s;
    }
    // Each short message is reported twice, first as an object and then as raw bytes. The
    // different prefixes let the tests check that order too.
    void OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage& m) override
    {
        log.push_back("short " + Hex(m[0], static_cast<int>(m.GetSize())));
    }
    void OnHfcMidiInShortMessage(CHfcMidi*, int length, unsigned char* data) override
    {
        log.push_back("short-bytes " + Hex(data, length));
    }
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& m) override
    {
        // m[0] is a pointer to the first byte, so the pair forms a begin and end range. The bytes
        // are copied to let a test inspect them after the callback returns.
        longMessages.emplace_back(m[0], m[0] + m.GetSize());
        log.push_back("long " + std::to_string(m.GetSize()));
    }
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, int length, unsigned char*) override
    {
        log.push_back("long-bytes " + std::to_string(length));
    }
    void OnHfcMidiInLongMessageReceiving(CHfcMidi*, int length, unsigned char*) override
    {
        log.push_back("receiving " + std::to_string(length));
    }
};

// Drives the parser directly, with no MIDI system behind the port. Results are read straight after
// Feed, so parsing has to call the listener before it returns. The recorder is declared before the
// port and therefore outlives it.
class MidiParserTest : public ::testing::Test {
protected:
    MidiParserTest() : port(PlatMidiCreateBackend(PlatMidiBackendKind::None)) { port.SetListener(&rec); }
    // One call stands for one packet. The parser's state carries over between calls, so the way
    // bytes are split across calls is part of what a test checks.
    void Feed(const Bytes& packet) { port.ParseMidiIn(static_cast<int>(packet.size()), packet.data()); }

    Recorder rec;
    CHfcMidi port;
};

// Needs a size of at least 2. With 1 the closing F7 would overwrite the F0, and with 0 both writes
// would fall outside the vector.
Bytes SysEx(size_t size)
{
    Bytes b(size, 0x11);
    b[0] = 0xF0;
    b[size - 1] = 0xF7;
    return b;
}

TEST_F(MidiParserTest, ShortMessagesByTheLengthRule)
{
    struct Case {
        Bytes packet;
        std::vector<std::string> log;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // Clock first, then the note-on, in one packet.
        {{0xF8, 0x90, 0x3C, 0x64},
         {"short F8", "short-bytes F8", "short 90 3C 64", "short-bytes 90 3C 64"}},
        {{0xC5, 0x10, 0xD0, 0x40}, {"short C5 10", "short-bytes C5 10", "short D0 40", "short-bytes D0 40"}},
        {{0xF1, 0x20, 0xF3, 0x01}, {"short F1 20", "short-bytes F1 20", "short F3 01", "short-bytes F3 01"}},
        // No running status: the data bytes after a message are dropped.
        {{0x90, 0x3C, 0x64, 0x3E, 0x64}, {"short 90 3C 64", "short-bytes 90 3C 64"}},
        // A data byte with no status before it is dropped.
        {{0x40, 0xB0, 0x07, 0x64}, {"short B0 07 64", "short-bytes B0 07 64"}},
        // A message cut by the end of the packet is dropped, not carried over.
        {{0x90, 0x3C}, {}},
        {{0xFE}, {"short FE", "short-bytes FE"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        rec.log.clear();
        Feed(c.packet);
        EXPECT_EQ(rec.log, c.log) << Recorder::Hex(c.packet.data(), static_cast<int>(c.packet.size()));
    }
    // The cut-off 90 3C did not stay behind for the next packet.
    rec.log.clear();
    Feed({0x64});
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(MidiParserTest, SysExOverThreePacketsIsOneMessageWithProgress)
{
    const Bytes dump = SysEx(413);
    Feed(Bytes(dump.begin(), dump.begin() + 150));
    // No F7 has arrived yet, so the message is still open between packets.
    EXPECT_TRUE(port.IsSysExReceiving());
    Feed(Bytes(dump.begin() + 150, dump.begin() + 300));
    Feed(Bytes(dump.begin() + 300, dump.end()));
    // Progress gives the size of each packet, not a running total: 150 + 150 + 113 = 413. The last
    // progress call comes before the finished message.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"receiving 150", "receiving 150", "receiving 113", "long 413",
                                                 "long-bytes 413"}));
    ASSERT_EQ(rec.longMessages.size(), 1u);
    EXPECT_EQ(rec.longMessages[0], dump);
    EXPECT_FALSE(port.IsSysExReceiving());
}

TEST_F(MidiParserTest, RealTimeBytesInsideSysEx)
{
    // A clock inside is delivered alone and the message goes on.
    Feed({0xF0, 0x42, 0xF8, 0x30});
    Feed({0x00, 0xF8, 0xF7, 0x90, 0x3C, 0x64});
    // Progress counts the clocks but the message leaves them out: 4 + 3 bytes were taken in, less
    // two F8, gives 5. The second count stops at F7, and the note-on behind it is parsed as a
    // message of its own.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"short F8", "short-bytes F8", "receiving 4", "short F8",
                                                 "short-bytes F8", "receiving 3", "long 5", "long-bytes 5",
                                                 "short 90 3C 64", "short-bytes 90 3C 64"}));
    EXPECT_EQ(rec.longMessages.at(0), (Bytes{0xF0, 0x42, 0x30, 0x00, 0xF7}));

    // Active sensing abandons the message and is parsed as itself.
    rec.log.clear();
    // After FE nothing is open, so 01 is a stray data byte and F7 has nothing to end. Neither
    // reaches the listener, and no progress is reported for this packet.
    Feed({0xF0, 0x42, 0x30, 0xFE, 0x01, 0xF7});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"short FE", "short-bytes FE"}));
    // Still the one message from the first half of the test, since longMessages was not cleared.
    EXPECT_EQ(rec.longMessages.size(), 1u);
    EXPECT_EQ(port.GetAbandonedSysExCount(), 1u);
    EXPECT_FALSE(port.IsSysExReceiving());
}

TEST_F(MidiParserTest, TwoMessagesInOnePacketAndANewF0StartsAfresh)
{
    Feed({0xF0, 0x01, 0xF7, 0xF0, 0x02, 0x03, 0xF7});
    ASSERT_EQ(rec.longMessages.size(), 2u);
    EXPECT_EQ(rec.longMessages[1], (Bytes{0xF0, 0x02, 0x03, 0xF7}));

    // A dump cut short, then the next dump in a new packet: the second is
    // received alone, not glued onto the first.
    rec.longMessages.clear();
    Feed({0xF0, 0x42, 0x30, 0x11});
    // F0 arrives while the first dump is still open. The four old bytes are given up and counted
    // as abandoned, and collecting restarts at this F0.
    Feed({0xF0, 0x42, 0x31, 0xF7});
    ASSERT_EQ(rec.longMessages.size(), 1u);
    EXPECT_EQ(rec.longMessages[0], (Bytes{0xF0, 0x42, 0x31, 0xF7}));
    // The same inside one packet.
    Feed({0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7});
    ASSERT_EQ(rec.longMessages.size(), 2u);
    EXPECT_EQ(rec.longMessages[1], (Bytes{0xF0, 0x03, 0xF7}));
    // One abandoned across packets and one inside a packet. Messages that reached their F7 don't
    // count.
    EXPECT_EQ(port.GetAbandonedSysExCount(), 2u);
}

TEST_F(MidiParserTest, OversizedSysExIsDroppedAndCountedAndTheNextOneArrives)
{
    // A message of exactly the limit must still be delivered.
    const Bytes largest = SysEx(CHfcMidi::kMaxSysExSize);
    Feed(largest);
    ASSERT_EQ(rec.longMessages.size(), 1u);

    rec.log.clear();
    const Bytes huge = SysEx(5000);
    // Sends 19 packets of 256 bytes and a last one of 136; std::min keeps that last slice inside
    // the vector.
    for (size_t i = 0; i < huge.size(); i += 256)
        Feed(Bytes(huge.begin() + i, huge.begin() + std::min(huge.size(), i + 256)));
    // The one message is the largest allowed one from above, so nothing of the huge one was
    // delivered.
    EXPECT_EQ(rec.longMessages.size(), 1u);
    // The count is per message, not per packet, although the excess spreads over several packets.
    EXPECT_EQ(port.GetDroppedSysExCount(), 1u);
    EXPECT_FALSE(port.IsSysExReceiving());

    // The parser must leave its dropping state at the F7 of the oversized message, or this one
    // would be lost too.
    Feed({0xF0, 0x42, 0xF7});
    ASSERT_EQ(rec.longMessages.size(), 2u);
    EXPECT_EQ(rec.longMessages[1], (Bytes{0xF0, 0x42, 0xF7}));
}

TEST_F(MidiParserTest, SysExLimitCountsTheWholeMessageF0ToF7)
{
    const uint32_t limit = CHfcMidi::kMaxSysExSize;
    struct Case {
        uint32_t size;
        size_t packet;  // 0: the whole message in one packet
        bool delivered;
    };
    // One byte on either side of the limit is tried whole and in pieces. With packets of 1 the
    // closing F7 comes alone, so at limit + 1 it is the F7 itself that exceeds the limit.
    const Case cases[] = {
        {limit - 1, 0, true},   {limit, 0, true},      {limit + 1, 0, false},   {limit + 2, 0, false},
        {limit - 1, 100, true}, {limit, 100, true},    {limit + 1, 100, false}, {limit + 2, 100, false},
        {limit, 1, true},       {limit + 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", packets of " + std::to_string(c.packet));
        rec.longMessages.clear();
        // The cases share one port and its counter keeps growing, so each case compares against
        // its own starting value.
        const uint32_t droppedBefore = port.GetDroppedSysExCount();
        const Bytes message = SysEx(c.size);
        const size_t step = c.packet == 0 ? message.size() : c.packet;
        for (size_t i = 0; i < message.size(); i += step)
            Feed(Bytes(message.begin() + i, message.begin() + std::min(message.size(), i + step)));
        if (c.delivered) {
            ASSERT_EQ(rec.longMessages.size(), 1u);
            EXPECT_EQ(rec.longMessages[0], message);
            EXPECT_EQ(port.GetDroppedSysExCount(), droppedBefore);
        } else {
            EXPECT_TRUE(rec.longMessages.empty());
            EXPECT_EQ(port.GetDroppedSysExCount(), droppedBefore + 1);
        }
        EXPECT_FALSE(port.IsSysExReceiving());
        // Whatever happened, the next message arrives whole.
        Feed({0xF0, 0x42, 0xF7});
        // The list holds two messages after a delivered case and one after a dropped case, so only
        // the last is compared. The assertion keeps back() from being called on an empty vector.
        ASSERT_FALSE(rec.longMessages.empty());
        EXPECT_EQ(rec.longMessages.back(), (Bytes{0xF0, 0x42, 0xF7}));
    }
}

TEST_F(MidiParserTest, ListenersInOrderAndSetListenerNull)
{
    Recorder second;
    port.AddListener(&second);
    // GetListener gives the first listener in the list; adding another puts it behind.
    EXPECT_EQ(port.GetListener(), &rec);
    Feed({0xF8});
    // One clock makes two log lines, the object form and the byte form.
    EXPECT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(second.log.size(), 2u);
    port.RemoveListener(&rec);
    // Removing the first listener moves the next one up.
    EXPECT_EQ(port.GetListener(), &second);
    // Null empties the whole list, including a listener that came in through AddListener, so
    // second stays at two lines.
    port.SetListener(nullptr);
    EXPECT_EQ(port.GetListener(), nullptr);
    Feed({0xF8});
    EXPECT_EQ(second.log.size(), 2u);
}

TEST(MidiMessage, QueriesCopiesAndMetaEvents)
{
    CHfcMidiMessage note(0x93, 0x3C, 0);
    EXPECT_TRUE(note.IsNote());
    // MIDI lets a note-on with velocity 0 stand for a note-off, so a caller who cares must check
    // the velocity as well.
    EXPECT_TRUE(note.IsNoteOn());  // the velocity is not looked at
    EXPECT_FALSE(note.IsMetaEvent());
    EXPECT_EQ(note.GetChannel(), 3);
    // Only the low four bits of the channel are used: 0x1A gives A, and 0x93 becomes 0x9A with its
    // message kind intact.
    note.SetChannel(0x1A);
    EXPECT_EQ(note.GetStatusByte(), 0x9A);
    EXPECT_EQ(note.GetParam1(), 0x3C);

    CHfcMidiMessage clock(static_cast<unsigned char>(0xF8));
    EXPECT_TRUE(clock.IsClock());
    // The low half of a system status is part of its identity, not a channel. Putting 3 there
    // would turn the clock F8 into F3, so the call must change nothing.
    clock.SetChannel(3);
    EXPECT_EQ(clock.GetStatusByte(), 0xF8);
    EXPECT_EQ(clock.GetChannel(), 0);
    EXPECT_EQ(clock.GetParam1(), 0);

    CHfcMidiMessage pc(0xC2, 0x05);
    EXPECT_TRUE(pc.IsProgramChange());
    // A program change has one data byte; asking for the missing second gives 0.
    EXPECT_EQ(pc.GetParam2(), 0);

    const unsigned char text[] = {'T', 'o', 'l', 'v', 'a', 'n', 'e'};
    // The type is kept to seven bits, so 0x83 reads back as 0x03. The text has no terminator,
    // hence the explicit size of 7.
    CHfcMidiMessage meta(CHfcMidiMessage::MetaEvent{}, 0x83, text, 7);
    EXPECT_TRUE(meta.IsMetaEvent());
    EXPECT_EQ(meta.GetMetaEventType(), 0x03);
    EXPECT_EQ(meta.GetMetaEventSize(), 7);
    EXPECT_EQ(meta.GetStatusByte(), 0);
    EXPECT_FALSE(meta.IsSysEx());
    // Room for four letters and the terminator. A text that is cut still counts as success.
    char buf[5];
    ASSERT_TRUE(meta.GetMetaEventString(buf, sizeof buf));
    EXPECT_STREQ(buf, "Tolv");
    EXPECT_EQ(CHfcMidiMessage(CHfcMidiMessage::MetaEvent{}, 1, nullptr, 0).GetMetaEventData(), nullptr);
    // -1 marks a message that is not a meta event, which 0 could not do because it is a possible
    // type.
    EXPECT_EQ(note.GetMetaEventType(), -1);

    CHfcMidiMessage copy;
    // The value needs more than 32 bits, so a narrowed time stamp would show up in the copy.
    note.SetTimeStamp(0x123456789ABCull);
    copy = note;
    EXPECT_EQ(copy.GetTimeStamp(), 0x123456789ABCull);
    EXPECT_EQ(copy.GetSize(), 3u);
    copy = CHfcMidiMessage();
    EXPECT_EQ(copy.GetSize(), 0u);
    EXPECT_EQ(copy.GetTimeStamp(), 0u);
    // An empty message has no first byte to point at, so callers must check the size before they
    // read through m[0].
    EXPECT_EQ(copy[0], nullptr);
    EXPECT_FALSE(copy.IsSysEx());
}

TEST(MidiLengthRule, EveryStatusByte)
{
    for (int s = 0x80; s <= 0xFF; ++s) {
        int expected = 3;
        // Program change, channel pressure, F1 and F3 carry one data byte. What neither test here
        // catches stays at 3, including F0 and F4 to F7.
        if ((s & 0xF0) == 0xC0 || (s & 0xF0) == 0xD0 || s == 0xF1 || s == 0xF3)
            expected = 2;
        if (s >= 0xF8)
            expected = 1;
        EXPECT_EQ(CHfcMidi::GetMessageLength(static_cast<unsigned char>(s)), expected) << s;
    }
}

}  // namespace
