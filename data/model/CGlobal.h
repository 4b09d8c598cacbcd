#pragma once
// The instrument's global settings in a library: the 164-byte global
// record with its digest and versions, and the backup that Restore returns
// to (the record as it was last cleared, read from a file or saved).

#include <cstdint>

#include "data/params/CX8830GlobalData.h"

class CHfcFile;
class CHfcInputStream;
class CHfcOutputStream;

class CGlobal : public CX8830GlobalData {
public:
    enum : int32_t { kFileSize = kVxGlobalChunkSize };

    // The initial global record; versions 0, 0, 0.
    CGlobal();
    ~CGlobal() override;
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;

    // Back to the initial record and its digest; the backup follows.
    void Clear() override;
    // The other's record; false for null (and, through the data class, for
    // an object that is not this instrument's global data). The backup
    // stays.
    using CX8830GlobalData::Assign;
    bool Assign(CGlobal* other);

    // One "48200GbD" chunk at the file's position; true, or a thrown
    // CVxFileException with the global data unchanged.
    bool LoadFromFile(CHfcFile* file);
    // Once the file is in place (CHfcFile::WhenInPlace) the backup is the
    // saved record; a failed save leaves it as it was.
    bool SaveToFile(CHfcFile* file);
    int32_t GetFileSize() const { return kFileSize; }
    // The chunk at the stream's position inside limit; the record and the
    // versions change only when the whole chunk was read, and the digest
    // is recomputed (the stored one is not used); the backup is the record
    // read.
    void ReadGlobalChunk(CHfcInputStream& in, uint64_t limit);
    // The 224 bytes with the object's own versions and a fresh digest.
    void WriteGlobalChunk(CHfcOutputStream& out);

    // Nothing to report: false.
    bool SaveReport(CHfcFile* file);
    // Record := backup, with its digest; true.
    bool Restore();
    // Backup := record.
    void UpdateBackup();
    const uint8_t* GetBackup() const { return m_aBackup; }
    void SetBackup(const uint8_t* record);

private:
    uint8_t m_aBackup[kDataSize];
};
