#pragma once
// Base of the program and global data objects: versions and modified flag
// (CEfData), an MD5 of the record, chunk reading and writing, and transport
// as identified memory blocks. Chunk errors are thrown as CVxFileException.

#include <cstdint>

#include "data/params/VxChunk.h"
#include "framework/ef/CEfData.h"

class CEfMemoryBlock;
class CHfcInputStream;
class CHfcOutputStream;

// The MD5 of a record with the standard initial state.
void VxCalcMd5(unsigned char* digest, const unsigned char* data, uint32_t length);

class CVxData : public CEfData {
public:
    enum { kMd5Size = 16, kChunkHeaderSize = kVxChunkHeaderSize };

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

private:
    unsigned char m_aMd5[kMd5Size];
};
