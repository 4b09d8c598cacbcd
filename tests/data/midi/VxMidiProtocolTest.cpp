// The instrument's System Exclusive messages: every template built on a
// channel, numbers and data in place, dumps packed and read back, and the
// recognisers of acknowledgements, parameter changes, identity and
// device-search replies refusing what is short, malformed or foreign.
#include "data/midi/CVxMidiProtocol.h"
#include "framework/hfc/CHfcMidi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A heap copy of exactly the given bytes, so that ASan catches any read past
// the end of a message.
std::unique_ptr<uint8_t[]> Exact(const Bytes& b)
{
    // An empty message still gets a one-byte buffer, so the pointer handed on is a real one and a
    // refusal of it comes from the size of 0, not from a null pointer.
    std::unique_ptr<uint8_t[]> p(new uint8_t[b.empty() ? 1 : b.size()]);
    // An empty vector may return null from data(), and memcpy must not be given null even for zero
    // bytes.
    if (!b.empty())
        std::memcpy(p.get(), b.data(), b.size());
    return p;
}

// Runs CheckMessage on an exact-size copy. With keep false the channel in the message does not
// matter; with keep true byte 2 has to equal the template's own, so a message on channel 5 (35)
// fails against 30.
bool Check(int32_t t, const Bytes& b, bool keep = false)
{
    auto p = Exact(b);
    return CVxMidiProtocol::CheckMessage(t, p.get(), int32_t(b.size()), keep);
}

// Pseudo-random record bytes from a linear congruential generator. The same seed gives the same
// record, so a failure repeats, and the unsigned arithmetic wraps by definition. Taking bits 16 to
// 23 yields bytes over the full 00 to FF range, so the dumps built from them also have top bits to
// pack.
Bytes Record(int32_t n, uint32_t seed)
{
    Bytes r(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        r[size_t(i)] = uint8_t(seed >> 16);
    }
    return r;
}

}  // namespace

TEST(VxMidiProtocol, EveryTemplateBuildsItsFixedPartOnChannel)
{
    // One template and its row in sm_mMessageInfo. The compared count is how many leading bytes
    // CheckMessage matches; an offset of 0 means the template has no number or no data field,
    // which is unambiguous because offset 0 holds F0.
    struct Row {
        int32_t t;
        Bytes bytes;  // channel 9
        int32_t compared, numberAt, dataAt;
    };
    // Where a number or data follows, the comparison stops at 7, just behind the function byte,
    // since what comes next varies. Templates 6, 7 and 8 are stored without F7, which is added
    // only once the data is in place. Template 5 is missing here and is checked after the loop.
    const std::vector<Row> rows = {
        {0, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, 6, 0, 0},
        {1, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x10, 0xF7}, 8, 0, 0},
        {2, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x1C, 0x00, 0x00, 0xF7}, 7, 7, 0},
        {3, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x0E, 0xF7}, 8, 0, 0},
        {4, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x12, 0xF7}, 8, 0, 0},
        {6, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x40}, 7, 0, 7},
        {7, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x4C, 0x00, 0x00}, 7, 7, 9},
        {8, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x51}, 7, 0, 7},
        {9, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x4E, 0x00, 0x00, 0xF7}, 7, 7, 0},
        {10, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x42, 0x00, 0x00, 0x00, 0x04, 0xF7}, 7, 7, 0},
        {11, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x26, 0xF7}, 8, 0, 0},
        {12, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x23, 0xF7}, 8, 0, 0},
        {13, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x24, 0xF7}, 8, 0, 0},
        {14, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x21, 0xF7}, 8, 0, 0},
        {15, {0xF0, 0x42, 0x39, 0x00, 0x01, 0x22, 0x22, 0xF7}, 8, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        // Channel 9 goes into the low nibble of byte 2, so 30 becomes 39. Row 0 has 7F there and
        // keeps it.
        EXPECT_EQ(CVxMidiProtocol::BuildMessage(r.t, 9), r.bytes);
        EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[r.t][kVxMsgInfoLength], int32_t(r.bytes.size()));
        EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[r.t][kVxMsgInfoCompare], r.compared);
        EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[r.t][kVxMsgInfoNumber], r.numberAt);
        EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[r.t][kVxMsgInfoData], r.dataAt);
        // What was built on channel 9 is recognised, on any channel.
        EXPECT_EQ(Check(r.t, r.bytes), r.t != 0);  // the universal request's 7F is not a channel
        // The universal request matches its own template only when byte 2 is compared as it
        // stands.
        if (r.t == 0) {
            EXPECT_TRUE(Check(r.t, r.bytes, true));
        }
        // One byte fewer than compared never matches.
        EXPECT_FALSE(Check(r.t, Bytes(r.bytes.begin(), r.bytes.begin() + r.compared - 1)));
        // Every other family template rejects it (their function bytes differ).
        for (int32_t u = 1; u < kVxMsgNumTemplates; ++u) {
            // The inner loop starts at 1 and leaves out template 5, so only templates with the F0
            // 42 3n 00 01 22 header are tried. They share the first six bytes, so byte 6 alone has
            // to tell them apart.
            if (u != r.t && u != kVxMsgIdentityReply && r.t != 0) {
                EXPECT_FALSE(Check(u, r.bytes)) << "template " << u;
            }
        }
    }
    // The Identity Reply template is read, not sent: its fixed part is five
    // bytes, its length the whole reply's.
    EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[5][kVxMsgInfoLength], 15);
    // Only F0 7E 00 06 02 can be compared, because the other ten bytes of a reply depend on the
    // device that answers.
    EXPECT_EQ(CVxMidiProtocol::sm_mMessageInfo[5][kVxMsgInfoCompare], 5);
    EXPECT_EQ(Bytes(CVxMidiProtocol::sm_pMessage[5], CVxMidiProtocol::sm_pMessage[5] + 5),
              (Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02}));
}

