// Arbitrary bytes as a library file. A read either throws a file error or
// gives a library that writes, reads back and writes again to the same bytes.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce(false);
    CBankList library;
    CHfcMemoryInputStream in(data, size);
    try {
        library.ReadLibrary(in, size);
    } catch (const CVxFileException&) {
        return 0;
    }
    fuzz::Check(in.GetPosition() <= size);
    fuzz::CheckRereadWritesTheSame(library);
    return 0;
}
