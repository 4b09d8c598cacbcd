// The 60 ms tick of the open tool windows: the MIDI monitor and the status
// log with nothing new (nothing is drawn), the monitor with a new message
// every tick (only its line is recomposed), and the status log while its
// LED fades (only the LED). Per tick: the time and the area painted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/AppGlobal.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CResourceManager.h"
#include "shell/CStatusLogLayer.h"
#include "shell/CStatusLogWindow.h"

namespace {

// A tool window that adds up the area it paints.
template <class Window>
class CAreaCounting : public Window {
public:
    // Adds up the rectangle it is asked to paint, then lets the real window draw. A rectangle from
    // (10, 20) to (110, 30) adds 100 * 10 = 1000 pixels; areas painted twice count twice. The cast
    // comes before the product so that it is computed in 64 bits.
    void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) override
    {
        iArea += static_cast<int64_t>(rect->right - rect->left) * (rect->bottom - rect->top);
        Window::OnUpdate(ctx, rect);
    }
    int64_t iArea = 0;
};

// The services the tool windows use, as the application makes them, and
// the two windows open and shown.
struct ToolWindows {
    // The order matters: the engine comes first because the window registry and the timer are
    // given its pointer, and the globals are filled before the frame and the tool windows are
    // created. The ticks at the end bring both windows to rest, so a benchmark starts from a
    // drawn, idle state.
    ToolWindows()
    {
        PlatEventLoopInitialise();
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CResourceManager::CreateInstance(false);
        engine = std::make_unique<CPslMessageDispatchEngine>();
        registry = std::make_unique<CWindowManager>(engine.get());
        registry->Create();
        timer = std::make_unique<CMMTimer>(engine.get());
        timer->Create();
        g_sGlobal.pDispatchEngine = engine.get();
        g_sGlobal.pWindowManager = registry.get();
        g_sGlobal.pTimer = timer.get();
        g_sGlobal.pLogManager = &log;
        g_sGlobal.pSemaphore = &redraw;
        g_sGlobal.pMidiMonitorSemaphore = &monitorLock;
        frame.Create("Tolvane 2 Sound Editor", 0, 0, 800, 600, 0, nullptr);
        g_sGlobal.pFrameWindow = &frame;
        const tagWindowParam param{&frame, nullptr, nullptr, nullptr, nullptr, nullptr};
        monitor = new CAreaCounting<CMidiMonitorWindow>;
        monitor->Create("MIDI Monitor", 0, 200, param);
        // Published before the window is shown and before the first tick.
        g_sGlobal.pMidiMonitorWindow = monitor;
        monitor->Show();
        logWindow = new CAreaCounting<CStatusLogWindow>;
        logWindow->Create("Log", 0, 0, param);
        logWindow->Show();
        log.AddLog("A line");
        // Handles the events queued by opening the windows before the first tick runs.
        PlatProcessPendingEvents();
        // The first ticks draw everything and fade the LED out.
        for (int i = 0; i < 20; ++i)
            Tick();
    }
    // Takes things down in the reverse direction. The windows are destroyed and their pending
    // events handled while the services and globals are still there; then the globals are cleared,
    // so none points to a service about to go. The timer and the registry go before the engine
    // whose pointer they were given.
    ~ToolWindows()
    {
        // The qualified name calls the CHfcWindow version directly, without virtual dispatch.
        monitor->CHfcWindow::Destroy();
        logWindow->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
        g_sGlobal = tagAppGlobal{};
        timer.reset();
        registry.reset();
        engine.reset();
        CResourceManager::DestroyInstance();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
    }
    // Calls the timer's handler directly with the main timer's id, so a benchmark runs ticks back
    // to back instead of waiting 60 ms for each.
    void Tick() { timer->OnPslTimer(timer->GetMainTimerId()); }
    int64_t Area() const { return monitor->iArea + logWindow->iArea; }
    // Called after construction, so that the first full drawing and the LED's fade don't count
    // towards the area per tick.
    void ResetArea() { monitor->iArea = logWindow->iArea = 0; }

    std::unique_ptr<CPslMessageDispatchEngine> engine;
    std::unique_ptr<CWindowManager> registry;
    std::unique_ptr<CMMTimer> timer;
    CLogManager log;
    // Both semaphores start with a count of 1 and so work as locks: one holder at a time.
    CEfSemaphore redraw{CHfcSemaphore::kPolicyFifo, 1, "Semaphore"};
    CEfSemaphore monitorLock{CHfcSemaphore::kPolicyFifo, 1, "MidiMonitorSemaphore"};
    CMdiFrameWindow frame;
    CAreaCounting<CMidiMonitorWindow>* monitor = nullptr;
    CAreaCounting<CStatusLogWindow>* logWindow = nullptr;
};

// Nothing changes between ticks, so the area per tick should stay at zero; a larger figure means
// that an idle window is being repainted.
void BM_IdleTickOfTheToolWindows(benchmark::State& state)
{
    ToolWindows tools;
    tools.ResetArea();
    int64_t ticks = 0;
    for (auto _ : state) {
        tools.Tick();
        ++ticks;
    }
    state.counters["area_px_per_tick"] = benchmark::Counter(static_cast<double>(tools.Area()) / ticks);
}
BENCHMARK(BM_IdleTickOfTheToolWindows);

void BM_TickWithAMessageOutEveryTick(benchmark::State& state)
{
    ToolWindows tools;
    tools.ResetArea();
    uint8_t change[14] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x41, 0x21, 0x00, 0x32, 0x00, 0x00, 0x00, 0xF7};
    int64_t ticks = 0;
    for (auto _ : state) {
        // Changes one data byte so that consecutive messages differ. The mask keeps it below 0x80,
        // as a byte between F0 and F7 must be; the value repeats after 128 ticks.
        change[11] = static_cast<uint8_t>(ticks & 0x7F);
        // The monitor's semaphore is held only while the message is handed over, and given back
        // before the tick runs on this same thread.
        tools.monitorLock.Wait();
        tools.monitor->SetMidiOutMessage(14, change);
        tools.monitorLock.Signal();
        tools.Tick();
        ++ticks;
    }
    state.counters["area_px_per_tick"] = benchmark::Counter(static_cast<double>(tools.Area()) / ticks);
    // 600 * 178 = 106800 pixels, reported beside the area per tick to show what share of the
    // window a new line costs.
    state.counters["window_px"] = 600 * 178;
}
BENCHMARK(BM_TickWithAMessageOutEveryTick);

void BM_TickWhileTheLogLedFades(benchmark::State& state)
{
    ToolWindows tools;
    tools.ResetArea();
    int64_t ticks = 0;
    CStatusLogLayer* page = tools.logWindow->GetLogLayer();
    for (auto _ : state) {
        state.PauseTiming();
        // Once the LED has faded to 0 it is lit again at 15, so that the ticks go on finding a
        // fade to draw. The timer is paused meanwhile, and the false asks for no redraw here,
        // which leaves the painting to the timed tick.
        if (page->GetLed()->GetIntValue() == 0)
            page->GetLed()->SetIntValue(15, false);
        state.ResumeTiming();
        tools.Tick();
        ++ticks;
    }
    state.counters["area_px_per_tick"] = benchmark::Counter(static_cast<double>(tools.Area()) / ticks);
}
BENCHMARK(BM_TickWhileTheLogLedFades);

}  // namespace
