// Arbitrary bytes as a program file. A read either throws a file error and
// leaves the program unchanged, or gives a program that writes, reads back
// and writes again to the same bytes.
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartOnce(false);
    CProgram program;
    program.Clear();
    uint8_t before[CProgram::kProgramBlockSize];
    program.GetProgramBlockBytes(before);
    CHfcMemoryInputStream in(data, size);
    try {
        program.ReadProgramChunk(in, size);
    } catch (const CVxFileException&) {
        uint8_t after[CProgram::kProgramBlockSize];
        program.GetProgramBlockBytes(after);
        fuzz::Check(std::memcmp(before, after, sizeof(before)) == 0);
        return 0;
    }
    const uint8_t* record = program.GetDataPtr();
    fuzz::Check(record[105] == 12 && record[106] == 7 && record[201] == 12 && record[202] == 7 &&
                program.GetParameterVersion() >= 3);
    fuzz::CheckRereadWritesTheSame(program);
    return 0;
}
