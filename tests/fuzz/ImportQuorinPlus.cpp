// Arbitrary bytes as a Quorin+ library. An import either fails (a
// result text or a thrown file error) and leaves the library as it was, or
// gives a library of two banks whose first 128 programs carry the patches
// of the import and which writes, reads back and writes again to the same
// native bytes.
#include "data/files/X8831FileImporter.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunQuorinImport<X8831FileImporter>(data, size);
}