TEST(VxMidiProtocol, TemplateIndexOutOfRangeBuildsAndMatchesNothing)
{
    // A well-formed message on channel 0 that template 12 accepts, so the refusals below can only
    // come from the index, the null pointer or the negative size.
    const Bytes ack = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x23, 0xF7};
    // The values lie just below the first index, just past the last one (15) and far outside. Each
    // BuildMessage form has to check the index itself before it reads the tables.
    for (int32_t t : {-1, 16, 1000}) {
        EXPECT_TRUE(CVxMidiProtocol::BuildMessage(t, 0).empty());
        EXPECT_TRUE(CVxMidiProtocol::BuildMessage(t, 0, 5).empty());
        EXPECT_TRUE(CVxMidiProtocol::BuildMessage(t, 0, 5, ack.data(), 3).empty());
        EXPECT_FALSE(Check(t, ack));
    }
    EXPECT_FALSE(CVxMidiProtocol::CheckMessage(12, nullptr, 8));
    EXPECT_FALSE(CVxMidiProtocol::CheckMessage(12, ack.data(), -1));
}

TEST(VxMidiProtocol, ProgramRequestCarriesTheNumberLowSevenBitsFirst)
{
    // 130 is 1 * 128 + 2, so the field reads 02 01. Below, 199 is 1 * 128 + 71, which gives 47 01.
    // Splitting the number this way keeps both bytes under 80, as data inside a System Exclusive
    // message must be.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 0, 130),
              (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x1C, 0x02, 0x01, 0xF7}));
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 0x0F, 199),
              (Bytes{0xF0, 0x42, 0x3F, 0x00, 0x01, 0x22, 0x1C, 0x47, 0x01, 0xF7}));
    // A template without a number field ignores the number.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, 2, 130),
              (Bytes{0xF0, 0x42, 0x32, 0x00, 0x01, 0x22, 0x0E, 0xF7}));
    // The channel takes only the low nibble.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramRequest, 0x15)[2], 0x35);
    // The universal request goes out unchanged whatever the channel.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgIdentityRequest, 5), CVxMidiProtocol::BuildIdentityRequest());
    // Spelled out in bytes as well, since comparing the two builders with each other would not
    // notice an error they share.
    EXPECT_EQ(CVxMidiProtocol::BuildIdentityRequest(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
}

TEST(VxMidiProtocol, DataMessagesPutDataBehindTheFixedPartAndEndInF7)
{
    const Bytes data = {0x01, 0x02, 0x03};
    // The order is header, number (130 as 02 01), data, F7. The template itself has no F7, so the
    // builder has to append it behind the last data byte.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgProgramDump, 3, 130, data.data(), 3),
              (Bytes{0xF0, 0x42, 0x33, 0x00, 0x01, 0x22, 0x4C, 0x02, 0x01, 0x01, 0x02, 0x03, 0xF7}));
    // No data is a valid case: the seven header bytes are closed by F7 at once, eight bytes in
    // all.
    EXPECT_EQ(CVxMidiProtocol::BuildMessage(kVxMsgGlobalDump, 0, 0, data.data(), 0),
              (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x51, 0xF7}));
    // Templates without a data offset would have their header overwritten.
    EXPECT_TRUE(CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, 0, 1, data.data(), 3).empty());
    // A null pointer is refused when the count says there are bytes to copy, and a negative count
    // is refused even with a good pointer. The empty result is the only sign of failure, so
    // callers have to test for it.
    EXPECT_TRUE(CVxMidiProtocol::BuildMessage(kVxMsgGlobalDump, 0, 0, nullptr, 3).empty());
    EXPECT_TRUE(CVxMidiProtocol::BuildMessage(kVxMsgGlobalDump, 0, 0, data.data(), -1).empty());
}

