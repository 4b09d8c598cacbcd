#pragma once
// Base of the program and global data objects: versions and modified flag
// (CEfData), an MD5 of the record, chunk reading and writing, and transport
// as identified memory blocks. Chunk errors are thrown as CVxFileException.

#include <cstdint>

#include "framework/ef/CEfData.h"

class CEfMemoryBlock;
class CHfcInputStream;
class CHfcOutputStream;

// The MD5 of a record with the standard initial state.
void VxCalcMd5(unsigned char* digest, const unsigned char* data, uint32_t length);

class CVxData : public CEfData {
public:
    enum { kMd5Size = 16, kChunkHeaderSize = 32 };

    CVxData();
    ~CVxData() override;

    virtual bool LoadFromStream(CHfcInputStream& stream);  // LoadChunk
    virtual bool SaveToStream(CHfcOutputStream& stream);   // SaveChunk
    virtual int32_t GetStreamSize();                       // GetChunkSize
    virtual bool LoadChunk(CHfcInputStream& stream);
    virtual bool SaveChunk(CHfcOutputStream& stream);
    virtual int32_t GetChunkSize();
    // The chunk as a new block (owned by the caller); null when it could
    // not be written.
    virtual CEfMemoryBlock* GetBlockData();
    // Reads a block made by GetBlockData of the same kind; false (and
    // nothing changed) for null, another kind or a damaged block.
    virtual bool SetBlockData(CEfMemoryBlock* block);
    virtual const char* GetBlockId();
    virtual uint8_t* GetDataPtr();
    virtual int32_t GetDataSize();
    virtual void ClearMd5();
    virtual void CalcMd5();
    virtual const unsigned char* GetMd5();
    virtual void SetMd5(const unsigned char* md5);

protected:
    // Helpers of the chunk code: each throws CVxFileException.
    static void WriteOrThrow(CHfcOutputStream& stream, const void* data, int32_t count);
    static void FillOrThrow(CHfcOutputStream& stream, uint8_t value, int32_t count);
    static void WriteHeader(CHfcOutputStream& stream, const char* id, int32_t dataSize, int32_t fileVersion,
                            int32_t paramVersion, int32_t minorVersion, int32_t count, int32_t itemSize);
    struct tagChunkHeader {
        uint64_t iStart;
        int32_t iHeaderSize;
        int32_t iDataSize;
        int32_t aiVersions[3];
    };
    // Reads and checks a header: the identifier (short: 2, other: 5), a
    // header size of at least 32 and a data size of at least minDataSize
    // (else 8); leaves the stream at the data.
    static tagChunkHeader ReadHeader(CHfcInputStream& stream, const char* id, int32_t minDataSize);
    static void ReadOrThrow(CHfcInputStream& stream, void* buffer, int32_t count);
    // Moves to the end of the chunk.
    static void SkipToChunkEnd(CHfcInputStream& stream, const tagChunkHeader& header);

private:
    unsigned char m_aMd5[kMd5Size];
};
