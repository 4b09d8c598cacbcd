// Cost of building and reading the instrument's dumps, per message: a
// receive of all 200 programs should cost nothing beside its wire time.
#include "data/midi/CVxMidiProtocol.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A fixed pattern, the same in each run, that starts at 11 and steps by 37 modulo 256: 11, 48, 85
// and so on. Its varied bytes include values with the top bit set, which a system exclusive body
// can't carry as they are.
std::vector<uint8_t> Program()
{
    std::vector<uint8_t> r(kVxProgramRecordSize);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(i * 37 + 11);
    return r;
}

void BM_BuildProgramDump(benchmark::State& state)
{
    const std::vector<uint8_t> rec = Program();
    int32_t k = 0;
    for (auto _ : state) {
        auto m = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 3, k, rec.data(), int32_t(rec.size()));
        benchmark::DoNotOptimize(m.data());
        // Wraps to 0 after the last program, so the number stays within 0 to kVxNumPrograms - 1
        // however many iterations run.
        k = (k + 1) % kVxNumPrograms;
    }
    // Counts the bytes of the finished dump, not those of the smaller record, so the rate can be
    // set against the wire rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * kVxProgramDumpSize);
}
BENCHMARK(BM_BuildProgramDump);

void BM_RecogniseAndReadProgramDump(benchmark::State& state)
{
    const std::vector<uint8_t> rec = Program();
    const auto m = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, 3, 130, rec.data(), int32_t(rec.size()));
    std::vector<uint8_t> back(kVxProgramRecordSize);
    for (auto _ : state) {
        // What a receive handler does with each message: find its template,
        // test completeness, unpack.
        int32_t number = -1;
        // The search ends at the first template that both matches and unpacks. One that matches
        // but can't be read leaves ok false and the search goes on, so the time includes the
        // checks of the templates tried before the right one.
        bool ok = false;
        for (int32_t t = 0; t < kVxMsgNumTemplates && !ok; ++t)
            if (CVxMidiProtocol::CheckMessage(t, m.data(), int32_t(m.size())))
                ok = CVxMidiProtocol::ReadDump(t, m.data(), int32_t(m.size()), back.data(), int32_t(back.size()),
                                               &number);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kVxProgramDumpSize);
}
BENCHMARK(BM_RecogniseAndReadProgramDump);

void BM_ParameterChangeRoundTrip(benchmark::State& state)
{
    int32_t v = -8192;
    for (auto _ : state) {
        const auto m = CVxMidiProtocol::BuildParameterChange(0, 3, 200, v);
        tagVxParameterChange c;
        benchmark::DoNotOptimize(CVxMidiProtocol::ReadParameterChange(m.data(), int32_t(m.size()), &c));
        // Walks all 16384 values from -8192 to 8191, the signed 14-bit range, then starts again,
        // so negative, zero and positive values are all encoded and read back.
        v = v == 8191 ? -8192 : v + 1;
    }
}
BENCHMARK(BM_ParameterChangeRoundTrip);

}  // namespace
