// Opening and saving a whole library (200 programs and the global data)
// through real files, and writing its text report: what the user waits for
// after choosing Open, Save or Report.
#include "data/files/VxNativeFile.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"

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

void BM_LoadLibrary(benchmark::State& state)
{
    tagLibraryFixture& f = Fixture();
    const std::string path = f.sDir + "/bench.tolvane2_all";
    for (auto _ : state) {
        CBankList library;
        CHfcFile file;
        if (!file.MacOpen(path.c_str(), CHfcFile::kModeRead)) {
            state.SkipWithError("open failed");
            break;
        }
        library.LoadFromFile(&file);
        file.Close();
        benchmark::DoNotOptimize(library.GetProgramList());
    }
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

}  // namespace
