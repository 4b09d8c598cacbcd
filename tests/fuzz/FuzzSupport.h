// What the fuzz targets share: the one-time start of the parameter tables,
// writing a model object to bytes, the check that what was written reads
// back and writes again to the same bytes, and the run of an import of
// outside bytes into a library.
#pragma once
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// A broken expectation: libFuzzer keeps the input that got here.
inline void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The parameter tables (and, for the importers, the initial structures),
// once per process.
inline void StartOnce(bool withStructs)
{
    static const bool started = [withStructs] {
        ParamFuncInitialize();
        if (withStructs)
            StructInitialize();
        return true;
    }();
    (void)started;
}

inline std::string Written(CBankList& library)
{
    CHfcMemoryOutputStream out(library.GetFileSize() + 1, 4096);
    library.WriteLibrary(out);
    return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
}

inline std::string Written(CGlobal& global)
{
    CHfcMemoryOutputStream out(CGlobal::kFileSize + 1, 256);
    global.WriteGlobalChunk(out);
    return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
}

inline std::string Written(CProgram& program)
{
    CHfcMemoryOutputStream out(CProgram::kFileSize + 1, 256);
    program.WriteProgramChunk(out);
    return std::string(out.GetData(), static_cast<size_t>(out.GetDataSize()));
}

inline void Read(CBankList& library, CHfcInputStream& in, uint64_t limit)
{
    library.ReadLibrary(in, limit);
}

inline void Read(CGlobal& global, CHfcInputStream& in, uint64_t limit)
{
    global.ReadGlobalChunk(in, limit);
}

inline void Read(CProgram& program, CHfcInputStream& in, uint64_t limit)
{
    program.ReadProgramChunk(in, limit);
}

// What the object writes reads into a fresh one without a file error (an
// escaping exception is a finding too) and writes again to the same bytes.
template <class T>
void CheckRereadWritesTheSame(T& object)
{
    const std::string first = Written(object);
    T again;
    CHfcMemoryInputStream back(first.data(), first.size());
    Read(again, back, first.size());
    Check(Written(again) == first);
}

// What a library's bytes are made of (the bank layout, every program's
// block and the global record, the list settings) and its modified flag,
// into *state (its room kept from one input to the next): equal states
// write equal bytes, and this is far cheaper to take than the bytes with a
// digest for every program.
inline void TakeState(CBankList& library, std::string* state)
{
    state->assign(1, static_cast<char>(library.GetBankCount()));
    state->push_back(library.GetModified() ? 'm' : '-');
    if (CProgramList* programs = library.GetProgramList()) {
        CProgram::tagProgramBlock block;
        for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
            programs->GetProgram(i)->GetProgramBlock(&block);
            state->append(reinterpret_cast<const char*>(&block), sizeof block);
        }
    }
    if (CGlobal* global = library.GetGlobal())
        state->append(reinterpret_cast<const char*>(global->GetDataPtr()), CGlobal::kDataSize);
    for (int32_t i = 0; i < CBankList::kNumListInformation; ++i) {
        const int32_t value = library.GetListInformation(i);
        state->append(reinterpret_cast<const char*>(&value), sizeof value);
    }
}

// Imports the bytes into a library of a program bank and a global bank
// whose first program is named "BEFORE". importer(in, size) says whether it
// took the file; a refusal (false or a file error) must leave the library's
// state (what its bytes are made of) as it was. A done import gives the two
// banks again, with each
// read one of the first `checked` programs passing recordOk, and a library
// that writes, reads back and writes again to the same bytes.
// withModifiedFlag: the library starts modified; a refusal keeps the flag,
// a done import clears it.
// The library does not depend on the input: it is made once, and after a
// done import its banks are cleared back to it (clearing is cheap; making
// 200 programs anew is not); a refusal is checked to leave its state as it
// was.
template <class Import, class RecordOk>
int RunLibraryImport(const uint8_t* data, size_t size, bool withModifiedFlag, int32_t checked, Import importer,
                     RecordOk recordOk)
{
    StartOnce(true);
    static CBankList s_library;
    static std::string s_before;  // its state
    static std::string s_state;   // the state after an input
    const auto makeBefore = [withModifiedFlag] {
        if (s_library.GetBankCount() == 0) {
            s_library.AddBank(CBank::kTypeProgram);
            s_library.AddBank(CBank::kTypeGlobal);
        }
        s_library.GetProgramList()->Clear();
        s_library.GetGlobal()->Clear();
        s_library.ClearListInformation();
        s_library.GetProgramList()->GetProgram(0)->SetProgramName("BEFORE");
        s_library.SetModified(withModifiedFlag);
    };
    if (s_before.empty()) {
        makeBefore();
        TakeState(s_library, &s_before);
    }
    CBankList& library = s_library;

    CHfcMemoryInputStream in(data, size);
    bool done = false;
    try {
        done = importer(library, in, size);
    } catch (const CVxFileException&) {
        done = false;
    }
    if (!done) {
        TakeState(library, &s_state);
        Check(s_state == s_before);
        return 0;
    }
    Check(in.GetPosition() <= size && library.GetBankCount() == 2 && library.GetProgramList() != nullptr &&
          library.GetGlobal() != nullptr && !(withModifiedFlag && library.GetModified()));
    for (int32_t i = 0; i < checked; ++i) {
        CProgram* program = library.GetProgramList()->GetProgram(i);
        if (!program->IsInitData())
            Check(recordOk(program->GetDataPtr()));
    }
    // The reread depends only on the library's state, and most done imports
    // give one an earlier input gave: a state is checked when it is not
    // among those checked lately (an input run alone, as a finding is,
    // always is). The table is made once: an input that leaves memory
    // allocated is run again by libFuzzer to look for a leak.
    static std::vector<size_t> s_checked(size_t{1} << 16, 0);
    TakeState(library, &s_state);
    const size_t hash = std::hash<std::string>()(s_state);
    size_t& slot = s_checked[hash % s_checked.size()];
    if (slot != hash) {
        CheckRereadWritesTheSame(library);
        slot = hash;
    }
    makeBefore();
    TakeState(library, &s_state);
    Check(s_state == s_before);
    return 0;
}

// Both Quorin models' importers: a refusal is a result text; a done import
// puts the patches of the file in the first 128 programs.
template <class Importer>
int RunQuorinImport(const uint8_t* data, size_t size)
{
    return RunLibraryImport(
        data, size, true, 128,
        [](CBankList& library, CHfcInputStream& in, size_t limit) {
            Importer importer(&library, nullptr);
            return importer.import(in, limit).isEmpty();
        },
        [](const uint8_t* r) {
            return r[105] == 12 && r[106] == 7 && r[107] == 127 && r[201] == 12 && r[202] == 7 && r[203] == 127 &&
                   r[346] == 1 && r[351] == 0;
        });
}

}  // namespace fuzz