TEST(VxMidiProtocol, DumpsHaveTheirPackedSizesAndReadBack)
{
    // Sizes in bytes: the unpacked record, the whole dump with its F7, and the smallest size that
    // counts as complete, which is the same dump without the F7.
    struct Row {
        int32_t t, record, whole, complete;
    };
    // A 352-byte record packs to 403 bytes. Behind a 7-byte header that makes 410, or 411 with F7;
    // the numbered dump has two more bytes for its number, 412 and 413. The global record of 164
    // packs to 188, so 195 and 196.
    for (const Row& r : {Row{kVxMsgCurrentProgramDump, 352, 411, 410}, Row{kVxMsgProgramDump, 352, 413, 412},
                         Row{kVxMsgGlobalDump, 164, 196, 195}}) {
        SCOPED_TRACE(r.t);
        const Bytes rec = Record(r.record, uint32_t(r.t));
        const Bytes dump = CVxMidiProtocol::BuildDump(r.t, 4, 57, rec.data(), r.record);
        ASSERT_EQ(int32_t(dump.size()), r.whole);
        EXPECT_EQ(dump.back(), 0xF7);
        EXPECT_EQ(CVxMidiProtocol::GetDumpCompleteSize(r.t), r.complete);
        // Leaves out the F0 at the front and the F7 at the end; every byte between them has to
        // stay below 80, or a receiver would take it for a status byte and end the message early.
        for (size_t i = 1; i + 1 < dump.size(); ++i)
            ASSERT_LT(dump[i], 0x80) << i;
        EXPECT_TRUE(Check(r.t, dump));
        auto p = Exact(dump);
        // Complete means that all data bytes are there. The dump passes with its F7 and without
        // it, but fails as soon as the last data byte is missing.
        EXPECT_TRUE(CVxMidiProtocol::IsCompleteDump(r.t, p.get(), r.whole));
        EXPECT_TRUE(CVxMidiProtocol::IsCompleteDump(r.t, p.get(), r.complete));
        EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(r.t, p.get(), r.complete - 1));
        Bytes back(size_t(r.record), 0);
        int32_t number = 0;
        ASSERT_TRUE(CVxMidiProtocol::ReadDump(r.t, p.get(), r.whole, back.data(), r.record, &number));
        EXPECT_EQ(back, rec);
        // Only the numbered dump carries a program number. For the others ReadDump reports -1, and
        // the starting value of 0 shows that it really writes this.
        EXPECT_EQ(number, r.t == kVxMsgProgramDump ? 57 : -1);
        // The wrong record size is refused rather than over- or under-filled.
        EXPECT_TRUE(CVxMidiProtocol::BuildDump(r.t, 0, 0, rec.data(), r.record - 1).empty());
        EXPECT_FALSE(CVxMidiProtocol::ReadDump(r.t, p.get(), r.whole, back.data(), r.record + 1));
    }
    // A request template has no record to carry, so BuildDump refuses it even with a record of the
    // right size.
    EXPECT_TRUE(CVxMidiProtocol::BuildDump(kVxMsgProgramRequest, 0, 0, Record(352, 1).data(), 352).empty());
}

