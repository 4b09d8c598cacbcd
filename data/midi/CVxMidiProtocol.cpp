/*
 * Turns template numbers into message bytes and received bytes back into values. Two parallel
 * tables drive it: a row of sm_pMessage holds the fixed bytes, and the row of sm_mMessageInfo with
 * the same index says how many to send, how many to compare and where number and data go. A dump
 * is built from BuildDump down through the three BuildMessage overloads, which add data, number
 * and channel; it is read back through CheckMessage, IsCompleteDump and ReadDump. Search, identity
 * and parameter messages have fixed layouts, so their Build and Read methods must agree on the
 * same byte offsets. Beyond the constant tables no state is kept, so calls may come in any order.
 */
#include "data/midi/CVxMidiProtocol.h"

#include "framework/hfc/CHfcMidi.h"
#include "platform/core/PlatBytes.h"

#include <cstring>

// The rows follow the order of the template enum and of sm_mMessageInfo; moving one means moving
// all three. Bytes not listed are zero, which lets BuildMessage copy 15 bytes of the identity
// reply row although five are given. The three dump rows have no F7, since their data comes first
// and the F7 is added behind it.
const uint8_t CVxMidiProtocol::sm_pMessage[kVxMsgNumTemplates][32] = {
    {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x10, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x1C, 0x00, 0x00, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x0E, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x12, 0xF7},
    {0xF0, 0x7E, 0x00, 0x06, 0x02},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x40},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x4C, 0x00, 0x00},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x51},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x4E, 0x00, 0x00, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x42, 0x00, 0x00, 0x00, 0x04, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x26, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x23, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x24, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x21, 0xF7},
    {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x22, 0xF7},
};

// clang-format off
const int32_t CVxMidiProtocol::sm_mMessageInfo[kVxMsgNumTemplates][4] = {
    {6, 6, 0, 0},
    {8, 8, 0, 0},
    {10, 7, 7, 0},
    {8, 8, 0, 0},
    {8, 8, 0, 0},
    {15, 5, 0, 0},
    {7, 7, 0, 7},
    {9, 7, 7, 9},
    {7, 7, 0, 7},
    {10, 7, 7, 0},
    {12, 7, 7, 0},
    {8, 8, 0, 0},
    {8, 8, 0, 0},
    {8, 8, 0, 0},
    {8, 8, 0, 0},
    {8, 8, 0, 0},
};
// clang-format on

const uint8_t CVxMidiProtocol::s_aiParameterChange[kVxParameterChangeSize] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x41,
                                                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};

const uint8_t CVxMidiProtocol::s_aiSysExHeader[6] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22};

namespace {

// Guards every table lookup by template. The bound is exclusive: 15 is the last row, and
// kVxMsgNumTemplates itself (16) is refused.
bool ValidTemplate(int32_t tmpl)
{
    return tmpl >= 0 && tmpl < kVxMsgNumTemplates;
}

// Compares the first n bytes, byte 2 with its low nibble taken as 0 unless
// keepChannel. The caller has checked that both hold n bytes.
bool EqualHeader(const uint8_t* message, const uint8_t* pattern, int32_t n, bool keepChannel)
{
    for (int32_t i = 0; i < n; ++i) {
        uint8_t b = message[i];
        // The tables store the family messages with channel nibble 0. A message on channel 5 has
        // 35 here, which becomes 30 and matches; with keepChannel it stays 35 and fails.
        if (i == 2 && !keepChannel)
            b &= 0xF0;
        if (b != pattern[i])
            return false;
    }
    return true;
}

// These are the rows with a data offset in sm_mMessageInfo. A further dump template would need its
// table rows, an entry here and a size in RecordSizeOf.
bool IsDumpTemplate(int32_t tmpl)
{
    return tmpl == kVxMsgCurrentProgramDump || tmpl == kVxMsgProgramDump || tmpl == kVxMsgGlobalDump;
}

// Gives the program size for anything but the global dump, so a caller must have passed
// IsDumpTemplate first.
int32_t RecordSizeOf(int32_t tmpl)
{
    return tmpl == kVxMsgGlobalDump ? int32_t(kVxGlobalRecordSize) : int32_t(kVxProgramRecordSize);
}

}  // namespace

