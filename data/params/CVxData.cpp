/*
 * Builds the stream and block calls on three virtual chunk calls, so a subclass that overrides
 * LoadChunk, SaveChunk and GetChunkSize serves both ways of transport. The defaults here refuse:
 * chunks fail, sizes are 0, and the block id and data pointer are null. The digest does not follow
 * the record by itself; after a change it is stale until CalcMd5 or SetMd5 is called.
 */
#include "data/params/CVxData.h"

#include <cstring>
#include <memory>

#include "data/params/CVxFileException.h"
#include "framework/ef/CEfMemoryBlock.h"
#include "framework/hfc/CHfcInputStream.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/CHfcOutputStream.h"
#include "framework/hfc/HfcMd5.h"

void VxCalcMd5(unsigned char* digest, const unsigned char* data, uint32_t length)
{
    HfcMd5Calc(data, length, digest, nullptr);
}

CVxData::CVxData()
{
    std::memset(m_aMd5, 0, sizeof(m_aMd5));
}

CVxData::~CVxData() = default;

bool CVxData::LoadFromStream(CHfcInputStream& stream)
{
    return LoadChunk(stream);
}

bool CVxData::SaveToStream(CHfcOutputStream& stream)
{
    return SaveChunk(stream);
}

int32_t CVxData::GetStreamSize()
{
    return GetChunkSize();
}

bool CVxData::LoadChunk(CHfcInputStream& stream)
{
    (void)stream;
    return false;
}

bool CVxData::SaveChunk(CHfcOutputStream& stream)
{
    (void)stream;
    return false;
}

int32_t CVxData::GetChunkSize()
{
    return 0;
}

CEfMemoryBlock* CVxData::GetBlockData()
{
    CHfcMemoryOutputStream stream(GetChunkSize(), 256);
    try {
        // A refused save and a thrown file error both end as null; exceptions of other types pass
        // through to the caller.
        if (!SaveChunk(stream))
            return nullptr;
    } catch (const CVxFileException&) {
        return nullptr;
    }
    return new CEfMemoryBlock(GetBlockId(), stream.GetData(), stream.GetDataSize());
}

bool CVxData::SetBlockData(CEfMemoryBlock* block)
{
    const char* id = GetBlockId();
    // Tested before any byte is read, so a block of another kind never reaches LoadChunk, and a
    // class without an id takes no block.
    if (block == nullptr || id == nullptr || !block->IsId(id))
        return false;
    CHfcMemoryInputStream stream(block->GetData(), static_cast<uint64_t>(block->GetSize()));
    try {
        return LoadChunk(stream);
    } catch (const CVxFileException&) {
        // The chunk readers store nothing before every byte is read.
        return false;
    }
}

const char* CVxData::GetBlockId()
{
    return nullptr;
}

uint8_t* CVxData::GetDataPtr()
{
    return nullptr;
}

int32_t CVxData::GetDataSize()
{
    return 0;
}

void CVxData::ClearMd5()
{
    std::memset(m_aMd5, 0, sizeof(m_aMd5));
}

void CVxData::CalcMd5()
{
    const int32_t size = GetDataSize();
    // A negative size counts as 0, since the cast would turn -1 into 4294967295.
    VxCalcMd5(m_aMd5, GetDataPtr(), size > 0 ? static_cast<uint32_t>(size) : 0u);
}

const unsigned char* CVxData::GetMd5()
{
    return m_aMd5;
}

void CVxData::SetMd5(const unsigned char* md5)
{
    if (md5 != nullptr)
        std::memcpy(m_aMd5, md5, sizeof(m_aMd5));
}
