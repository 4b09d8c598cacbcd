// Arbitrary bytes as a Fenn library. An import either throws a file error
// and leaves the library as it was, or gives a library of two banks whose
// read programs carry the fixed patch routing and which writes, reads back
// and writes again to the same native bytes.
#include "data/files/X3970LibraryImport.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunLibraryImport(
        data, size, false, 200,
        [](CBankList& library, CHfcInputStream& in, size_t limit) {
            ImportX3970Library(&library, in, limit);  // refuses by throwing
            return true;
        },
        [](const uint8_t* r) { return r[105] == 12 && r[106] == 7 && r[201] == 12 && r[202] == 7 && r[351] == 0; });
}
