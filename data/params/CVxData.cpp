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

void CVxData::WriteOrThrow(CHfcOutputStream& stream, const void* data, int32_t count)
{
    if (!stream.Write(data, count))
        throw CVxFileException(CVxFileException::kWriteData);
}

void CVxData::FillOrThrow(CHfcOutputStream& stream, uint8_t value, int32_t count)
{
    if (!stream.FillBytesChecked(value, count))
        throw CVxFileException(CVxFileException::kWriteData);
}

void CVxData::WriteHeader(CHfcOutputStream& stream, const char* id, int32_t dataSize, int32_t fileVersion,
                          int32_t paramVersion, int32_t minorVersion, int32_t count, int32_t itemSize)
{
    char name[8];
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, id, strnlen(id, sizeof(name)));
    WriteOrThrow(stream, name, 8);
    if (!stream.WriteShort(kChunkHeaderSize) || !stream.WriteInt(dataSize) ||
        !stream.WriteShort(static_cast<int16_t>(fileVersion)) ||
        !stream.WriteShort(static_cast<int16_t>(paramVersion)) ||
        !stream.WriteShort(static_cast<int16_t>(minorVersion)) || !stream.WriteInt(count) ||
        !stream.WriteInt(itemSize))
        throw CVxFileException(CVxFileException::kWriteData);
    FillOrThrow(stream, 0xFF, 4);
}

CVxData::tagChunkHeader CVxData::ReadHeader(CHfcInputStream& stream, const char* id, int32_t minDataSize)
{
    tagChunkHeader header;
    header.iStart = stream.GetPosition();
    char name[8];
    if (stream.Read(name, 8) != 8)
        throw CVxFileException(CVxFileException::kReadData);
    if (std::memcmp(name, id, 8) != 0)
        throw CVxFileException(CVxFileException::kInvalidId);
    header.iHeaderSize = stream.ReadShort();
    header.iDataSize = stream.ReadInt();
    // A short header would be read as data, a short data part would reach
    // into whatever follows the chunk: both are refused, whatever the other
    // size says.
    if (header.iHeaderSize < kChunkHeaderSize || header.iDataSize < minDataSize)
        throw CVxFileException(CVxFileException::kDataSize);
    for (int i = 0; i < 3; ++i)
        header.aiVersions[i] = stream.ReadShort();
    (void)stream.ReadInt();  // count
    (void)stream.ReadInt();  // item size
    stream.SetPosition(header.iStart + static_cast<uint64_t>(header.iHeaderSize));
    return header;
}

void CVxData::ReadOrThrow(CHfcInputStream& stream, void* buffer, int32_t count)
{
    if (stream.Read(buffer, count) != count)
        throw CVxFileException(CVxFileException::kReadData);
}

void CVxData::SkipToChunkEnd(CHfcInputStream& stream, const tagChunkHeader& header)
{
    stream.SetPosition(header.iStart + static_cast<uint64_t>(header.iHeaderSize) +
                       static_cast<uint64_t>(header.iDataSize));
}
