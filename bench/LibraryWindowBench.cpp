// A library opened into a library window, as after a double-click on a file:
// the load, the pages made and the first whole draw of the program list,
// composed into the window. Beside it the full redraw of the list (a page
// change or a change of view) and the tick of an idle library window, which
// must cost next to nothing, a change of page by its tabs, the first
// opening of each editing page and tool window in a run, and the memory
// each further library window costs.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "pages/CGlobalEditCcMapPageLayer.h"
#include "pages/CGlobalEditGlobalPageLayer.h"
#include "pages/CGlobalEditLayer.h"
#include "pages/CProgramEditLayer.h"
#include "pages/CProgramEditWindow.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/AppGlobal.h"
#include "shell/CFileManager.h"
#include "shell/CLibraryWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CProgramListLayer.h"
#include "shell/CResourceManager.h"
#include "shell/CStatusLogWindow.h"
#include "shell/CVersionInfoWindow.h"
#include "shell/LibraryPageFactory.h"

namespace {

// The services a library window works with, made once for the run.
struct tagShell {
    std::string sDir;
    std::string sFile;
    std::unique_ptr<CPslMessageDispatchEngine> pEngine;
    std::unique_ptr<CWindowManager> pRegistry;
    std::unique_ptr<CMMTimer> pTimer;
    std::unique_ptr<CLogManager> pLog;
    std::unique_ptr<CTNWResource> pStrings;
    std::unique_ptr<CFileManager> pFiles;
    CMdiFrameWindow* pFrame = nullptr;

    tagShell()
    {
        PlatEventLoopInitialise();
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        ParamFuncInitialize();
        StructInitialize();
        CResourceManager::CreateInstance(false);
        pEngine = std::make_unique<CPslMessageDispatchEngine>();
        pRegistry = std::make_unique<CWindowManager>(pEngine.get());
        pRegistry->Create();
        pTimer = std::make_unique<CMMTimer>(pEngine.get());
        pTimer->Create();
        pLog = std::make_unique<CLogManager>();
        pStrings = std::make_unique<CTNWResource>();
        pFiles = std::make_unique<CFileManager>();
        g_sGlobal.pDispatchEngine = pEngine.get();
        g_sGlobal.pWindowManager = pRegistry.get();
        g_sGlobal.pTimer = pTimer.get();
        g_sGlobal.pLogManager = pLog.get();
        g_sGlobal.pResource = pStrings.get();
        g_sGlobal.pFileManager = pFiles.get();
        g_sGlobal.bModifyGate = true;
        InstallAppGlobalServiceHooks();
        pFrame = new CMdiFrameWindow;
        pFrame->Create("Tolvane 2 Sound Editor", 0, 0, 1024, 768, 0, nullptr);
        g_sGlobal.pFrameWindow = pFrame;

        char folder[] = "/tmp/tl2-bench-window-XXXXXX";
        if (::mkdtemp(folder) != nullptr)
            sDir = folder;
        sFile = sDir + "/Bench.tolvane2_all";
        CBankList library;
        library.AddBank(CBank::kTypeProgram);
        library.AddBank(CBank::kTypeGlobal);
        for (int32_t i = 0; i < 200; ++i) {
            CProgram* p = library.GetProgramList()->GetProgram(i);
            char name[9];
            std::snprintf(name, sizeof(name), "PROG%03d", i);
            p->SetProgramName(name);
            p->SetProgrammerName("Bench");
            p->SetComment("A program of the benchmark library");
        }
        CHfcFile file;
        if (file.Open(sFile.c_str(), CHfcFile::kModeWrite)) {
            library.SaveToFile(&file);
            file.Close();
        }
    }
    ~tagShell() { (void)std::system(("rm -rf '" + sDir + "'").c_str()); }

