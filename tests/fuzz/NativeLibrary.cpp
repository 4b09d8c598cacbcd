// Arbitrary bytes as a library file. A read either throws a file error or
// gives a library that writes, reads back and writes again to the same bytes.
#include "data/model/CBankList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string Write(CBankList& library)
{
    CHfcMemoryOutputStream out(library.GetFileSize() + 1, 4096);
    library.WriteLibrary(out);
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

    CBankList library;
    CHfcMemoryInputStream in(data, size);
    try {
        library.ReadLibrary(in, size);
    } catch (const CVxFileException&) {
        return 0;
    }
    if (in.GetPosition() > size)
        __builtin_trap();
    const std::string first = Write(library);
    CBankList again;
    CHfcMemoryInputStream back(first.data(), first.size());
    again.ReadLibrary(back, first.size());  // must not throw
    if (Write(again) != first)
        __builtin_trap();
    return 0;
}
