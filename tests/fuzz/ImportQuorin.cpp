// Arbitrary bytes as a Quorin library. An import either fails (a
// result text or a thrown file error) and leaves the library as it was, or
// gives a library of two banks whose first 128 programs carry the patches
// of the import and which writes, reads back and writes again to the same
// native bytes.
#include "data/files/X8830FileImporter.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstddef>
#include <cstdint>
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
        StructInitialize();
        return true;
    }();
    (void)started;

    CBankList library;
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    library.GetProgramList()->GetProgram(0)->SetProgramName("BEFORE");
    library.SetModified(true);
    const std::string before = Write(library);

    CHfcMemoryInputStream in(data, size);
    X8830FileImporter importer(&library, nullptr);
    try {
        if (importer.import(in, size).isNotEmpty()) {
            if (Write(library) != before || !library.GetModified())
                __builtin_trap();
            return 0;
        }
    } catch (const CVxFileException&) {
        if (Write(library) != before || !library.GetModified())
            __builtin_trap();
        return 0;
    }
    if (in.GetPosition() > size || library.GetBankCount() != 2 || library.GetProgramList() == nullptr ||
        library.GetGlobal() == nullptr || library.GetModified())
        __builtin_trap();
    for (int32_t i = 0; i < 128; ++i) {
        const uint8_t* r = library.GetProgramList()->GetProgram(i)->GetDataPtr();
        if (library.GetProgramList()->GetProgram(i)->IsInitData())
            continue;
        if (r[105] != 12 || r[106] != 7 || r[107] != 127 || r[201] != 12 || r[202] != 7 || r[203] != 127 ||
            r[346] != 1 || r[351] != 0)
            __builtin_trap();
    }
    const std::string first = Write(library);
    CBankList again;
    CHfcMemoryInputStream back(first.data(), first.size());
    again.ReadLibrary(back, first.size());  // must not throw
    if (Write(again) != first)
        __builtin_trap();
    return 0;
}
