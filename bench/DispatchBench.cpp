// Dispatch-engine throughput: posts per second through the queue and the
// application's event loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "platform/qt/PlatEventLoop.h"

namespace {

class CountingListener : public CPslMessageDispatchListener {
public:
    void OnPslMessageReceived(int32_t, int32_t, int32_t, int32_t, void*) override
    {
        count.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<int64_t> count{0};
};

// Queues without waking anybody: the engine's own cost per message.
class SilentPort : public CPslEventLoopPort {
public:
    bool Post(PostedProc, void*) override { return true; }
    TimerRef InstallTimer(int32_t, std::function<void()>) override { return nullptr; }
    void RemoveTimer(TimerRef) override {}
};

void BM_DispatchQueueAndFlush(benchmark::State& state)
{
    SilentPort port;
    CPslMessageDispatchEngine engine(&port);
    CountingListener listener;
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            engine.SendMessage(&listener, 8830, i, 0, 0, nullptr, true);
        engine.OnFlushQueue();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_DispatchQueueAndFlush)->Arg(1)->Arg(1000);

// Sends a batch per iteration, from the main thread or from a worker as
// MIDI input does, and runs the main loop until all of it was delivered.
void RunUntilDelivered(benchmark::State& state, bool fromWorker)
{
    PlatEventLoopInitialise();
    CPslMessageDispatchEngine engine;
    CountingListener listener;
    const int batch = static_cast<int>(state.range(0));
    const auto send = [&] {
        for (int i = 0; i < batch; ++i)
            engine.SendMessage(&listener, 8830, i, 0, 0, nullptr, !fromWorker);
    };
    for (auto _ : state) {
        const int64_t target = listener.count.load() + batch;
        std::thread worker;
        if (fromWorker)
            worker = std::thread(send);
        else
            send();
        while (listener.count.load() < target)
            PlatProcessPendingEvents();
        if (worker.joinable())
            worker.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_DispatchPostOnMainLoop(benchmark::State& state)
{
    RunUntilDelivered(state, false);
}
BENCHMARK(BM_DispatchPostOnMainLoop)->Arg(1)->Arg(1000);

// The main thread delivers while a worker posts.
void BM_DispatchPostFromWorker(benchmark::State& state)
{
    RunUntilDelivered(state, true);
}
BENCHMARK(BM_DispatchPostFromWorker)->Arg(10000)->UseRealTime();

}  // namespace