TEST(VxMidiProtocol, ShortCurrentProgramDumpMatchesButIsNotComplete)
{
    // 409 bytes beginning like a current program dump: the template matches,
    // but it holds less than 7 + 403 bytes.
    Bytes m = CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramDump, 0);
    // The template gives seven bytes, the fill brings them to 408, and the F7 makes 409. That
    // leaves 401 data bytes where 403 are needed.
    m.resize(408, 0x11);
    m.push_back(0xF7);
    ASSERT_EQ(m.size(), 409u);
    // CheckMessage looks at the first seven bytes only, so a match says what kind of message it is
    // and nothing about its length. Code that unpacks a dump needs the completeness check too.
    EXPECT_TRUE(Check(kVxMsgCurrentProgramDump, m));
    auto p = Exact(m);
    EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(kVxMsgCurrentProgramDump, p.get(), 409));
    uint8_t rec[352];
    EXPECT_FALSE(CVxMidiProtocol::ReadDump(kVxMsgCurrentProgramDump, p.get(), 409, rec, 352));
    // One data byte short with its F7: the F7 is no data, so not complete.
    for (int32_t t : {int32_t(kVxMsgCurrentProgramDump), int32_t(kVxMsgProgramDump), int32_t(kVxMsgGlobalDump)}) {
        const int32_t recSize = t == kVxMsgGlobalDump ? 164 : 352;
        Bytes d = CVxMidiProtocol::BuildDump(t, 0, 1, Record(recSize, 5).data(), recSize);
        // Removes the last data byte and leaves the F7 behind it. The size now equals the complete
        // size, 410 for the current program dump, so a test of length alone would take the F7 for
        // data.
        d.erase(d.end() - 2);
        ASSERT_EQ(int32_t(d.size()), CVxMidiProtocol::GetDumpCompleteSize(t));
        auto pd = Exact(d);
        EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(t, pd.get(), int32_t(d.size()))) << t;
    }
    // A 411-byte numbered dump is short too (it needs 412).
    Bytes n = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 0, 3, Record(352, 9).data(), 352);
    // Takes out the two bytes in front of the F7: 413 becomes 411, with the end of the message
    // still in place.
    n.erase(n.end() - 3, n.end() - 1);
    auto q = Exact(n);
    EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(kVxMsgProgramDump, q.get(), int32_t(n.size())));
}

TEST(VxMidiProtocol, AcknowledgementOnChannelFiveMatchesTemplate12)
{
    const Bytes ack = {0xF0, 0x42, 0x35, 0x00, 0x01, 0x22, 0x23, 0xF7};
    EXPECT_TRUE(Check(kVxMsgAccepted, ack));
    EXPECT_FALSE(Check(kVxMsgAccepted, ack, true));  // keeping the channel, 35 is not 30
    EXPECT_FALSE(Check(kVxMsgRefused, ack));
    EXPECT_FALSE(Check(kVxMsgError, ack));
    // Starts at a value no channel can have, so the 5 below must have been written by the call,
    // which takes it from the low nibble of byte 2.
    int32_t channel = -1;
    auto p = Exact(ack);
    EXPECT_TRUE(CVxMidiProtocol::IsFamilyMessage(p.get(), 8, &channel));
    EXPECT_EQ(channel, 5);
}

