// The file errors' keys, by code.
#include "data/params/CVxFileException.h"

// The order must follow the enum's codes: code 8 picks the ninth entry, FileErrorDataSize. A new
// code needs its key at the same position and a larger kNumCodes; an entry left out would be null.
const char* const CVxFileException::sm_asFileErrorString[CVxFileException::kNumCodes] = {
    "FileErrorFileOpen",  "FileErrorUnsupportedFile", "FileErrorReadData", "FileErrorWriteData",
    "FileErrorUnknownId", "FileErrorInvalidId",       "FileErrorMalloc",   "FileErrorIllegalData",
    "FileErrorDataSize",  "FileErrorFileTooLarge",
};

CVxFileException CVxFileException::FileTooLarge(uint64_t fileSize)
{
    CVxFileException error(kFileTooLarge);
    error.m_uFileSize = fileSize;
    return error;
}

const char* CVxFileException::GetErrorString() const
{
    const int32_t code = GetErrorCode();
    return code >= 0 && code < kNumCodes ? sm_asFileErrorString[code] : "";
}
