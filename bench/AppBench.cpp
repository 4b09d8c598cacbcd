// The application as it runs: its start from Run to the first library
// window painted (no MIDI ports: the device search ends at once), and the
// processor time it takes over ten seconds of doing nothing with a library
// window open, where the 60 ms tick must find nothing to redraw.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/midi/PlatMidi.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMain.h"
#include "shell/CBaseWindow.h"
#include "shell/CMdiFrameWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the scenario once the loop runs, then (unless told otherwise) quits.
class CBenchApp : public CAppMain {
public:
    std::function<void()> fnScenario;
    bool bQuitAfterScenario = true;
    bool InitInstance() override
    {
        if (!CAppMain::InitInstance())
            return false;
        PlatPostToMainThread([this] {
            fnScenario();
            if (bQuitAfterScenario)
                Quit();
        });
        return true;
    }
    // As the user quits: the frame goes while the loop runs, so that no quit
    // is left over for the next run of the loop.
    void Quit()
    {
        if (IsStartupDone())
            CHfcAppBase::SendCommand(PlatFourCC("quit"));
        else
            PlatEventLoopQuit(0);
    }
};

// A preferences folder of the benchmark's own, and no MIDI system.
void PrepareEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char folder[] = "/tmp/tl2appbenchXXXXXX";
    if (::mkdtemp(folder) != nullptr)
        ::setenv("XDG_CONFIG_HOME", folder, 1);
    PlatMidiSetBackend(PlatMidiCreateBackend(PlatMidiBackendKind::None));
}

bool LibraryPainted()
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    CBaseWindow* library = frame != nullptr ? frame->GetLibraryWindow(0) : nullptr;
    int32_t x = 0, y = 0, w = 0, h = 0;
    return library != nullptr && library->GetPlatWindow() != nullptr &&
           PlatGetLastPaintedRect(library->GetPlatWindow(), &x, &y, &w, &h);
}

void PumpUntil(const std::function<bool()>& done, int limitMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && Clock::now() < until)
        PlatProcessPendingEvents(1);
}

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_StartupToFirstLibraryWindow(benchmark::State& state)
{
    PrepareEnvironment();
    for (auto _ : state) {
        CBenchApp app;
        Clock::time_point painted{};
        app.fnScenario = [&painted] {
            PumpUntil(&LibraryPainted, 10000);
            painted = Clock::now();
        };
        const Clock::time_point start = Clock::now();
        app.Run();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
}
BENCHMARK(BM_StartupToFirstLibraryWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IdleCpuWithALibraryWindow(benchmark::State& state)
{
    PrepareEnvironment();
    constexpr int kSettleMs = 500;
    constexpr int kIdleMs = 10000;
    for (auto _ : state) {
        CBenchApp app;
        double before = 0;
        double cpu = 0;
        // The loop itself waits: timers that fire once, nothing polling
        // while the time is measured.
        app.fnScenario = [&] {
            PumpUntil(&LibraryPainted, 10000);
            PlatInstallLoopTimer(kSettleMs, 0, [&] {
                before = CpuSeconds();
                PlatInstallLoopTimer(kIdleMs, 0, [&] {
                    cpu = CpuSeconds() - before;
                    app.Quit();
                });
            });
        };
        app.bQuitAfterScenario = false;
        app.Run();
        state.counters["cpu_percent"] = cpu / (kIdleMs / 1000.0) * 100.0;
    }
}
BENCHMARK(BM_IdleCpuWithALibraryWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