TEST(VxMidiProtocol, ParameterChangeFieldsAreFourteenBitTwosComplement)
{
    // Each of the three fields takes two bytes, low seven bits first: 3 is 03 00, 200 is 48 01 (72
    // + 128), and -1 is 3FFF in 14 bits, so 7F 7F. With the seven-byte header and F7 that makes 14
    // bytes.
    const Bytes pc = CVxMidiProtocol::BuildParameterChange(0, 3, 200, -1);
    EXPECT_EQ(pc, (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x41, 0x03, 0x00, 0x48, 0x01, 0x7F, 0x7F, 0xF7}));
    struct Row {
        int32_t a, b, value;
    };
    // The rows take in both ends of the signed range, -8192 and 8191, and the step from 127 to
    // 128, where the value moves from the low byte into the high one.
    for (const Row& r : {Row{0, 0, 0}, Row{3, 200, -1}, Row{8191, 0, -8192}, Row{1, 127, 128}, Row{0, 7, 8191}}) {
        const Bytes m = CVxMidiProtocol::BuildParameterChange(0x0C, r.a, r.b, r.value);
        auto p = Exact(m);
        tagVxParameterChange out{};
        ASSERT_TRUE(CVxMidiProtocol::ReadParameterChange(p.get(), 14, &out));
        EXPECT_EQ(out.channel, 0x0C);
        EXPECT_EQ(out.a, r.a);
        EXPECT_EQ(out.b, r.b);
        EXPECT_EQ(out.value, r.value);
    }
    const uint8_t minusOne[2] = {0x7F, 0x7F};
    const uint8_t bit13[2] = {0x00, 0x40};
    const uint8_t top[2] = {0x7F, 0x3F};
    // 7F 7F is 16383, and with bit 13 set 16384 is subtracted, which gives -1. 00 40 is 8192, the
    // sign bit alone, so -8192. 7F 3F stays below the sign bit and remains 8191.
    EXPECT_EQ(CVxMidiProtocol::Read14(minusOne), -1);
    EXPECT_EQ(CVxMidiProtocol::Read14(bit13), -8192);
    EXPECT_EQ(CVxMidiProtocol::Read14(top), 8191);
}

TEST(VxMidiProtocol, MalformedShortOrForeignMessagesAreRejected)
{
    const Bytes pc = CVxMidiProtocol::BuildParameterChange(2, 1, 2, 3);
    // Every proper prefix of every recognised message, each in a buffer of
    // exactly its size: nothing matches and nothing reads past the end.
    const std::vector<Bytes> whole = {
        pc,
        CVxMidiProtocol::BuildSearchReply({1, 0, 1, kVxSearchFamily, 1, 0x200, 0}),
        CVxMidiProtocol::BuildIdentityReply({1, 0x42, kVxIdentityFamily, 1, 0, 0}),
        CVxMidiProtocol::BuildSearchRequest(3),
        CVxMidiProtocol::BuildIdentityRequest(),
        CVxMidiProtocol::BuildDump(kVxMsgGlobalDump, 0, 0, Record(164, 3).data(), 164),
    };
    for (const Bytes& w : whole)
        for (size_t n = 0; n < w.size(); ++n) {
            const Bytes cut(w.begin(), w.begin() + long(n));
            auto p = Exact(cut);
            const int32_t size = int32_t(n);
            // The structures are left unset on purpose of no check: each read below is expected to
            // fail, and nothing looks at them afterwards.
            tagVxParameterChange c;
            tagVxIdentityReply id;
            tagVxSearchReply sr;
            uint8_t rec[164];
            EXPECT_FALSE(CVxMidiProtocol::ReadParameterChange(p.get(), size, &c));
            EXPECT_FALSE(CVxMidiProtocol::ReadIdentityReply(p.get(), size, &id));
            EXPECT_FALSE(CVxMidiProtocol::ReadSearchReply(p.get(), size, &sr));
            EXPECT_FALSE(CVxMidiProtocol::IsSearchRequest(p.get(), size));
            EXPECT_FALSE(CVxMidiProtocol::IsIdentityRequest(p.get(), size));
            // The dump is complete without its F7 (195 bytes), as the receiver rules.
            EXPECT_EQ(CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, p.get(), size, rec, 164), size == 195);
            // The results are not tested, because a prefix may rightly match: the first seven
            // bytes of the global dump satisfy its template. The calls are made so that a read
            // beyond the buffer shows up.
            for (int32_t t = 0; t < kVxMsgNumTemplates; ++t)
                CVxMidiProtocol::CheckMessage(t, p.get(), size);
            CVxMidiProtocol::IsFamilyMessage(p.get(), size);
        }
    // A loop over one element, used only to give the null pointer its type. The sizes passed are
    // those of valid messages, so the null has to be noticed before any byte is read.
    for (auto* p : {static_cast<const uint8_t*>(nullptr)}) {
        EXPECT_FALSE(CVxMidiProtocol::ReadParameterChange(p, 14, nullptr));
        EXPECT_FALSE(CVxMidiProtocol::ReadIdentityReply(p, 15, nullptr));
        EXPECT_FALSE(CVxMidiProtocol::ReadSearchReply(p, 15, nullptr));
        EXPECT_FALSE(CVxMidiProtocol::IsFamilyMessage(p, 8));
    }

    // Foreign or bent parameter changes.
    struct Bend {
        size_t at;
        uint8_t to;
    };
    // Each row spoils one fixed byte of a valid message: the maker, the high nibble of the channel
    // byte, the family, the function and the closing F7. The output pointer may be null here,
    // since the message is refused.
    for (const Bend& b : {Bend{1, 0x43}, Bend{2, 0x20}, Bend{5, 0x23}, Bend{6, 0x40}, Bend{13, 0x00}}) {
        Bytes m = pc;
        m[b.at] = b.to;
        auto p = Exact(m);
        EXPECT_FALSE(CVxMidiProtocol::ReadParameterChange(p.get(), 14, nullptr)) << b.at;
    }
    // One byte too many is not a parameter change either.
    Bytes longer = pc;
    // The extra byte goes in front of the F7, so header and end are still right and only the
    // length of 15 is wrong.
    longer.insert(longer.end() - 1, 0x00);
    auto pl = Exact(longer);
    EXPECT_FALSE(CVxMidiProtocol::ReadParameterChange(pl.get(), 15, nullptr));

    // Header test: six bytes is too short, another maker is foreign.
    const Bytes six = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22};
    auto p6 = Exact(six);
    EXPECT_FALSE(CVxMidiProtocol::IsFamilyMessage(p6.get(), 6));
    const Bytes other = {0xF0, 0x43, 0x30, 0x00, 0x01, 0x22, 0x23, 0xF7};
    auto po = Exact(other);
    EXPECT_FALSE(CVxMidiProtocol::IsFamilyMessage(po.get(), 8));
}

