#pragma once
// The layout of this instrument's two records, in one place: the 352-byte
// program record tagX8830ProgramData and the 164-byte global record, their
// sizes packed 7-in-8 in a dump and as the data of a native chunk, the
// blocks of the program record and the parameter groups that address them.
// The accessors, the data classes, the chunk layer, the clipboard and drag
// blocks, the imports and the System Exclusive protocol all take these
// numbers from here; a number that two of them need never stands twice.
//
// Every multi-byte value in the records is little-endian. Bits that no
// supported descriptor row covers travel unchanged through every copy, dump
// and file.

#include <cstddef>
#include <cstdint>

// Sizes of the records and of the forms they travel in.
enum : int32_t {
    kVxProgramRecordSize = 352,
    kVxGlobalRecordSize = 164,
    // In a dump: 8 bytes for every 7, the rest and its leading byte.
    kVxProgramPackedSize = 403,
    kVxGlobalPackedSize = 188,
    // The data of a program chunk "48200PgD": the record, 16 bytes of 0xFF,
    // the digest, the programmer name, the comment, the priority and
    // category bytes and 22 bytes of 0xFF; with the 32-byte header 528.
    kVxProgramChunkDataSize = 496,
    kVxProgramChunkSize = 528,
    // The data of a global chunk "48200GbD": the record, 12 bytes of 0xFF
    // and the digest; with the header 224.
    kVxGlobalChunkDataSize = 192,
    kVxGlobalChunkSize = 224,

    // The texts beside the record in a program chunk and a library program.
    kVxProgramNameSize = 8,
    kVxProgrammerNameSize = 24,
    kVxCommentSize = 64,

    // Programs in a library's program set and on the instrument.
    kVxNumPrograms = 200,
};

// Blocks of the program record: byte offsets from its start, and sizes.
enum : int32_t {
    kX8830NameBase = 0,    // eight characters, blank-filled (group 0)
    kX8830CommonBase = 8,  // program common, eight bytes (group 0)
    kX8830CommonSize = 8,
    // Voice mode b7-6, arpeggiator timbre assign b5-4, octave b3-0.
    kX8830VoiceByte = kX8830CommonBase,
    // The two timbre blocks at 16 and 112, laid out alike (groups 1, 2, 4).
    kX8830TimbreBase = 16,
    kX8830TimbreSize = 96,
    kX8830NumTimbres = 2,
    kX8830VocoderBase = 208,  // the vocoder block (group 5)
    kX8830VocoderSize = 78,
    // The two master-effect blocks at 286 and 310 (group 6).
    kX8830MfxBase = 286,
    kX8830MfxSize = 24,
    kX8830NumMfx = 2,
    kX8830ArpTempoByte = 334,   // unsigned 16-bit tempo (group 7 row 0)
    kX8830ArpCommonBase = 336,  // arpeggiator switches, two bytes (group 7)
    kX8830ArpCommonSize = 2,
    kX8830ArpBase = 338,  // the arpeggiator block (group 8)
    kX8830ArpSize = 8,
    kX8830RibbonBase = 346,  // long and short ribbon settings (group 0)
    kX8830RibbonSize = 5,
    kX8830CategoryByte = 351,  // "CategoryNumber" (group 0 row 53)

    // Bytes of a timbre block that more than one part of the program names:
    // patch 6's routing and the long-ribbon filter intensity, which belongs
    // to the program and is kept alike in both timbres.
    kX8830TimbrePatch6Source = 89,
    kX8830TimbrePatch6Destination = 90,
    kX8830TimbreRibbonFilterIntensity = 91,
};

// The program record, region by region.
struct tagX8830ProgramData {
    uint8_t aName[kX8830CommonBase - kX8830NameBase];
    uint8_t aCommon[kX8830CommonSize];
    uint8_t aTimbre[kX8830NumTimbres][kX8830TimbreSize];
    uint8_t aVocoder[kX8830VocoderSize];
    uint8_t aMfx[kX8830NumMfx][kX8830MfxSize];
    uint8_t aArpTempo[kX8830ArpCommonBase - kX8830ArpTempoByte];
    uint8_t aArpCommon[kX8830ArpCommonSize];
    uint8_t aArp[kX8830ArpSize];
    uint8_t aRibbon[kX8830RibbonSize];
    uint8_t iCategory;
};
static_assert(sizeof(tagX8830ProgramData) == kVxProgramRecordSize, "the program record is 352 bytes");
static_assert(offsetof(tagX8830ProgramData, aTimbre) == kX8830TimbreBase, "timbre blocks");
static_assert(offsetof(tagX8830ProgramData, aVocoder) == kX8830VocoderBase, "vocoder block");
static_assert(offsetof(tagX8830ProgramData, aMfx) == kX8830MfxBase, "master-effect blocks");
static_assert(offsetof(tagX8830ProgramData, aArpTempo) == kX8830ArpTempoByte, "tempo");
static_assert(offsetof(tagX8830ProgramData, aArp) == kX8830ArpBase, "arpeggiator block");
static_assert(offsetof(tagX8830ProgramData, aRibbon) == kX8830RibbonBase, "ribbon settings");
static_assert(offsetof(tagX8830ProgramData, iCategory) == kX8830CategoryByte, "category");

// Program parameter groups: the group word of a tagVxCommonParamId. Groups
// 1 to 4 exist once per timbre (sub 0 or 1); the others use sub 0.
enum : uint32_t {
    kX8830GroupProgCommon = 0,    // absolute offsets
    kX8830GroupTimbreCommon = 1,  // in the timbre block
    kX8830GroupTimbreSynth = 2,   // in the timbre block
    kX8830GroupTimbreModSeq = 3,  // no place in the record: placeholders only
    kX8830GroupTimbreIfx = 4,     // in the timbre block (only the EQ is stored)
    kX8830GroupVocoder = 5,       // in the vocoder block
    kX8830GroupMfx = 6,           // in the master-effect blocks
    kX8830GroupArpCommon = 7,     // absolute offsets
    kX8830GroupArpParam = 8,      // in the arpeggiator block
    kX8830GroupReserved = 9,      // no rows
    kX8830NumProgramGroups = 10,
};

// Global parameter groups: the group word of a tagVxGlobalParamId; every
// byte offset is absolute in the global record.
enum : uint32_t {
    kX8830GlobalGroupGlobal = 0,
    kX8830GlobalGroupMidi = 1,
    kX8830GlobalGroupMidiFilter = 2,
    kX8830GlobalGroupUserScale = 3,
    kX8830GlobalGroupLongRibbon = 4,
    kX8830GlobalGroupCcMap = 5,
    kX8830GlobalGroupFavoriteProgram = 6,
    kX8830NumGlobalGroups = 7,
};
