// Receiving all data from the emulated instrument through the editor's MIDI
// manager, its progress dialog included (scripted): on the instant loopback
// (what the transaction itself costs) and on the wire-paced loopback, where
// the figure to watch is the time against the MIDI 1.0 wire time of the
// transaction's bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMidiHost.h"
#include "tests/support/CMidiTransactionRig.h"

namespace {

// Identity Request and Reply, 200 requests and dumps, the global request and
// dump: 6 + 15 + 200 * (10 + 413) + 8 + 196 bytes.
constexpr double kReceiveAllBytes = 6 + 15 + 200.0 * (10 + 413) + 8 + 196;
constexpr double kWireSeconds = kReceiveAllBytes / PlatMidiLoopback::kWireBytesPerSecond;

struct ReceiveAllRig {
    explicit ReceiveAllRig(bool wire)
    {
        PlatEventLoopInitialise();
        PlatScriptSetEnabled(true);
        PlatScriptReset();
        g_sGlobal.pResource = &res;
        g_sGlobal.pLogManager = &log;
        g_sGlobal.pMidiManager = rig.manager.get();
        if (wire) {
            PlatMidiLinkTiming timing;
            timing.wireRate = true;
            rig.device->SetTimingToEditor(timing);
            rig.device->SetTimingFromEditor(timing);
        }
    }
    ~ReceiveAllRig()
    {
        g_sGlobal.pMidiManager = nullptr;
        g_sGlobal.pResource = nullptr;
        g_sGlobal.pLogManager = nullptr;
        PlatScriptReset();
        PlatScriptSetEnabled(false);
    }
    bool Run()
    {
        PlatScriptPushAlert(1);
        return rig.IsReady() && rig.manager->ReceiveAllData(&rig.library, true);
    }

    CTNWResource res;
    CLogManager log;
    CAppMidiHost host;
    CMidiTransactionRig rig{&host};
};

void BM_ReceiveAllInstantLoopback(benchmark::State& state)
{
    ReceiveAllRig rig(false);
    for (auto _ : state) {
        if (!rig.Run())
            state.SkipWithError("the receive failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 201);
}
BENCHMARK(BM_ReceiveAllInstantLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReceiveAllWirePaced(benchmark::State& state)
{
    ReceiveAllRig rig(true);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!rig.Run())
            state.SkipWithError("the receive failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["wire_s"] = kWireSeconds;
    state.counters["x_wire"] = seconds / static_cast<double>(state.iterations()) / kWireSeconds;
}
BENCHMARK(BM_ReceiveAllWirePaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
