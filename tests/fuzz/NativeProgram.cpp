// Arbitrary bytes as a program file. A read either throws a file error and
// leaves the program unchanged, or gives a program that writes, reads back
// and writes again to the same bytes.
#include "data/model/CProgram.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string Write(CProgram& program)
{
    CHfcMemoryOutputStream out(CProgram::kFileSize + 1, 256);
    program.WriteProgramChunk(out);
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
        if (std::memcmp(before, after, sizeof(before)) != 0)
            __builtin_trap();
        return 0;
    }
    const uint8_t* record = program.GetDataPtr();
    if (record[105] != 12 || record[106] != 7 || record[201] != 12 || record[202] != 7 ||
        program.GetParameterVersion() < 3)
        __builtin_trap();
    const std::string first = Write(program);
    CProgram again;
    CHfcMemoryInputStream back(first.data(), first.size());
    again.ReadProgramChunk(back, first.size());  // must not throw
    if (Write(again) != first)
        __builtin_trap();
    return 0;
}
