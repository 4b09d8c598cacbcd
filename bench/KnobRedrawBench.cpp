// Redraw cost of the controls on a page-sized layer: one knob turned through
// its range, step by step, each step drawn and recomposed into the window
// (per step: the time and the area recomposed, against the page's area), and
// the tick of a page of knobs of which none changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/CCustomKnob.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
// The size of the largest editing page.
constexpr int kPageWidth = 794, kPageHeight = 600;
constexpr int kKnobSize = 40, kFrames = 128;

std::unique_ptr<CHfcBmp> Solid(int w, int h, uint32_t colour)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp->SetPixel(x, y, colour + static_cast<uint32_t>((x ^ y) & 0x1F));
    return bmp;
}

// A shown window with one page layer whose back buffer holds the background.
struct Page {
    Page()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        PlatEventLoopInitialise();
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        window = new CHfcMdiChildWindow;
        window->Create("Bench", 0, 0, kPageWidth, kPageHeight, 1, nullptr, nullptr, nullptr);
        layer.Create(0, 0, kPageWidth, kPageHeight, window);
        background = Solid(kPageWidth, kPageHeight, 0xFF202830u);
        strip = Solid(kKnobSize, kKnobSize * kFrames, 0xFF8090A0u);
        layer.GetBackBuffer()->CopyBmp(0, 0, kPageWidth, kPageHeight, background.get(), 0, 0);
        layer.Show(false);
        window->Show();
        window->FlushUpdateRect();
    }
    ~Page()
    {
        layer.Destroy();
        window->RemoveLayer(&layer, false);
        window->Destroy();
        PlatProcessPendingEvents();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
    }
    std::unique_ptr<CCustomKnob> AddKnob(int x, int y)
    {
        auto knob = std::make_unique<CCustomKnob>();
        tagCustomKnobParam p{};
        p.iX = x;
        p.iY = y;
        p.pBmpKnob = strip.get();
        p.pBmpBack = background.get();
        p.iFrames = kFrames;
        p.iMin = 0;
        p.iMax = 127;
        p.iWeight = 1;
        p.iSpecialValue = -1;
        knob->Create(&p, 0, 0);
        layer.AddControl(knob.get(), false);
        knob->Show(true);
        knob->Update(false, false);
        window->FlushUpdateRect();
        return knob;
    }

    CHfcMdiChildWindow* window = nullptr;
    CHfcWindowLayer layer;
    std::unique_ptr<CHfcBmp> background, strip;
};

int Area(const tagHfcRect& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

void BM_KnobStepRedraw(benchmark::State& state)
{
    Page page;
    auto knob = page.AddKnob(377, 280);
    int value = 0;
    int64_t steps = 0, area = 0;
    for (auto _ : state) {
        value = (value + 1) % 128;
        knob->SetValue(value);
        knob->Update(false, false);
        area += Area(page.window->GetPendingUpdateRect());
        page.window->FlushUpdateRect();
        ++steps;
    }
    state.counters["area_px_per_step"] = benchmark::Counter(static_cast<double>(area) / static_cast<double>(steps));
    state.counters["page_px"] = kPageWidth * kPageHeight;
}
BENCHMARK(BM_KnobStepRedraw);

// The 60 ms tick of a page of 48 knobs when nothing changed: nothing is
// drawn or recomposed.
void BM_IdleTickOfAPage(benchmark::State& state)
{
    Page page;
    std::vector<std::unique_ptr<CCustomKnob>> knobs;
    for (int i = 0; i < 48; ++i)
        knobs.push_back(page.AddKnob(20 + (i % 12) * 60, 40 + (i / 12) * 120));
    int64_t area = 0, ticks = 0;
    for (auto _ : state) {
        for (auto& k : knobs)
            k->Idle(60);
        area += Area(page.window->GetPendingUpdateRect());
        page.window->FlushUpdateRect();
        ++ticks;
    }
    state.counters["area_px_per_tick"] = benchmark::Counter(static_cast<double>(area) / static_cast<double>(ticks));
}
BENCHMARK(BM_IdleTickOfAPage);
}  // namespace
