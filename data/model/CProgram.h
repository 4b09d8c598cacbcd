#pragma once
// One program of a library: the 352-byte record with its name copy,
// programmer name, comment, priority and category, and the backup that
// Restore returns to.
//
// The program block (644 bytes) is the unit that is copied, backed up,
// restored, compared with the initial program and carried by the program
// items of clipboard and drag:
//   0 record (352), 352 name copy (9, terminated), 361 programmer name (25,
//   terminated), 386 comment (65, terminated), 451 reserved, 452 priority
//   (signed 32-bit, little-endian), 456 category (likewise), 460 reserved
//   (184). The reserved bytes are zero unless a block brought others.
// The record, the texts, the priority and the category live in the data
// classes this derives from, so their own operations (accessors, digest,
// oscillator-control memory, block transport) see the same fields.

#include <cstdint>

#include "data/params/CX8830ProgramData.h"

class CGlobal;
class CHfcFile;
class CHfcInputStream;
class CHfcOutputStream;

class CProgram : public CX8830ProgramData {
public:
    enum : int32_t {
        kRecordSize = kVxProgramRecordSize,
        kNameLength = kVxProgramNameSize,
        kProgramBlockSize = 644,
        kFileSize = kVxProgramChunkSize,
        kMaxPriority = 5,
        kMaxCategory = 15,
    };

    // The program block as it lies in memory and on the clipboard.
    struct tagProgramBlock {
        uint8_t aRecord[kRecordSize];
        char szName[kNameLength + 1];
        char szProgrammerName[kProgrammerNameLength + 1];
        char szComment[kCommentLength + 1];
        uint8_t iReserved1;
        int32_t iPriority;
        int32_t iCategory;
        uint8_t aReserved[184];
    };

    // Versions 1, 3, 0; the record is filled by Clear, which every owner
    // calls before use.
    CProgram();
    ~CProgram() override;
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // The initial program; the backup follows.
    void Clear() override;
    // The initial program; the backup stays (Restore undoes the clear).
    void ClearWithoutRestoreData();
    // Other's program block and parameter version; the backup stays.
    bool AssignProgram(CProgram* other);
    // Other's record only (and its parameter versions); texts, priority,
    // category and backup stay.
    bool AssignWithoutInfo(CProgram* other);
    // Data-class assignment (versions, texts, digest, record), keeping the
    // name copy in step; false for another kind.
    using CX8830ProgramData::Assign;
    bool Assign(CVxProgramData* other) override;
    // Rebuilds the oscillator-control memory from the record.
    void InitializeOscCtrlValue();
    // At most eight characters into the record (blank-filled) and the name
    // copy (as given).
    void SetProgramName(const char* name);
    // The name copy: the record's name without trailing blanks.
    const char* GetProgramName() const { return m_szName; }
    // The name copy taken anew from the record (after a name character was
    // written into the record directly).
    void RefreshNameCopy() { DeriveNameCopy(); }
    // Program block := backup.
    bool Restore();
    // True when the program block equals that of the initial program.
    bool IsInitData() const;

    // The data-class chunk forms (block transport), keeping the name copy
    // in step with the record they bring.
    bool LoadChunk(CHfcInputStream& stream) override;
    bool ImportChunk(CHfcInputStream& stream) override;

    uint8_t* GetDataPtr() override { return CX8830ProgramData::GetDataPtr(); }
    int32_t GetDataSize() override { return kRecordSize; }

    void GetProgramBlock(tagProgramBlock* block) const;
    // Takes a whole block (as from the clipboard): the texts are cut to
    // their fields and the oscillator-control memory is rebuilt; the backup
    // stays.
    void SetProgramBlock(const tagProgramBlock& block);
    // Little-endian byte form of the block, kProgramBlockSize bytes.
    void GetProgramBlockBytes(uint8_t* bytes) const;
    void SetProgramBlockBytes(const uint8_t* bytes);
    const tagProgramBlock& GetBackup() const { return m_sBackup; }
    // Backup := program block.
    void UpdateBackup();
    void SetBackup(const tagProgramBlock& block) { m_sBackup = block; }
    void SetKeepBackup(bool keep) { m_bKeepBackup = keep; }
    bool GetKeepBackup() const { return m_bKeepBackup; }

    // One "48200PgD" chunk at the file's position (the flag is not used);
    // true, or a thrown CVxFileException with the program unchanged.
    bool LoadFromFile(CHfcFile* file, bool flag = false);
    // The chunk at the file's position; throws CVxFileException 3 when a
    // write fails. Once the file is in place (CHfcFile::WhenInPlace) the
    // backup is the saved block; a failed save leaves it as it was.
    bool SaveToFile(CHfcFile* file);
    int32_t GetFileSize() const { return kFileSize; }
    // The chunk at the stream's position, inside limit (the end of the
    // enclosing chunk or of the file); the converter and the fixed patch
    // routing are applied, and the backup refreshed while the keep-backup
    // flag is set. The program is unchanged when this throws.
    void ReadProgramChunk(CHfcInputStream& in, uint64_t limit);
    // The 528 bytes of the chunk, versions 1, 3, 0, digest of the record
    // computed now. Does not touch the backup.
    void WriteProgramChunk(CHfcOutputStream& out);

    // One Fenn program chunk, converted; the program is unchanged when this
    // throws CVxFileException. Defined with the Fenn importer
    // (data/files/X3970LibraryImport.cpp): the model does not depend on it.
    bool ImportX3970Program(CHfcFile* file);

    // The name of a librarian category as the report writes it
    // ("Synth Hard" to "User"), the category clamped to 0..15.
    static const char* GetCategoryName(int32_t category);
    // The report line of the program at index (the third argument is not
    // used); false when the file did not take every byte. Its category is
    // the record's "CategoryNumber", the one the list and INFO show.
    bool SaveReport(CHfcFile* file, int32_t index, CGlobal* global);
    void WriteReportLine(CHfcOutputStream& out, int32_t index);

    // Virtual patch 6 of both timbres gets its fixed routing (source 12,
    // destination 7).
    static void SetFixedPatchRouting(uint8_t* record);

private:
    // Name copy from record bytes 0-7, trailing blanks and NULs removed.
    void DeriveNameCopy();
    void ClearBlock();

    char m_szName[kNameLength + 1];
    uint8_t m_iReserved1 = 0;
    uint8_t m_aReserved[184];
    tagProgramBlock m_sBackup;
    bool m_bKeepBackup = true;
};

static_assert(sizeof(CProgram::tagProgramBlock) == CProgram::kProgramBlockSize, "program block layout");
