#pragma once
// File and stream errors; the code indexes the localisation key shown to
// the user.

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
        kNumCodes = 9,
    };
    static const char* const sm_asFileErrorString[kNumCodes];

    explicit CVxFileException(int32_t code) : CVxException(code) {}
    ~CVxFileException() override = default;

    // The key of the code; "" for a code outside the table.
    const char* GetErrorString() const override;
};