// Bits above 13 are dropped. Values from -8192 to 8191 come back unchanged from Read14; 8192 is
// written as 00 40 and reads back as -8192.
void CVxMidiProtocol::Write14(uint8_t* p, int32_t value)
{
    p[0] = uint8_t(value & 0x7F);
    p[1] = uint8_t((value >> 7) & 0x7F);
}

int32_t CVxMidiProtocol::Read14(const uint8_t* p)
{
    // Bit 7 of both bytes is masked off, so v lies between 0 and 3FFF before the sign step. Bytes
    // 00 40 give 2000, which has bit 13 set and becomes -8192; 7F 3F gives 8191.
    int32_t v = int32_t(p[0] & 0x7F) | (int32_t(p[1] & 0x7F) << 7);
    if (v & 0x2000)
        v -= 0x4000;
    return v;
}

int32_t CVxMidiProtocol::ReadSearchWord(const uint8_t* p)
{
    // The high byte keeps its place here, unlike in Read14: the bytes 22 01 give 0122, where
    // Read14 would give A2. The result is never negative, so versions compare in plain numeric
    // order.
    return PlatGetLe16(p) & 0x7F7F;
}

void CVxMidiProtocol::WriteSearchWord(uint8_t* p, int32_t value)
{
    // Clears bits 7 and 15 so that both bytes are valid MIDI data. A value using those bits does
    // not survive: 0180 is sent as 0100.
    PlatPutLe16(p, static_cast<uint16_t>(value & 0x7F7F));
}

std::vector<uint8_t> CVxMidiProtocol::BuildMessage(int32_t tmpl, int32_t channel)
{
    if (!ValidTemplate(tmpl))
        return {};
    const int32_t length = sm_mMessageInfo[tmpl][kVxMsgInfoLength];
    std::vector<uint8_t> m(sm_pMessage[tmpl], sm_pMessage[tmpl] + length);
    // The high nibble comes from the table and the low one from the channel, so channel 16 wraps
    // to 0. The Identity Request is left alone because its 7F addresses all devices and would
    // become 70 for channel 0.
    if (tmpl != kVxMsgIdentityRequest)
        m[2] = uint8_t((m[2] & 0xF0) | (channel & 0x0F));
    return m;
}

std::vector<uint8_t> CVxMidiProtocol::BuildMessage(int32_t tmpl, int32_t channel, int32_t number)
{
    std::vector<uint8_t> m = BuildMessage(tmpl, channel);
    // The test for an empty message must come first: it stops the table from being indexed with a
    // template that the inner call refused. A template without a number field ignores the number.
    if (!m.empty() && sm_mMessageInfo[tmpl][kVxMsgInfoNumber] != 0)
        Write14(&m[size_t(sm_mMessageInfo[tmpl][kVxMsgInfoNumber])], number);
    return m;
}

std::vector<uint8_t> CVxMidiProtocol::BuildMessage(int32_t tmpl, int32_t channel, int32_t number, const void* data,
                                                   int32_t size)
{
    if (!ValidTemplate(tmpl) || size < 0 || (size > 0 && data == nullptr))
        return {};
    const int32_t length = sm_mMessageInfo[tmpl][kVxMsgInfoLength];
    const int32_t offset = sm_mMessageInfo[tmpl][kVxMsgInfoData];
    // Data goes right behind the fixed part; a template whose fixed part
    // ends elsewhere (or in F7) cannot carry it.
    if (offset == 0 || offset != length)
        return {};
    std::vector<uint8_t> m = BuildMessage(tmpl, channel, number);
    // The old bytes stay in front and the new ones are zero until filled. For a program dump this
    // is 9 + 403 + 1 = 413 bytes, with the data at 9 and the F7 at 412.
    m.resize(size_t(length) + size_t(size) + 1);
    // With size 0 the data pointer may be null, so memcpy is not called; the result is then the
    // fixed part and F7.
    if (size > 0)
        std::memcpy(&m[size_t(offset)], data, size_t(size));
    m[size_t(length) + size_t(size)] = 0xF7;
    return m;
}

