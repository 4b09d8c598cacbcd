#pragma once
// This instrument's global data: the 164-byte global record and its
// "48200GbD" chunk (224 bytes). New objects start with the initial record.

#include <cstdint>

#include "data/params/CVxGlobalData.h"
#include "data/params/X8830Record.h"

class CX8830GlobalData : public CVxGlobalData {
public:
    enum : int32_t {
        kDataSize = kVxGlobalRecordSize,
        kChunkSize = kVxGlobalChunkSize,
        kChunkDataSize = kVxGlobalChunkDataSize,
    };
    static const char* const kBlockId;  // "48200GbD"
    // The record every new global data object starts with.
    static const uint8_t sm_mInitGlobalData[kDataSize];

    CX8830GlobalData();
    ~CX8830GlobalData() override;

    using CVxGlobalData::Assign;

    // The initial record, then its MD5.
    void Initialize() override;
    // The other's 164 record bytes (versions untouched); false for an
    // object of another kind.
    bool Assign(CVxGlobalData* other) override;
    CX8830GlobalData& operator=(CX8830GlobalData& other);

    bool LoadChunk(CHfcInputStream& stream) override;
    // Recomputes the MD5 before writing it.
    bool SaveChunk(CHfcOutputStream& stream) override;
    int32_t GetChunkSize() override { return kChunkSize; }
    const char* GetBlockId() override { return kBlockId; }
    uint8_t* GetDataPtr() override { return m_aRecord; }
    int32_t GetDataSize() override { return kDataSize; }

protected:
    // The one reader of a "48200GbD" chunk (blocks, global files,
    // libraries): the chunk at the stream's position, all of it before
    // limit. The record and versions change only once every byte was read;
    // the digest is recomputed (the stored one is not used).
    void ReadChunkWithin(CHfcInputStream& stream, uint64_t limit);

private:
    uint8_t m_aRecord[kDataSize];
};
