// The instrument's System Exclusive messages: the template table, building a
// message from a template, recognising received ones, the parameter change,
// the universal Identity Request/Reply, the device-search request/reply and
// All Notes Off. Pure byte work, no port: the MIDI manager, the device search
// and the emulated instrument all build and read their messages here.
//
// Every recogniser takes (bytes, size) and never reads past size; a null
// pointer or a negative size is simply "no match".
#pragma once

#include <cstdint>
#include <vector>

#include "data/params/X8830Record.h"

// Indices into the template table.
enum : int32_t {
    kVxMsgIdentityRequest = 0,        // F0 7E 7F 06 01 F7, sent unchanged
    kVxMsgCurrentProgramRequest = 1,  // ... 10 F7
    kVxMsgProgramRequest = 2,         // ... 1C pp pp F7
    kVxMsgGlobalRequest = 3,          // ... 0E F7
    kVxMsgUnused4 = 4,                // ... 12 F7
    kVxMsgIdentityReply = 5,          // F0 7E 00 06 02 (15 bytes in all)
    kVxMsgCurrentProgramDump = 6,     // ... 40 <403 packed> F7
    kVxMsgProgramDump = 7,            // ... 4C pp pp <403 packed> F7
    kVxMsgGlobalDump = 8,             // ... 51 <188 packed> F7
    kVxMsgUnused9 = 9,                // ... 4E pp pp F7
    kVxMsgUnused10 = 10,              // ... 42 00 00 00 04 F7
    kVxMsgError = 11,                 // ... 26 F7: the instrument reports an error
    kVxMsgAccepted = 12,              // ... 23 F7: a dump was accepted
    kVxMsgRefused = 13,               // ... 24 F7: a dump was refused
    kVxMsgUnused14 = 14,              // ... 21 F7
    kVxMsgUnused15 = 15,              // ... 22 F7
    kVxMsgNumTemplates = 16,
};

// Columns of the template information rows.
enum : int32_t {
    kVxMsgInfoLength = 0,   // length of the fixed part
    kVxMsgInfoCompare = 1,  // bytes that a check compares
    kVxMsgInfoNumber = 2,   // offset of the 14-bit number field, 0 = none
    kVxMsgInfoData = 3,     // offset of the data, 0 = none
};

// Function bytes (byte 6) of the family messages.
enum : uint8_t {
    kVxFuncCurrentProgramRequest = 0x10,
    kVxFuncProgramRequest = 0x1C,
    kVxFuncGlobalRequest = 0x0E,
    kVxFuncCurrentProgramDump = 0x40,
    kVxFuncParameterChange = 0x41,
    kVxFuncProgramDump = 0x4C,
    kVxFuncGlobalDump = 0x51,
    kVxFuncError = 0x26,
    kVxFuncAccepted = 0x23,
    kVxFuncRefused = 0x24,
};

// Sizes of the dumps (the records and their packed sizes: X8830Record.h)
// and of the other messages.
enum : int32_t {
    kVxCurrentProgramDumpSize = 7 + kVxProgramPackedSize + 1,  // 411
    kVxProgramDumpSize = 9 + kVxProgramPackedSize + 1,         // 413
    kVxGlobalDumpSize = 7 + kVxGlobalPackedSize + 1,           // 196
    kVxParameterChangeSize = 14,
    kVxIdentityRequestSize = 6,
    kVxIdentityReplySize = 15,
    kVxSearchRequestSize = 6,
    kVxSearchReplySize = 15,
    kVxIdentityFamily = 0xA2,  // Identity Reply family code (bytes 22 01)
    kVxSearchFamily = 0x0122,  // device-search family word (bytes 22 01)
    kVxSearchMember = 0x0001,
    kVxSearchMinVersion = 0x0200,
};

// A decoded universal Identity Reply.
struct tagVxIdentityReply {
    int32_t channel;       // low nibble of byte 2
    int32_t manufacturer;  // byte 5, not looked at by the editor
    int32_t family;
    int32_t member;
    int32_t version1;
    int32_t version2;
};

// A decoded device-search reply.
struct tagVxSearchReply {
    uint8_t channel;   // byte 4 & 0F
    uint8_t flag;      // bit 4 of byte 4
    uint8_t echo;      // byte 5: the echo number of the request answered
    int32_t family;    // bytes 6-7, little-endian & 7F7F
    int32_t member;    // bytes 8-9
    int32_t version1;  // bytes 10-11
    int32_t version2;  // bytes 12-13
};

// A decoded parameter change.
struct tagVxParameterChange {
    int32_t channel;
    int32_t a;
    int32_t b;
    int32_t value;
};

class CVxMidiProtocol {
public:
    // The fixed parts, channel nibble stored as 0, and per template
    // {length, compared, number at, data at}.
    static const uint8_t sm_pMessage[kVxMsgNumTemplates][32];
    static const int32_t sm_mMessageInfo[kVxMsgNumTemplates][4];
    // F0 42 30 00 01 22 41 00 00 00 00 00 00 F7
    static const uint8_t s_aiParameterChange[kVxParameterChangeSize];
    // F0 42 30 00 01 22: the family header that teaches the channel.
    static const uint8_t s_aiSysExHeader[6];