std::vector<uint8_t> CVxMidiProtocol::BuildDump(int32_t tmpl, int32_t channel, int32_t number, const uint8_t* record,
                                                int32_t recordSize)
{
    // The exact size is required because the packer reads recordSize bytes from the record and
    // receivers expect the matching packed length.
    if (!IsDumpTemplate(tmpl) || record == nullptr || recordSize != RecordSizeOf(tmpl))
        return {};
    // Seven record bytes become eight, and a remainder of r bytes takes r + 1: 352 is 50 groups
    // and 2 bytes, so 400 + 3 = 403.
    std::vector<uint8_t> packed(size_t(CalcDumpMessageSize(recordSize)));
    CHfcMidi::MemoryToMidi(packed.data(), record, recordSize);
    return BuildMessage(tmpl, channel, number, packed.data(), int32_t(packed.size()));
}

std::vector<uint8_t> CVxMidiProtocol::BuildIdentityRequest()
{
    return BuildMessage(kVxMsgIdentityRequest, 0);
}

std::vector<uint8_t> CVxMidiProtocol::BuildParameterChange(int32_t channel, int32_t a, int32_t b, int32_t value)
{
    std::vector<uint8_t> m(s_aiParameterChange, s_aiParameterChange + kVxParameterChangeSize);
    m[2] = uint8_t(0x30 | (channel & 0x0F));
    // The three fields fill bytes 7 to 12 and leave the F7 at byte 13 as copied from the pattern.
    // ReadParameterChange relies on the same offsets.
    Write14(&m[7], a);
    Write14(&m[9], b);
    Write14(&m[11], value);
    return m;
}

std::vector<uint8_t> CVxMidiProtocol::BuildSearchRequest(int32_t echo)
{
    return {0xF0, 0x42, 0x50, 0x00, uint8_t(echo & 0x7F), 0xF7};
}

std::vector<uint8_t> CVxMidiProtocol::BuildSearchReply(const tagVxSearchReply& r)
{
    std::vector<uint8_t> m(kVxSearchReplySize, 0);
    m[0] = 0xF0;
    m[1] = 0x42;
    m[2] = 0x50;
    m[3] = 0x01;
    // Channel and flag share this byte: channel 3 with the flag set gives 13. Bits 5 to 7 stay 0,
    // which keeps it a data byte.
    m[4] = uint8_t((r.channel & 0x0F) | ((r.flag & 1) << 4));
    m[5] = uint8_t(r.echo & 0x7F);
    WriteSearchWord(&m[6], r.family);
    WriteSearchWord(&m[8], r.member);
    WriteSearchWord(&m[10], r.version1);
    WriteSearchWord(&m[12], r.version2);
    m[14] = 0xF7;
    return m;
}

std::vector<uint8_t> CVxMidiProtocol::BuildIdentityReply(const tagVxIdentityReply& r)
{
    std::vector<uint8_t> m(kVxIdentityReplySize, 0);
    m[0] = 0xF0;
    m[1] = 0x7E;
    // Only the low nibble is sent, and ReadIdentityReply depends on it: its template check wants
    // the high nibble of this byte to be 0.
    m[2] = uint8_t(r.channel & 0x0F);
    m[3] = 0x06;
    m[4] = 0x02;
    m[5] = uint8_t(r.manufacturer & 0x7F);
    Write14(&m[6], r.family);
    Write14(&m[8], r.member);
    Write14(&m[10], r.version1);
    Write14(&m[12], r.version2);
    m[14] = 0xF7;
    return m;
}

std::vector<std::vector<uint8_t>> CVxMidiProtocol::BuildAllNotesOff()
{
    std::vector<std::vector<uint8_t>> all;
    all.reserve(16);
    // The status byte B0 carries the channel in its low nibble, so the messages run from B0 to BF;
    // controller 7B with value 0 is All Notes Off.
    for (int n = 0; n < 16; ++n)
        all.push_back({uint8_t(0xB0 | n), 0x7B, 0x00});
    return all;
}

