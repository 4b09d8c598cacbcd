// Arbitrary bytes as a clipboard or drag block, pasted into a library as the
// type its header names, and as the data-class blocks of a program and of
// global data. A refused paste changes nothing; a pasted program saves and
// loads without error and is stable from its first load on.
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/ef/CEfMemoryBlock.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

uint32_t NextType(const char*)
{
    static uint32_t s_iNext = 1;
    return s_iNext++;
}

// Every program block and the global record: what a paste may change.
std::string Snapshot(CBankList& library)
{
    std::string bytes;
    uint8_t item[CProgram::kProgramBlockSize];
    for (int32_t i = 0; i < CBlockAccessor::kNumPrograms; ++i) {
        library.GetProgramList()->GetProgram(i)->GetProgramBlockBytes(item);
        bytes.append(reinterpret_cast<const char*>(item), sizeof(item));
    }
    bytes.append(reinterpret_cast<const char*>(library.GetGlobal()->GetDataPtr()), CGlobal::kDataSize);
    return bytes;
}

std::string Reload(const std::string& chunk)
{
    CProgram again;
    CHfcMemoryInputStream back(chunk.data(), chunk.size());
    fuzz::Read(again, back, chunk.size());  // must not throw
    return fuzz::Written(again);
}

// A program as pasted saves and loads; loading fixes what every load fixes
// (the patch 6 routing), and from then on saving and loading change nothing.
void CheckRoundTrip(CProgram& program)
{
    const std::string first = fuzz::Written(program);
    const std::string second = Reload(first);
    if (first.size() != second.size() || Reload(second) != second)
        __builtin_trap();
    // Only the four routing bytes (and so the digest) may differ between
    // the first two, and a category byte of 128 or more, which loads as 0.
    for (size_t i = 0; i < first.size(); ++i) {
        const size_t at = i - 32;  // record offset
        const bool routing = i >= 32 && (at == 105 || at == 106 || at == 201 || at == 202);
        const bool digest = i >= 400 && i < 416;
        const bool category = i == 505 && static_cast<uint8_t>(first[i]) >= 128 && second[i] == 0;
        if (first[i] != second[i] && !routing && !digest && !category)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CBlockAccessor* accessor = [] {
        ParamFuncInitialize();
        return new CBlockAccessor(&NextType);
    }();
    static CBankList* library = [] {
        CBankList* l = new CBankList();
        l->AddBank(1);
        l->AddBank(2);
        return l;
    }();
    static const std::string initial = Snapshot(*library);
    if (size > (1u << 20))
        return 0;

    CBlockData block(data, static_cast<int32_t>(size));
    const uint32_t type = block.GetBlockType();
    const uint32_t program = block.GetBlockProgramNumber();
    const bool pasted =
        accessor->SetBlockData(library, block, type, program, block.GetBlockTimbreNumber(), block.GetBlockIndex());
    if (!pasted) {
        if (Snapshot(*library) != initial)
            __builtin_trap();
    } else {
        CProgramList* programs = library->GetProgramList();
        if (type == CBlockData::kTypeProgramSet) {
            for (int32_t i = 0; i < CBlockAccessor::kNumPrograms; ++i)
                CheckRoundTrip(*programs->GetProgram(i));
        } else if (type != CBlockData::kTypeGlobal) {
            CheckRoundTrip(*programs->GetProgram(static_cast<int32_t>(program)));
        }
        // Back to the start for the next input.
        for (int32_t i = 0; i < CBlockAccessor::kNumPrograms; ++i)
            programs->GetProgram(i)->Clear();
        library->GetGlobal()->Clear();
    }

    // The same bytes as the data-class blocks of a program and of global data.
    CProgram target;
    target.Clear();
    uint8_t before[CProgram::kProgramBlockSize];
    uint8_t after[CProgram::kProgramBlockSize];
    target.GetProgramBlockBytes(before);
    CEfMemoryBlock programBlock(CProgram::kBlockId, data, static_cast<int32_t>(size));
    if (target.SetBlockData(&programBlock)) {
        CheckRoundTrip(target);
    } else {
        target.GetProgramBlockBytes(after);
        if (std::memcmp(before, after, sizeof(before)) != 0)
            __builtin_trap();
    }
    CGlobal global;
    global.Clear();
    uint8_t globalBefore[CGlobal::kDataSize];
    std::memcpy(globalBefore, global.GetDataPtr(), sizeof(globalBefore));
    CEfMemoryBlock globalBlock(CGlobal::kBlockId, data, static_cast<int32_t>(size));
    if (!global.SetBlockData(&globalBlock) && std::memcmp(globalBefore, global.GetDataPtr(), sizeof(globalBefore)) != 0)
        __builtin_trap();
    return 0;
}