    // 14-bit fields, low seven bits first.
    static void Write14(uint8_t* p, int32_t value);
    // lo | hi << 7, sign-extended from bit 13 (7F 7F is -1).
    static int32_t Read14(const uint8_t* p);
    // Device-search words: little-endian 16-bit & 7F7F.
    static int32_t ReadSearchWord(const uint8_t* p);
    static void WriteSearchWord(uint8_t* p, int32_t value);

    // The template's fixed part with the channel in byte 2 (not for the
    // universal Identity Request, which goes out unchanged); empty when the
    // template index is outside 0-15.
    static std::vector<uint8_t> BuildMessage(int32_t tmpl, int32_t channel);
    // The same with the 14-bit number at the template's number offset (when
    // it has one).
    static std::vector<uint8_t> BuildMessage(int32_t tmpl, int32_t channel, int32_t number);
    // Template length + size + 1 bytes: the fixed part with channel and
    // number, the data at the data offset, F7 last. Empty for a template
    // without data offset (data would overwrite the header), a negative size
    // or null data with a positive size.
    static std::vector<uint8_t> BuildMessage(int32_t tmpl, int32_t channel, int32_t number, const void* data,
                                             int32_t size);
    // A dump: the record packed 7-in-8 behind template 6, 7 or 8.
    static std::vector<uint8_t> BuildDump(int32_t tmpl, int32_t channel, int32_t number, const uint8_t* record,
                                          int32_t recordSize);

    static std::vector<uint8_t> BuildIdentityRequest();
    static std::vector<uint8_t> BuildParameterChange(int32_t channel, int32_t a, int32_t b, int32_t value);
    static std::vector<uint8_t> BuildSearchRequest(int32_t echo);
    static std::vector<uint8_t> BuildSearchReply(const tagVxSearchReply& reply);
    static std::vector<uint8_t> BuildIdentityReply(const tagVxIdentityReply& reply);
    // Bn 7B 00 for n = 0 to 15, one three-byte message each.
    static std::vector<std::vector<uint8_t>> BuildAllNotesOff();

    // True when the message begins with the template's compared bytes;
    // byte 2's low nibble is ignored unless keepChannel is set.
    static bool CheckMessage(int32_t tmpl, const uint8_t* message, int32_t size, bool keepChannel = false);
    // A dump matching template 6, 7 or 8 that holds its whole packed record:
    // data offset + packed size bytes (410, 412 or 195) before a closing F7.
    static bool IsCompleteDump(int32_t tmpl, const uint8_t* message, int32_t size);
    // The form the editor takes a dump in: exactly the template's whole
    // length (411, 413 or 196 bytes), F7 last and every byte between F0 and
    // F7 below 80.
    static bool IsExactDump(int32_t tmpl, const uint8_t* message, int32_t size);
    // The whole length of a dump of template 6, 7 or 8; 0 for other templates.
    static int32_t GetDumpSize(int32_t tmpl);
    // Where a complete dump's data ends: 410, 412 or 195; 0 for other templates.
    static int32_t GetDumpCompleteSize(int32_t tmpl);
    // Unpacks a complete dump of template 6, 7 or 8 into the record.
    static bool ReadDump(int32_t tmpl, const uint8_t* message, int32_t size, uint8_t* record, int32_t recordSize,
                         int32_t* number = nullptr);

    // At least 7 bytes beginning with the family header on any channel;
    // the channel is the low nibble of byte 2.
    static bool IsFamilyMessage(const uint8_t* message, int32_t size, int32_t* channel = nullptr);
    // Exactly 14 bytes: header, 41, three 14-bit fields, F7.
    static bool ReadParameterChange(const uint8_t* message, int32_t size, tagVxParameterChange* out);
    // Exactly 15 bytes matching template 5 and ending in F7.
    static bool ReadIdentityReply(const uint8_t* message, int32_t size, tagVxIdentityReply* out);
    // F0 7E dd 06 01 F7 addressed to all (7F) or to any device id.
    static bool IsIdentityRequest(const uint8_t* message, int32_t size, int32_t* deviceId = nullptr);
    static bool IsSearchRequest(const uint8_t* message, int32_t size, int32_t* echo = nullptr);
    // Exactly 15 bytes beginning F0 42 50 01 and ending in F7.
    static bool ReadSearchReply(const uint8_t* message, int32_t size, tagVxSearchReply* out);
    // The device search takes family 0122, member 0001, first version >= 0200.
    static bool IsTargetDevice(const tagVxSearchReply& reply);

    // Packed size of n record bytes (the port's 7-in-8 packing): 352 -> 403,
    // 164 -> 188.
    static int32_t CalcDumpMessageSize(int32_t n);
};