bool CVxMidiProtocol::CheckMessage(int32_t tmpl, const uint8_t* message, int32_t size, bool keepChannel)
{
    if (!ValidTemplate(tmpl) || message == nullptr)
        return false;
    // The compared length may be shorter than the fixed part. A program request is 10 bytes long
    // but is compared over 7, since the program number behind them varies.
    const int32_t n = sm_mMessageInfo[tmpl][kVxMsgInfoCompare];
    // Must precede the comparison, which reads n bytes unchecked. A negative size also ends here,
    // because n is at least 5 in the table.
    if (size < n)
        return false;
    return EqualHeader(message, sm_pMessage[tmpl], n, keepChannel);
}

int32_t CVxMidiProtocol::GetDumpCompleteSize(int32_t tmpl)
{
    if (!IsDumpTemplate(tmpl))
        return 0;
    return sm_mMessageInfo[tmpl][kVxMsgInfoData] + CalcDumpMessageSize(RecordSizeOf(tmpl));
}

bool CVxMidiProtocol::IsCompleteDump(int32_t tmpl, const uint8_t* message, int32_t size)
{
    // CheckMessage also proves that the message has at least 7 bytes, which the access to its last
    // byte below needs.
    if (!IsDumpTemplate(tmpl) || !CheckMessage(tmpl, message, size))
        return false;
    // The closing F7 is no data: a dump one data byte short would otherwise
    // pass and have its F7 unpacked into the record.
    const int32_t dataEnd = message[size - 1] == 0xF7 ? size - 1 : size;
    // Longer messages pass, and so does one that has its data but no F7. For template 6, 411 bytes
    // with F7 give 410 and pass, while 410 bytes ending in F7 give 409 and fail.
    return dataEnd >= GetDumpCompleteSize(tmpl);
}

int32_t CVxMidiProtocol::GetDumpSize(int32_t tmpl)
{
    return IsDumpTemplate(tmpl) ? GetDumpCompleteSize(tmpl) + 1 : 0;
}

bool CVxMidiProtocol::IsExactDump(int32_t tmpl, const uint8_t* message, int32_t size)
{
    // The size is tested against a known dump length before a byte is read, and the dump test
    // keeps the 0 of GetDumpSize from being taken as a length.
    if (!IsDumpTemplate(tmpl) || size != GetDumpSize(tmpl) || !CheckMessage(tmpl, message, size))
        return false;
    if (message[size - 1] != 0xF7)
        return false;
    // A byte of 80 or more inside the message is a status byte, as when another message breaks
    // into the dump. Such a byte is no packed data, so the whole dump is refused.
    for (int32_t i = 1; i < size - 1; ++i) {
        if (message[i] >= 0x80)
            return false;
    }
    return true;
}

bool CVxMidiProtocol::ReadDump(int32_t tmpl, const uint8_t* message, int32_t size, uint8_t* record, int32_t recordSize,
                               int32_t* number)
{
    // The size of the caller's buffer must be exact, as the unpacker writes recordSize bytes to
    // it. On false neither record nor number has been touched.
    if (!IsCompleteDump(tmpl, message, size) || record == nullptr || recordSize != RecordSizeOf(tmpl))
        return false;
    // Templates 6 and 8 have no number field and report -1; template 7 reads bytes 7 and 8.
    if (number != nullptr)
        *number = sm_mMessageInfo[tmpl][kVxMsgInfoNumber] != 0
                      ? Read14(message + sm_mMessageInfo[tmpl][kVxMsgInfoNumber])
                      : -1;
    CHfcMidi::MidiToMemory(record, message + sm_mMessageInfo[tmpl][kVxMsgInfoData], recordSize);
    return true;
}

bool CVxMidiProtocol::IsFamilyMessage(const uint8_t* message, int32_t size, int32_t* channel)
{
    // Six bytes are compared but seven are required, so that a caller may read the function byte
    // at index 6 after a match.
    if (message == nullptr || size < 7 || !EqualHeader(message, s_aiSysExHeader, 6, false))
        return false;
    if (channel != nullptr)
        *channel = message[2] & 0x0F;
    return true;
}

