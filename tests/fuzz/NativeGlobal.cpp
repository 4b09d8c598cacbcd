// Arbitrary bytes as a global-data file. A read either throws a file error
// and leaves the global data unchanged, or gives data that writes, reads
// back and writes again to the same bytes.
#include "data/model/CGlobal.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string Write(CGlobal& global)
{
    CHfcMemoryOutputStream out(CGlobal::kFileSize + 1, 256);
    global.WriteGlobalChunk(out);
    return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        ParamFuncInitialize();
        return true;
    }();
    (void)started;

    CGlobal global;
    CHfcMemoryInputStream in(data, size);
    try {
        global.ReadGlobalChunk(in, size);
    } catch (const CVxFileException&) {
        if (std::memcmp(global.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, CX8830GlobalData::kDataSize) != 0)
            __builtin_trap();
        return 0;
    }
    const std::string first = Write(global);
    CGlobal again;
    CHfcMemoryInputStream back(first.data(), first.size());
    again.ReadGlobalChunk(back, first.size());  // must not throw
    if (Write(again) != first)
        __builtin_trap();
    return 0;
}
