#pragma once
// The program set of a library: exactly 200 programs held by value, in
// program order. Pointers to them stay valid as long as the list lives.

#include <cstdint>
#include <vector>

#include "data/model/CProgram.h"

class CBankList;
class CHfcFile;
class CHfcInputStream;
class CHfcOutputStream;
struct tagBankHeader;

class CProgramList {
public:
    enum : int32_t { kNumPrograms = kVxNumPrograms, kFileSize = kVxProgramSetChunkSize };

    // 200 cleared programs.
    CProgramList();
    ~CProgramList();
    CProgramList(const CProgramList&) = delete;
    CProgramList& operator=(const CProgramList&) = delete;

    // AssignProgram of each program from the one of the same index.
    bool Assign(CProgramList* other);
    void Clear();
    // Program 0 to 199; null outside.
    CProgram* GetProgram(int32_t index);
    CProgram& operator[](int32_t index) { return m_aPrograms[index]; }

    // One "48200PgS" chunk at the file's position (the header argument is
    // not used). Programs 0 to count - 1 are read one after another; a
    // failure leaves the programs already read replaced.
    bool LoadFromFile(CHfcFile* file, tagBankHeader* header = nullptr);
    // Once the file is in place (CHfcFile::WhenInPlace) every backup is the
    // saved block; a failed save leaves them as they were.
    bool SaveToFile(CHfcFile* file);
    int32_t GetFileSize() const { return kFileSize; }
    void ReadProgramSetChunk(CHfcInputStream& in, uint64_t limit);
    // Writes the 105632 bytes; does not touch the backups.
    void WriteProgramSetChunk(CHfcOutputStream& out);
    // One Fenn program-set chunk into programs 0 to count - 1; when it
    // throws, every program is as it was. Defined with the Fenn importer.
    bool ImportX3970ProgramSet(CHfcFile* file);
    // Backup := program block, for every program.
    void UpdateBackups();
    // The blocks of the 200 programs, in order.
    std::vector<CProgram::tagProgramBlock> GetProgramBlocks() const;
    // The backup of each program := the block of the same index.
    void SetBackups(const std::vector<CProgram::tagProgramBlock>& blocks);

    // The text report: the header line and one line per program; false when
    // the file did not take every byte (a full disk), so that the caller
    // keeps no partial report. The library is not used.
    bool SaveReport(CHfcFile* file, CBankList* library);
    void WriteReport(CHfcOutputStream& out);

private:
    CProgram m_aPrograms[kNumPrograms];
};
