#include "data/params/CVxFileException.h"

const char* const CVxFileException::sm_asFileErrorString[CVxFileException::kNumCodes] = {
    "FileErrorFileOpen",  "FileErrorUnsupportedFile", "FileErrorReadData",
    "FileErrorWriteData", "FileErrorUnknownId",       "FileErrorInvalidId",
    "FileErrorMalloc",    "FileErrorIllegalData",     "FileErrorDataSize",
};

const char* CVxFileException::GetErrorString() const
{
    const int32_t code = GetErrorCode();
    return code >= 0 && code < kNumCodes ? sm_asFileErrorString[code] : "";
}