    // The library opened into a new window, shown and drawn once whole; a
    // file already open in a window is not opened twice, so each further
    // window at once takes a copy of its own.
    CLibraryWindow* Open(int copy = 0)
    {
        std::string path = sFile;
        if (copy > 0) {
            path = sDir + "/Bench" + std::to_string(copy) + ".tolvane2_all";
            (void)std::system(("cp '" + sFile + "' '" + path + "'").c_str());
        }
        auto* window = new CLibraryWindow;
        const tagWindowParam param{pFrame, nullptr, nullptr, nullptr, nullptr, nullptr};
        if (!window->Create("Untitled", 0, 0, param, false) || !window->MacLoadFromFile(path)) {
            window->CHfcWindow::Destroy();
            return nullptr;
        }
        window->Show();
        pTimer->OnPslTimer(pTimer->GetMainTimerId());
        return window;
    }
    void Close(CLibraryWindow* window)
    {
        window->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
    }
};

tagShell& Shell()
{
    static tagShell shell;
    return shell;
}

// The library in a new window; null, and the benchmark skipped, when it
// did not open.
CLibraryWindow* OpenOrSkip(benchmark::State& state, int copy = 0)
{
    CLibraryWindow* window = Shell().Open(copy);
    if (window == nullptr)
        state.SkipWithError("the library did not open");
    return window;
}

void BM_OpenLibraryIntoWindow(benchmark::State& state)
{
    tagShell& shell = Shell();
    for (auto _ : state) {
        CLibraryWindow* window = OpenOrSkip(state);
        if (window == nullptr)
            break;
        state.PauseTiming();
        shell.Close(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLibraryIntoWindow)->Unit(benchmark::kMillisecond);

void BM_ProgramListRefresh(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenOrSkip(state);
    if (window == nullptr)
        return;
    CProgramListLayer* list = window->GetProgramListLayer();
    list->ChangeViewMode(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        list->Refresh();
        window->FlushUpdateRect();
    }
    shell.Close(window);
}
BENCHMARK(BM_ProgramListRefresh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A click on a page tab: the other page shown and drawn on the next tick,
// there and back in each iteration.
void BM_PageTabChange(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenOrSkip(state);
    if (window == nullptr)
        return;
    window->OnMMTimer(shell.pTimer.get());
    for (auto _ : state) {
        for (int page = 1; page >= 0; --page) {
            window->ChangeCurrentPage(page, false);
            window->OnMMTimer(shell.pTimer.get());
            window->FlushUpdateRect();
        }
    }
    shell.Close(window);
}
BENCHMARK(BM_PageTabChange)->Unit(benchmark::kMicrosecond);

void BM_IdleLibraryWindowTick(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenOrSkip(state);
    if (window == nullptr)
        return;
    // The first tick after opening draws the controls once; then it is idle.
    window->OnMMTimer(shell.pTimer.get());
    for (auto _ : state)
        window->OnMMTimer(shell.pTimer.get());
    shell.Close(window);
}
BENCHMARK(BM_IdleLibraryWindowTick)->Unit(benchmark::kMicrosecond);

// ---- The global page: its three layers made and shown, both sheets
// brought up to date (window message 17), and its idle tick.

// The window of OpenOrSkip with the global page's layers from their factory,
// showing page 1.
CLibraryWindow* OpenGlobalPageOrSkip(benchmark::State& state)
{
    static tagLibraryPageFactory factory{};
    FillGlobalPageFactory(&factory);
    SetLibraryPageFactory(&factory);
    CLibraryWindow* window = OpenOrSkip(state);
    if (window != nullptr) {
        window->ChangeCurrentPage(1, false);
        window->OnMMTimer(Shell().pTimer.get());
    }
    return window;
}

// Closes a window of OpenGlobalPageOrSkip and takes its pages away again.
void CloseGlobalPage(CLibraryWindow* window)
{
    Shell().Close(window);
    SetLibraryPageFactory(nullptr);
}

void BM_ShowGlobalPage(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenGlobalPageOrSkip(state);
    if (window == nullptr)
        return;
    for (auto _ : state) {
        // The sheets made anew (window message 25), shown and drawn.
        window->ChangeGlobalPage(0, false);
        window->OnMMTimer(shell.pTimer.get());
        window->FlushUpdateRect();
    }
    CloseGlobalPage(window);
}
BENCHMARK(BM_ShowGlobalPage)->Unit(benchmark::kMillisecond);

void BM_GlobalPageRefresh(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenGlobalPageOrSkip(state);
    if (window == nullptr)
        return;
    auto* sheet = dynamic_cast<CGlobalEditGlobalPageLayer*>(window->GetGlobalPageLayer(0));
    auto* map = dynamic_cast<CGlobalEditCcMapPageLayer*>(window->GetGlobalPageLayer(1));
    CGlobal* global = window->GetBankList()->GetGlobal();
    if (sheet == nullptr || map == nullptr || global == nullptr) {
        state.SkipWithError("the global page has no sheets");
        CloseGlobalPage(window);
        return;
    }
    // One field and one line change each time, as after an edit.
    uint8_t* record = global->GetDataPtr();
    int step = 0;
    for (auto _ : state) {
        record[0] = static_cast<uint8_t>(++step & 0x3F);
        record[kVxGlobalRecordSize - 1] = static_cast<uint8_t>(step % 90);
        sheet->UpdateAllParameters();
        map->CheckParameter();
        window->OnMMTimer(shell.pTimer.get());
        window->FlushUpdateRect();
    }
    CloseGlobalPage(window);
}
BENCHMARK(BM_GlobalPageRefresh)->Unit(benchmark::kMicrosecond);

void BM_IdleGlobalPageTick(benchmark::State& state)
{
    tagShell& shell = Shell();
    CLibraryWindow* window = OpenGlobalPageOrSkip(state);
    if (window == nullptr)
        return;
    window->OnMMTimer(shell.pTimer.get());
    for (auto _ : state)
        window->OnMMTimer(shell.pTimer.get());
    CloseGlobalPage(window);
}
BENCHMARK(BM_IdleGlobalPageTick)->Unit(benchmark::kMicrosecond);

// ---- The first opening of each editing page and tool window in a run:
// before each opening the bitmap registry is made anew, so that the page
// reads its bitmaps as in a new run (what the library window drew is read
// again for it first). Timed from the command to the page drawn by its
// first tick and painted.

struct tagOpening {
    const char* pName;
    // Needs the program editor of program 1 open first (not timed).
    bool bProgram;
    // Needs the global page shown first (not timed).
    bool bGlobal;
    void (*pfnOpen)(CLibraryWindow* library, CProgramEditLayer* program);
};

CProgramEditLayer* ProgramPage(CLibraryWindow* library)
{
    auto* editor = dynamic_cast<CProgramEditWindow*>(library->GetProgramListLayer()->GetEditWindow(0));
    return editor != nullptr ? editor->GetPage() : nullptr;
}

// clang-format off
const tagOpening kOpenings[] = {
    {"program", false, false, [](CLibraryWindow* library, CProgramEditLayer*) { library->GetProgramListLayer()->OpenEditWindow(0); }},
    {"timbre synth", true, false, [](CLibraryWindow*, CProgramEditLayer* page) { page->OpenTimbreEditWindow(0); }},
    {"timbre EQ", true, false, [](CLibraryWindow*, CProgramEditLayer* page) { page->OpenTimbreEqEditWindow(0); }},
    {"arpeggiator", true, false, [](CLibraryWindow*, CProgramEditLayer* page) { page->OpenArpEditWindow(); }},
    {"vocoder", true, false, [](CLibraryWindow*, CProgramEditLayer* page) { page->OpenVocoderEditWindow(); }},
    {"master effects", true, false, [](CLibraryWindow*, CProgramEditLayer* page) { page->OpenMfxEditWindow(); }},
    {"global", false, false, [](CLibraryWindow* library, CProgramEditLayer*) { library->ChangeCurrentPage(1, false); }},
    {"CC map", false, true, [](CLibraryWindow* library, CProgramEditLayer*) {
         if (auto* frame = dynamic_cast<CGlobalEditLayer*>(library->GetGlobalEditLayer()))
             frame->ChangePage(1);
     }},
    {"MIDI monitor", false, false, [](CLibraryWindow*, CProgramEditLayer*) { CMidiMonitorWindow::Open(g_sGlobal.pFrameWindow); }},
    {"status log", false, false, [](CLibraryWindow*, CProgramEditLayer*) { CStatusLogWindow::Open(g_sGlobal.pFrameWindow); }},
    {"version", false, false, [](CLibraryWindow*, CProgramEditLayer*) { CVersionInfoWindow::Open(g_sGlobal.pFrameWindow); }},
};
// clang-format on

// The window's pending work, its tick and what Qt has to paint.
void TickAndPaint()
{
    tagShell& shell = Shell();
    PlatProcessPendingEvents();
    shell.pTimer->OnPslTimer(shell.pTimer->GetMainTimerId());
    PlatProcessPendingEvents();
}

void BM_FirstOpeningOfAPage(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const tagOpening& opening = kOpenings[state.range(0)];
    state.SetLabel(opening.pName);
    static tagLibraryPageFactory factory{};
    FillEditorPageFactory(&factory);
    SetLibraryPageFactory(&factory);
    tagShell& shell = Shell();
    for (auto _ : state) {
        CResourceManager::DestroyInstance();
        CResourceManager::CreateInstance(false);
        CLibraryWindow* library = OpenOrSkip(state);
        if (library == nullptr)
            break;
        CProgramEditLayer* program = nullptr;
        if (opening.bProgram) {
            library->GetProgramListLayer()->OpenEditWindow(0);
            TickAndPaint();
            program = ProgramPage(library);
        }
        if (opening.bGlobal) {
            library->ChangeCurrentPage(1, false);
            TickAndPaint();
        }
        if ((opening.bProgram && program == nullptr) || (opening.bGlobal && library->GetGlobalEditLayer() == nullptr)) {
            state.SkipWithError("the page to open it from did not open");
            shell.Close(library);
            break;
        }
        const int windows = shell.pFrame->GetWindowCount();
        const Clock::time_point start = Clock::now();
        opening.pfnOpen(library, program);
        TickAndPaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // A new window, or the global page (with the CC map as its sheet).
        auto* global = dynamic_cast<CGlobalEditLayer*>(library->GetGlobalEditLayer());
        if (shell.pFrame->GetWindowCount() <= windows &&
            (library->GetCurrentPage() != 1 || global == nullptr || (opening.bGlobal && global->GetCurrentPage() != 1)))
            state.SkipWithError("nothing opened");
        for (CBaseWindow* tool : {static_cast<CBaseWindow*>(g_sGlobal.pMidiMonitorWindow),
                                  static_cast<CBaseWindow*>(g_sGlobal.pStatusLogWindow),
                                  static_cast<CBaseWindow*>(g_sGlobal.pVersionInfoWindow)})
            if (tool != nullptr)
                tool->CHfcWindow::Destroy();
        shell.Close(library);
    }
    SetLibraryPageFactory(nullptr);
}
BENCHMARK(BM_FirstOpeningOfAPage)
    ->DenseRange(0, static_cast<int>(sizeof(kOpenings) / sizeof(kOpenings[0])) - 1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// ---- Memory: what each further library window costs, its pages made and
// painted on the screen (offscreen, or the display QT_QPA_PLATFORM names),
// after one window that took the bitmaps and the fonts for the run.

// Resident bytes of the process (what the system keeps in memory for it,
// shared memory of the display's image buffers included).
double ResidentBytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1)
            break;
    std::fclose(status);
    return kib * 1024;
}

// Bytes the heap has handed out (small blocks and mapped ones).
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

CLibraryWindow* OpenAndPaint(benchmark::State& state, int copy)
{
    CLibraryWindow* window = OpenOrSkip(state, copy);
    if (window == nullptr)
        return nullptr;
    PlatWaitForWindowShown(window->GetPlatWindow(), false, 5000);
    TickAndPaint();
    return window;
}

void BM_FurtherLibraryWindowMemory(benchmark::State& state)
{
    const int further = static_cast<int>(state.range(0));
    tagShell& shell = Shell();
    for (auto _ : state) {
        std::vector<CLibraryWindow*> windows;
        if (CLibraryWindow* first = OpenAndPaint(state, 0))
            windows.push_back(first);
        const double rss = ResidentBytes();
        const double heap = HeapBytes();
        for (int i = 0; i < further && !windows.empty(); ++i)
            if (CLibraryWindow* window = OpenAndPaint(state, i + 1))
                windows.push_back(window);
        TickAndPaint();
        const double opened = static_cast<double>(windows.size()) - 1;
        if (opened > 0) {
            state.counters["rss_per_window_MiB"] = (ResidentBytes() - rss) / opened / (1024.0 * 1024.0);
            state.counters["heap_per_window_MiB"] = (HeapBytes() - heap) / opened / (1024.0 * 1024.0);
        }
        for (CLibraryWindow* window : windows)
            shell.Close(window);
        PlatProcessPendingEvents();
    }
}
BENCHMARK(BM_FurtherLibraryWindowMemory)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
