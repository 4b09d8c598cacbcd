#pragma once
// A clipboard or drag block: a 32-byte header, then the data of its type.
//   0 type name (16 bytes, blank-padded, no terminator), 16 block type,
//   20 program number, 24 timbre (or effect) number, 28 index; the four
//   numbers are unsigned 32-bit little-endian.
// A block shorter than the header has none: its numbers read 0 and its
// data is the whole block.

#include <cstdint>

#include "framework/hfc/CHfcMemoryBlock.h"

class CBlockData : public CHfcMemoryBlock {
public:
    enum : int32_t { kHeaderSize = 32, kTypeNameSize = 16 };
    enum : uint32_t {
        kTypeNull = 0,
        kTypeProgramSet = 1,
        kTypeProgram = 2,
        kTypeTimbre = 3,
        kTypeMfx = 4,
        kTypeMfxSet = 5,
        kTypeVocoder = 6,
        kTypeArpeggiator = 7,
        kTypeGlobal = 8,
        kTypeRibbon = 9,
        kNumTypes = 10,
    };

    CBlockData() = default;
    CBlockData(const void* data, int32_t size) : CHfcMemoryBlock(data, size) {}
    ~CBlockData() override = default;
    CBlockData(const CBlockData&) = default;
    CBlockData& operator=(const CBlockData&) = default;

    // Empties the block and appends the header; name is cut at 16
    // characters and padded with blanks. False when memory runs out.
    bool InitAndSetupHeader(const char* name, uint32_t type, uint32_t program, uint32_t timbre, uint32_t index);
    // The type name without its trailing blanks, terminated, cut to fit len
    // (17 bytes hold any name); false for a block without a header.
    bool GetBlockTypeString(char* buffer, int32_t len) const;
    uint32_t GetBlockType() const { return ReadWord(16); }
    uint32_t GetBlockProgramNumber() const { return ReadWord(20); }
    uint32_t GetBlockTimbreNumber() const { return ReadWord(24); }
    uint32_t GetBlockIndex() const { return ReadWord(28); }
    bool HasHeader() const { return GetSize() >= kHeaderSize; }
    uint8_t* GetBlockDataPtr();
    const uint8_t* GetBlockDataPtr() const;
    int32_t GetBlockDataSize() const;

private:
    uint32_t ReadWord(int32_t offset) const;
};
