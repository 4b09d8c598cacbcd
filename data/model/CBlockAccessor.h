#pragma once
// Cuts typed blocks out of a library and pastes them into one: a program
// set, a program, a timbre, a master effect, both master effects, the
// vocoder, the arpeggiator, the global data or the ribbon settings. One
// accessor exists while the application runs; it registers one clipboard
// and drag type per block type.
//
// Blocks arrive from the clipboard and from drags, so a paste takes only a
// block whose header names its own type and, where they apply, a program
// below 200 and a timbre or effect below 2, and whose data has exactly its
// type's size; anything else is refused and nothing changes.

#include <cstdint>

#include "data/model/CBlockData.h"
#include "data/model/CProgram.h"
#include "data/params/X8830Record.h"

class CBankList;

class CBlockAccessor {
public:
    enum : int32_t {
        kNumBlockTypes = 10,
        kTypeNameSize = 16,
        kNumPrograms = kVxNumPrograms,
        kNumTimbres = kX8830NumTimbres,
    };
    // Data sizes by type.
    enum : int32_t {
        kProgramItemSize = CProgram::kProgramBlockSize,
        kProgramSetSize = kNumPrograms * kProgramItemSize,
        kTimbreSize = kX8830TimbreSize,
        kMfxSize = kX8830MfxSize,
        kMfxSetSize = kX8830NumMfx * kX8830MfxSize,
        kVocoderSize = kX8830VocoderSize,
        // Tempo and switches, the arpeggiator block, the timbre assignment.
        kArpeggiatorSize = kX8830ArpBase - kX8830ArpTempoByte + kX8830ArpSize + 1,
        kGlobalSize = kVxGlobalRecordSize,
        // The ribbon settings and the long-ribbon filter intensity.
        kRibbonSize = kX8830RibbonSize + 1,
    };

    // Gives a clipboard type identifier for a type name, the same one for
    // the same name during the whole run.
    using RegisterTypeFunction = uint32_t (*)(const char* name);

    // Registers the ten type names (rows 0 to 9 of m_asClipboardTypes) with
    // registerType, or with the clipboard (CHfcClipboard::RegisterType) when
    // it is null.
    explicit CBlockAccessor(RegisterTypeFunction registerType = nullptr);
    ~CBlockAccessor();
    CBlockAccessor(const CBlockAccessor&) = delete;
    CBlockAccessor& operator=(const CBlockAccessor&) = delete;

    // The registered identifier of a block type of the accessor that exists;
    // 0 for a type above 9 or when there is none.
    static uint32_t GetClipboardType(uint32_t type);
    // The block type registered under a clipboard type; -1 when none is.
    static int32_t GetBlockTypeOfClipboardType(uint32_t clipboardType);
    // The type's name as registered (blanks, or the ribbon's tab,
    // included); null for a type above 9.
    static const char* GetClipboardTypeName(uint32_t type);
    // The size of a type's data; -1 for a type above 9.
    static int32_t GetBlockDataSizeOfType(uint32_t type);

    // The header and the data cut from library; a type above 9 gives an
    // empty block, a missing bank, a program of 200 or more, or a timbre or
    // effect of 2 or more a block with only its header.
    CBlockData GetBlockData(CBankList* library, uint32_t type, uint32_t program, uint32_t timbre, uint32_t index);
    // Pastes block into library at program and timbre (or effect); true
    // when it was written. Writes the bytes only (no modified flag, nothing
    // sent); a paste that replaces oscillator data rebuilds the program's
    // oscillator-control memory.
    bool SetBlockData(CBankList* library, CBlockData& block, uint32_t type, uint32_t program, uint32_t timbre,
                      uint32_t index);
    // Type at most 9 and the block's own.
    static bool IsBlockType(const CBlockData& block, uint32_t type);
    // The header is one a cut can give: a known type, and a program and
    // timbre or effect in range for the types that carry them.
    static bool IsValidBlockHeader(const CBlockData& block);

private:
    static const char m_asClipboardTypes[kNumBlockTypes][kTypeNameSize];
    uint32_t m_aiClipboardTypes[kNumBlockTypes];
};

// The application's block accessor: the one that exists (the first made,
// while it lives); null before.
CBlockAccessor* GetBlockAccessor();