bool CVxMidiProtocol::ReadParameterChange(const uint8_t* message, int32_t size, tagVxParameterChange* out)
{
    // The order matters: byte 13 may be read only once the size is known to be 14. Seven bytes are
    // compared, the family header and function 41, and the fields after them are free.
    if (message == nullptr || size != kVxParameterChangeSize || message[13] != 0xF7 ||
        !EqualHeader(message, s_aiParameterChange, 7, false))
        return false;
    if (out != nullptr) {
        out->channel = message[2] & 0x0F;
        out->a = Read14(&message[7]);
        out->b = Read14(&message[9]);
        out->value = Read14(&message[11]);
    }
    return true;
}

bool CVxMidiProtocol::ReadIdentityReply(const uint8_t* message, int32_t size, tagVxIdentityReply* out)
{
    // The template comparison masks byte 2 and expects 0, so replies with 00 to 0F there match and
    // one with 10 or more does not.
    if (size != kVxIdentityReplySize || !CheckMessage(kVxMsgIdentityReply, message, size) || message[14] != 0xF7)
        return false;
    if (out != nullptr) {
        out->channel = message[2] & 0x0F;
        out->manufacturer = message[5];
        out->family = Read14(&message[6]);
        out->member = Read14(&message[8]);
        out->version1 = Read14(&message[10]);
        out->version2 = Read14(&message[12]);
    }
    return true;
}

bool CVxMidiProtocol::IsIdentityRequest(const uint8_t* message, int32_t size, int32_t* deviceId)
{
    // Compared by hand because byte 2 may hold any device id up to 7F. CheckMessage would mask it,
    // turning 7F into 70, and not match the template.
    if (message == nullptr || size != kVxIdentityRequestSize || message[0] != 0xF0 || message[1] != 0x7E ||
        message[2] > 0x7F || message[3] != 0x06 || message[4] != 0x01 || message[5] != 0xF7)
        return false;
    if (deviceId != nullptr)
        *deviceId = message[2];
    return true;
}

bool CVxMidiProtocol::IsSearchRequest(const uint8_t* message, int32_t size, int32_t* echo)
{
    // The size test comes first and covers the fixed indices after it. An echo byte above 7F would
    // be a status byte and is refused.
    if (message == nullptr || size != kVxSearchRequestSize || message[0] != 0xF0 || message[1] != 0x42 ||
        message[2] != 0x50 || message[3] != 0x00 || message[4] > 0x7F || message[5] != 0xF7)
        return false;
    if (echo != nullptr)
        *echo = message[4];
    return true;
}

bool CVxMidiProtocol::ReadSearchReply(const uint8_t* message, int32_t size, tagVxSearchReply* out)
{
    if (message == nullptr || size != kVxSearchReplySize || message[0] != 0xF0 || message[1] != 0x42 ||
        message[2] != 0x50 || message[3] != 0x01 || message[14] != 0xF7)
        return false;
    // A null out makes this a pure test. Otherwise the fields are taken from where
    // BuildSearchReply puts them; byte 4 splits into channel and flag, so 13 gives channel 3 and
    // flag 1.
    if (out != nullptr) {
        out->channel = uint8_t(message[4] & 0x0F);
        out->flag = uint8_t((message[4] >> 4) & 1);
        out->echo = message[5];
        out->family = ReadSearchWord(&message[6]);
        out->member = ReadSearchWord(&message[8]);
        out->version1 = ReadSearchWord(&message[10]);
        out->version2 = ReadSearchWord(&message[12]);
    }
    return true;
}

bool CVxMidiProtocol::IsTargetDevice(const tagVxSearchReply& r)
{
    // The second version word, the channel and the echo play no part. Matching the echo to the
    // request is left to the caller.
    return r.family == kVxSearchFamily && r.member == kVxSearchMember && r.version1 >= kVxSearchMinVersion;
}

int32_t CVxMidiProtocol::CalcDumpMessageSize(int32_t n)
{
    return CHfcMidi::CalcDumpMessageSize(n);
}
