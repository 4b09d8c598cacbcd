/*
 * Builds and reads the header in front of a block's data. InitAndSetupHeader comes first and drops
 * any old content; the data is then appended behind it.
 */
#include "data/model/CBlockData.h"

#include <cstring>

#include "platform/core/PlatBytes.h"

bool CBlockData::InitAndSetupHeader(const char* name, uint32_t type, uint32_t program, uint32_t timbre, uint32_t index)
{
    uint8_t header[kHeaderSize];
    std::memset(header, ' ', kTypeNameSize);
    if (name != nullptr)
        std::memcpy(header, name, strnlen(name, kTypeNameSize));
    const uint32_t words[4] = {type, program, timbre, index};
    // Lowest byte first, whatever the machine's byte order: index 300 is stored as 2C 01 00 00.
    for (int32_t w = 0; w < 4; ++w)
        for (int32_t b = 0; b < 4; ++b)
            header[kTypeNameSize + 4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    SetSize(0, false);
    return Append(header, kHeaderSize);
}

bool CBlockData::GetBlockTypeString(char* buffer, int32_t len) const
{
    if (!HasHeader() || buffer == nullptr || len < 1)
        return false;
    int32_t length = kTypeNameSize;
    // Only blanks are trimmed, so the ribbon name keeps its tab. "X48200Arp" comes back with 9
    // characters, or as "X482" when len is 5.
    while (length > 0 && GetData()[length - 1] == ' ')
        --length;
    if (length > len - 1)
        length = len - 1;
    std::memcpy(buffer, GetData(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return true;
}

uint8_t* CBlockData::GetBlockDataPtr()
{
    return HasHeader() ? GetData() + kHeaderSize : GetData();
}

const uint8_t* CBlockData::GetBlockDataPtr() const
{
    return HasHeader() ? GetData() + kHeaderSize : GetData();
}

int32_t CBlockData::GetBlockDataSize() const
{
    return HasHeader() ? GetSize() - kHeaderSize : GetSize();
}

uint32_t CBlockData::ReadWord(int32_t offset) const
{
    if (!HasHeader())
        return 0;
    return PlatGetLe32(GetData() + offset);
}
