#pragma once
// An exception carrying a 32-bit error code.

#include <cstdint>

class CEfException {
public:
    explicit CEfException(int32_t code) : m_iErrorCode(code) {}
    virtual ~CEfException() = default;

    int32_t GetErrorCode() const { return m_iErrorCode; }
    // The text for the code; the base knows none and gives "".
    virtual const char* GetErrorString() const { return ""; }

private:
    int32_t m_iErrorCode;
};
