#pragma once
// A memory block with an eight-character identifier (a chunk identifier of
// the native files). Shorter identifiers are NUL-filled to eight, longer
// ones cut; the identifier always reads as a C string.

#include "framework/hfc/CHfcMemoryBlock.h"

class CEfMemoryBlock : public CHfcMemoryBlock {
public:
    enum { kIdLength = 8 };

    CEfMemoryBlock();
    explicit CEfMemoryBlock(const char* id);
    CEfMemoryBlock(const char* id, int32_t size, bool zero);
    CEfMemoryBlock(const char* id, const CEfMemoryBlock& source);
    CEfMemoryBlock(const char* id, const void* data, int32_t size);
    CEfMemoryBlock(const CEfMemoryBlock& source);
    ~CEfMemoryBlock() override;

    CEfMemoryBlock& operator=(const CEfMemoryBlock& source);
    bool operator==(const CEfMemoryBlock& other) const;
    bool operator!=(const CEfMemoryBlock& other) const { return !(*this == other); }

    // At most eight characters, the rest NUL; null clears the identifier.
    virtual void SetId(const char* id);
    virtual const char* GetId() const;
    // True when id agrees in its first eight characters (stopping at a NUL).
    virtual bool IsId(const char* id) const;

private:
    char m_szId[kIdLength + 1];
};