TEST(VxMidiProtocol, IdentityReplyIsReadAndTheFamilyDecides)
{
    // From byte 5 on: maker 42, then family, member and two version numbers, each as two seven-bit
    // halves with the low one first. The last pair, 00 02, is therefore 2 * 128 = 100 hex.
    const Bytes ours = {0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x22, 0x01, 0x01, 0x00, 0x05, 0x00, 0x00, 0x02, 0xF7};
    auto p = Exact(ours);
    tagVxIdentityReply r{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(p.get(), 15, &r));
    EXPECT_EQ(r.channel, 3);
    EXPECT_EQ(r.manufacturer, 0x42);
    EXPECT_EQ(r.family, kVxIdentityFamily);
    EXPECT_EQ(r.member, 1);
    EXPECT_EQ(r.version1, 5);
    EXPECT_EQ(r.version2, 0x100);
    EXPECT_EQ(CVxMidiProtocol::BuildIdentityReply(r), ours);

    // Another device's reply is read too; only its family tells it apart.
    Bytes foreign = ours;
    foreign[5] = 0x43;
    foreign[6] = 0x10;
    foreign[7] = 0x00;
    auto q = Exact(foreign);
    // A successful read only means that the form is right. Whoever looks for the instrument still
    // has to compare the family.
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(q.get(), 15, &r));
    EXPECT_NE(r.family, kVxIdentityFamily);

    // 14 or 16 bytes, or no F7 at the end: not a reply.
    Bytes longer = ours;
    // Put into the middle so that the F7 stays last, which leaves the length of 16 as the only
    // reason to refuse.
    longer.insert(longer.begin() + 6, 0x00);
    auto pl = Exact(longer);
    EXPECT_FALSE(CVxMidiProtocol::ReadIdentityReply(pl.get(), 16, &r));
    Bytes noEnd = ours;
    noEnd[14] = 0x00;
    auto pn = Exact(noEnd);
    EXPECT_FALSE(CVxMidiProtocol::ReadIdentityReply(pn.get(), 15, &r));

    int32_t id = -1;
    auto pr = Exact(CVxMidiProtocol::BuildIdentityRequest());
    // The id is handed back as the whole of byte 2, 7F here, and not cut down to a channel nibble.
    EXPECT_TRUE(CVxMidiProtocol::IsIdentityRequest(pr.get(), 6, &id));
    EXPECT_EQ(id, 0x7F);
}

