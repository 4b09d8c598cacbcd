#pragma once
// File and stream errors; the code indexes the localisation key shown to
// the user.

#include <cstdint>

#include "data/params/CVxException.h"

class CVxFileException : public CVxException {
public:
    enum : int32_t {
        kFileOpen = 0,
        kUnsupportedFile = 1,
        kReadData = 2,
        kWriteData = 3,
        kUnknownId = 4,
        kInvalidId = 5,
        kMalloc = 6,
        kIllegalData = 7,
        kDataSize = 8,
        // A file refused unread for its size: it opened, but is far larger
        // than any file a reader takes (kVxMaxFileSize).
        kFileTooLarge = 9,
        kNumCodes = 10,
    };
    static const char* const sm_asFileErrorString[kNumCodes];

    explicit CVxFileException(int32_t code) : CVxException(code) {}
    // A refusal of the file for its size, which the text of the error shows.
    static CVxFileException FileTooLarge(uint64_t fileSize);
    ~CVxFileException() override = default;

    // The key of the code; "" for a code outside the table.
    const char* GetErrorString() const override;
    // The size of the file refused by kFileTooLarge; 0 for other codes.
    uint64_t GetFileSize() const { return m_uFileSize; }

private:
    uint64_t m_uFileSize = 0;
};
