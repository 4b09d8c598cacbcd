// The benchmark program's start. Benchmarks draw nothing on a screen, so
// unless a Qt platform is asked for (QT_QPA_PLATFORM) Qt runs offscreen and
// the program runs anywhere, a terminal without a display included; the
// resources are the build's, as for the tests. Either can be set from
// outside.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/PlatProcess.h"

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TL2_RESOURCE_DIR", TL2_BENCH_RESOURCE_DIR, 0);
    PlatStartProcess();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
