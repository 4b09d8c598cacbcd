#pragma once
// This instrument's program data: the 352-byte program record
// (tagX8830ProgramData) and its name, the "48200PgD" chunk (528 bytes) and
// the bare record as export chunk, and the oscillator-control memory over
// the record's fields.

#include <cstdint>

#include "data/params/CVxProgramData.h"

class CX8830ProgramData : public CVxProgramData {
public:
    enum : int32_t {
        kDataSize = kVxProgramRecordSize,
        kChunkSize = kVxProgramChunkSize,
        kChunkDataSize = kVxProgramChunkDataSize,
        kNameLength = kVxProgramNameSize,
    };
    static const char* const kBlockId;  // "48200PgD"

    CX8830ProgramData();
    ~CX8830ProgramData() override;

    using CVxProgramData::Assign;

    void Initialize() override;
    // The base, then the other's 352 record bytes; false for an object of
    // another kind. The oscillator-control memory follows the new record.
    bool Assign(CVxProgramData* other) override;
    CX8830ProgramData& operator=(CX8830ProgramData& other);

    bool LoadChunk(CHfcInputStream& stream) override;
    bool SaveChunk(CHfcOutputStream& stream) override;
    int32_t GetChunkSize() override { return kChunkSize; }
    const char* GetBlockId() override { return kBlockId; }
    uint8_t* GetDataPtr() override { return RecordBytes(); }
    int32_t GetDataSize() override { return kDataSize; }

    bool ImportChunk(CHfcInputStream& stream) override;
    bool ExportChunk(CHfcOutputStream& stream) override;
    int32_t GetExportChunkSize() override { return kDataSize; }
    // The record's eight name bytes as a C string.
    const char* GetProgramNamePtr() override;

    void OnSetOscCtrlValue(int32_t timbre, int32_t control, int32_t stored) override;
    void OnStoreOscCtrlValue(int32_t timbre) override;
    void OnBeforeSetOscWaveType(int32_t timbre, int32_t newWave) override;
    void OnInitializeOscCtrlValue() override;

protected:
    // The one reader of a "48200PgD" chunk (blocks, program files, program
    // sets): the chunk at the stream's position, all of it before limit.
    // Stores the record, texts, priority, category and versions only once
    // every byte was read (a failure throws CVxFileException and changes
    // nothing); what depends on the record is the caller's to rebuild.
    void ReadChunkWithin(CHfcInputStream& stream, uint64_t limit);
    // The one writer: the 528 bytes with the given versions and the digest
    // the object holds.
    void WriteChunk(CHfcOutputStream& stream, int32_t fileFormatVersion, int32_t parameterVersion,
                    int32_t minorVersion);

private:
    // Wave and mod as the program accessor reads them: wave 0-7, mod 0-3,
    // and mod 0 for waves above 3.
    int32_t ReadOscWave(int32_t timbre);
    int32_t ReadOscMod(int32_t timbre);

    uint8_t* RecordBytes() { return reinterpret_cast<uint8_t*>(&m_sRecord); }

    tagX8830ProgramData m_sRecord;
    char m_szName[kNameLength + 1];
};
