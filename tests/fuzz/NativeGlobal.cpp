// Arbitrary bytes as a global-data file. A read either throws a file error
// and leaves the global data unchanged, or gives data that writes, reads
// back and writes again to the same bytes.
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce(false);
    CGlobal global;
    CHfcMemoryInputStream in(data, size);
    try {
        global.ReadGlobalChunk(in, size);
    } catch (const CVxFileException&) {
        fuzz::Check(
            std::memcmp(global.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, CX8830GlobalData::kDataSize) == 0);
        return 0;
    }
    fuzz::CheckRereadWritesTheSame(global);
    return 0;
}
