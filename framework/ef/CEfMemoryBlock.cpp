/*
 * Pairs the base class's bytes with an identifier of up to eight characters, which every
 * constructor sets through SetId.
 */
#include "framework/ef/CEfMemoryBlock.h"

#include <cstring>

CEfMemoryBlock::CEfMemoryBlock()
{
    SetId(nullptr);
}

CEfMemoryBlock::CEfMemoryBlock(const char* id)
{
    SetId(id);
}

CEfMemoryBlock::CEfMemoryBlock(const char* id, int32_t size, bool zero) : CHfcMemoryBlock(size, zero)
{
    SetId(id);
}

CEfMemoryBlock::CEfMemoryBlock(const char* id, const CEfMemoryBlock& source) : CHfcMemoryBlock(source)
{
    SetId(id);
}

CEfMemoryBlock::CEfMemoryBlock(const char* id, const void* data, int32_t size) : CHfcMemoryBlock(data, size)
{
    SetId(id);
}

CEfMemoryBlock::CEfMemoryBlock(const CEfMemoryBlock& source) : CHfcMemoryBlock(source)
{
    SetId(source.m_szId);
}

CEfMemoryBlock::~CEfMemoryBlock() = default;

CEfMemoryBlock& CEfMemoryBlock::operator=(const CEfMemoryBlock& source)
{
    if (this != &source) {
        CHfcMemoryBlock::operator=(source);
        std::memcpy(m_szId, source.m_szId, sizeof(m_szId));
    }
    return *this;
}

bool CEfMemoryBlock::operator==(const CEfMemoryBlock& other) const
{
    // The identifiers are compared first; the contents matter only when these agree.
    return std::strncmp(m_szId, other.m_szId, kIdLength) == 0 && CHfcMemoryBlock::operator==(other);
}

void CEfMemoryBlock::SetId(const char* id)
{
    std::memset(m_szId, 0, sizeof(m_szId));
    // The length is capped at eight, so an identifier without a terminator can be passed if it has
    // eight readable bytes. "ABC" is followed by NULs only, and "123456789" is kept as "12345678".
    if (id != nullptr)
        std::memcpy(m_szId, id, strnlen(id, kIdLength));
    m_szId[kIdLength] = '\0';
}

const char* CEfMemoryBlock::GetId() const
{
    return m_szId;
}

bool CEfMemoryBlock::IsId(const char* id) const
{
    // Characters past the eighth are ignored, but a shorter id is no prefix match: "482" does not
    // match "48200PgD".
    return id != nullptr && std::strncmp(m_szId, id, kIdLength) == 0;
}