TEST(VxMidiProtocol, DeviceSearchRequestAndReply)
{
    // Byte 3 is 00 in a request and 01 in a reply, and byte 4 is a number the device sends back.
    // It is cut to seven bits, so 81 goes out as 01.
    EXPECT_EQ(CVxMidiProtocol::BuildSearchRequest(2), (Bytes{0xF0, 0x42, 0x50, 0x00, 0x02, 0xF7}));
    EXPECT_EQ(CVxMidiProtocol::BuildSearchRequest(0x81)[4], 0x01);
    int32_t echo = 0;
    auto p = Exact(CVxMidiProtocol::BuildSearchRequest(3));
    EXPECT_TRUE(CVxMidiProtocol::IsSearchRequest(p.get(), 6, &echo));
    EXPECT_EQ(echo, 3);

    // Byte 4 holds two values: 17 is flag 1 in the high nibble and channel 7 in the low one.
    const Bytes reply = {0xF0, 0x42, 0x50, 0x01, 0x17, 0x03, 0x22, 0x01, 0x01, 0x00, 0x00, 0x02, 0x05, 0x00, 0xF7};
    auto q = Exact(reply);
    tagVxSearchReply r{};
    ASSERT_TRUE(CVxMidiProtocol::ReadSearchReply(q.get(), 15, &r));
    EXPECT_EQ(r.channel, 7);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.echo, 3);
    // Here the byte pairs join as full eight-bit halves, low first: 22 01 is 0122 and 00 02 is
    // 0200. The Identity Reply reads the same 00 02 as 0100, so the two formats cannot share one
    // reading routine.
    EXPECT_EQ(r.family, 0x0122);
    EXPECT_EQ(r.member, 0x0001);
    EXPECT_EQ(r.version1, 0x0200);
    EXPECT_EQ(r.version2, 0x0005);
    EXPECT_TRUE(CVxMidiProtocol::IsTargetDevice(r));
    EXPECT_EQ(CVxMidiProtocol::BuildSearchReply(r), reply);

    tagVxSearchReply old = r;
    // One below the 0200 accepted above, with all else equal. Version and member each suffice to
    // refuse a device whose family is right.
    old.version1 = 0x01FF;
    EXPECT_FALSE(CVxMidiProtocol::IsTargetDevice(old));
    tagVxSearchReply otherMember = r;
    otherMember.member = 2;
    EXPECT_FALSE(CVxMidiProtocol::IsTargetDevice(otherMember));

    // 14 bytes, or byte 3 other than 01: ignored.
    auto s = Exact(Bytes(reply.begin(), reply.end() - 1));
    // The copy lacks only its F7, so the 14 bytes present are all correct and it is the length
    // that counts.
    EXPECT_FALSE(CVxMidiProtocol::ReadSearchReply(s.get(), 14, &r));
    Bytes request = reply;
    request[3] = 0x00;
    auto t = Exact(request);
    EXPECT_FALSE(CVxMidiProtocol::ReadSearchReply(t.get(), 15, &r));
}

TEST(VxMidiProtocol, AllNotesOffIsOneControlChangePerChannel)
{
    // Controller 7B, All Notes Off, acts on one channel only, so silencing all of them takes 16
    // messages, B0 to BF, each a separate three-byte vector.
    const auto all = CVxMidiProtocol::BuildAllNotesOff();
    ASSERT_EQ(all.size(), 16u);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(all[size_t(n)], (Bytes{uint8_t(0xB0 + n), 0x7B, 0x00}));
}

