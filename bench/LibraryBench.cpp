// Opening and saving a whole library (200 programs and the global data)
// through real files, and writing its text report: what the user waits for
// after choosing Open, Save or Report. And the crafted library of nothing
// but empty chunks of another identifier: as many as the size limit takes,
// which opens, and ten million (140 MB), which is refused.
#include "data/files/VxNativeFile.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct tagLibraryFixture {
    std::string sDir;
    CBankList mLibrary;

    tagLibraryFixture()
    {
        ParamFuncInitialize();
        char tmpl[] = "/tmp/tl2-bench-XXXXXX";
        if (mkdtemp(tmpl) != nullptr)
            sDir = tmpl;
        mLibrary.AddBank(CBank::kTypeProgram);
        mLibrary.AddBank(CBank::kTypeGlobal);
        for (int32_t i = 0; i < 200; ++i) {
            CProgram* p = mLibrary.GetProgramList()->GetProgram(i);
            char name[9];
            std::snprintf(name, sizeof(name), "PROG%03d", i);
            p->SetProgramName(name);
            p->SetProgrammerName("Bench");
            p->SetComment("A program of the benchmark library");
            p->SetCategory(i % 16);
        }
        Save("bench.tolvane2_all");
    }
    ~tagLibraryFixture()
    {
        (void)std::system(("rm -rf '" + sDir + "'").c_str());
        ParamFuncUninitialize();
    }
    bool Save(const char* name)
    {
        CHfcFile file;
        int32_t code = 0;
        return VxSaveNativeFile(
            file, sDir.c_str(), name, kVxFileTypeLibrary, [this](CHfcFile* f) { mLibrary.SaveToFile(f); }, &code);
    }
};

tagLibraryFixture& Fixture()
{
    static tagLibraryFixture fixture;
    return fixture;
}

// Opens the library file at path and loads it, as File > Open does; a file
// the reader refuses counts in refused. False when it could not be opened.
bool LoadOnce(const std::string& path, int64_t& refused)
{
    CBankList library;
    CHfcFile file;
    if (!file.MacOpen(path.c_str(), CHfcFile::kModeRead))
        return false;
    try {
        library.LoadFromFile(&file);
    } catch (const CVxFileException&) {
        ++refused;
    }
    file.Close();
    benchmark::DoNotOptimize(library.GetProgramList());
    return true;
}

void BM_LoadLibrary(benchmark::State& state)
{
    tagLibraryFixture& f = Fixture();
    const std::string path = f.sDir + "/bench.tolvane2_all";
    int64_t refused = 0;
    for (auto _ : state) {
        if (!LoadOnce(path, refused)) {
            state.SkipWithError("open failed");
            break;
        }
    }
    if (refused > 0)
        state.SkipWithError("the library was refused");
    state.SetBytesProcessed(int64_t(state.iterations()) * 106048);
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

void BM_SaveLibrary(benchmark::State& state)
{
    tagLibraryFixture& f = Fixture();
    for (auto _ : state) {
        if (!f.Save("saved.tolvane2_all")) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 106048);
}
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond);

void BM_WriteReport(benchmark::State& state)
{
    tagLibraryFixture& f = Fixture();
    for (auto _ : state) {
        CHfcFile file;
        if (!file.MacCreateOpen(f.sDir.c_str(), "report.txt", CHfcFile::kModeWrite, kVxFileCreator,
                                kVxFileTypeReport)) {
            state.SkipWithError("create failed");
            break;
        }
        f.mLibrary.GetBank(CBank::kTypeProgram)->SaveReport(&file);
        file.Close();
    }
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);

// A library header followed by count chunks of only an identifier and
// their sizes, written to path.
bool WriteEmptyChunkLibrary(const std::string& path, int64_t count)
{
    CHfcMemoryOutputStream out(static_cast<int32_t>(kVxChunkHeaderSize + count * kVxChunkSizeFieldsEnd + 1), 4096);
    VxWriteChunkHeader(out, kVxLibraryChunkId, static_cast<int32_t>(count * kVxChunkSizeFieldsEnd),
                       kVxFileFormatVersion, kVxParameterVersion, kVxParameterMinorVersion, static_cast<int32_t>(count),
                       0);
    for (int64_t i = 0; i < count; ++i) {
        VxWriteBytes(out, "UNKNOWN!", kVxChunkIdSize);
        VxWriteInt16(out, kVxChunkSizeFieldsEnd);
        VxWriteInt32(out, 0);
    }
    CHfcFile file;
    const bool ok = file.Open(path.c_str(), CHfcFile::kModeWrite) &&
                    file.Write(out.GetData(), out.GetDataSize()) == out.GetDataSize();
    return file.Close() && ok;
}

// Argument: the number of empty chunks.
void BM_LoadLibraryOfEmptyChunks(benchmark::State& state)
{
    tagLibraryFixture& f = Fixture();
    const std::string path = f.sDir + "/empty-chunks-" + std::to_string(state.range(0)) + ".tolvane2_all";
    if (!WriteEmptyChunkLibrary(path, state.range(0))) {
        state.SkipWithError("write failed");
        return;
    }
    int64_t refused = 0;
    for (auto _ : state) {
        if (!LoadOnce(path, refused)) {
            state.SkipWithError("open failed");
            break;
        }
    }
    state.counters["refused"] = benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgIterations);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadLibraryOfEmptyChunks)
    ->Arg((kVxMaxFileSize - kVxChunkHeaderSize) / kVxChunkSizeFieldsEnd)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