// The dumps rely on the port's packing having exactly these sizes.
TEST(VxMidiProtocol, SevenInEightPacking)
{
    struct Row {
        int32_t n, packed;
    };
    // Each group of up to seven bytes costs one extra byte, so the size is n plus n / 7 rounded
    // up: 8 gives 8 + 2 = 10, 164 gives 164 + 24 = 188, and 352 gives 352 + 51 = 403.
    for (const Row& r : {Row{0, 0}, Row{1, 2}, Row{7, 8}, Row{8, 10}, Row{164, 188}, Row{352, 403}}) {
        EXPECT_EQ(CVxMidiProtocol::CalcDumpMessageSize(r.n), r.packed);
        const Bytes src = Record(r.n, uint32_t(r.n) + 7);
        // Both buffers are one byte longer than needed, and that byte is set to EE as a guard. It
        // must survive packing and unpacking.
        Bytes packed(size_t(r.packed) + 1, 0xEE), back(size_t(r.n) + 1, 0xEE);
        CHfcMidi::MemoryToMidi(packed.data(), src.data(), r.n);
        EXPECT_EQ(packed.back(), 0xEE) << "wrote past the packed size";
        // The count is that of the unpacked bytes, in this direction too, not the number of packed
        // bytes read.
        CHfcMidi::MidiToMemory(back.data(), packed.data(), r.n);
        EXPECT_EQ(back.back(), 0xEE);
        back.pop_back();
        EXPECT_EQ(back, src);
    }
    // The first packed byte collects the top bits, source byte 0 in bit 0 up to source byte 6 in
    // bit 6. Only 80 and FF have theirs set, so it is 01 + 40 = 41; the seven bytes follow with
    // the top bit removed.
    const Bytes src = {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF};
    Bytes packed(8);
    CHfcMidi::MemoryToMidi(packed.data(), src.data(), 7);
    EXPECT_EQ(packed, (Bytes{0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7F}));
}

TEST(VxMidiProtocol, OnlyADumpOfExactlyItsLengthWithSevenBitDataIsExact)
{
    // A valid dump and the one change made to it. An offset of 0 can stand for no change, because
    // byte 0 is the F0 and no case touches it.
    struct Case {
        const char* name;
        int32_t t;
        int32_t cut;   // bytes taken out before the F7 (negative: added)
        int32_t poke;  // a data byte set to 80 at this offset, 0 none
        bool exact;
    };
    const Case cases[] = {
        {"whole edit-buffer dump", kVxMsgCurrentProgramDump, 0, 0, true},
        {"whole numbered dump", kVxMsgProgramDump, 0, 0, true},
        {"whole global dump", kVxMsgGlobalDump, 0, 0, true},
        {"numbered dump one byte short (412)", kVxMsgProgramDump, 1, 0, false},
        {"numbered dump of 411 bytes", kVxMsgProgramDump, 2, 0, false},
        {"global dump one byte long", kVxMsgGlobalDump, -1, 0, false},
        {"a data byte of 80", kVxMsgProgramDump, 0, 100, false},
        {"the number field at 80", kVxMsgProgramDump, 0, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t recSize = c.t == kVxMsgGlobalDump ? 164 : 352;
        Bytes d = CVxMidiProtocol::BuildDump(c.t, 3, 9, Record(recSize, 7).data(), recSize);
        EXPECT_EQ(int32_t(d.size()), CVxMidiProtocol::GetDumpSize(c.t));
        // Bytes are removed or added in front of the F7, so the end stays right and the length
        // alone decides. The added byte is 01, which is proper seven-bit data.
        if (c.cut > 0)
            d.erase(d.end() - 1 - c.cut, d.end() - 1);
        else if (c.cut < 0)
            d.insert(d.end() - 1, size_t(-c.cut), 0x01);
        if (c.poke > 0)
            d[size_t(c.poke)] = 0x80;
        auto p = Exact(d);
        EXPECT_EQ(CVxMidiProtocol::IsExactDump(c.t, p.get(), int32_t(d.size())), c.exact);
    }
    EXPECT_EQ(CVxMidiProtocol::GetDumpSize(kVxMsgProgramRequest), 0);
    // The size of 0 equals what GetDumpSize gives for a template that is no dump, so comparing
    // lengths alone would accept this and go on with a null pointer.
    EXPECT_FALSE(CVxMidiProtocol::IsExactDump(kVxMsgProgramRequest, nullptr, 0));
}
