// tl2snapshot: renders every window and page of the editor (the table of
// SnapshotWindows.cpp) in the three colour schemes to PNG files from the
// composed window images, on the offscreen platform, without MIDI. The
// pages show program 1 of the factory library with the value overlay on.
//   tl2snapshot OUT        writes OUT/NAME.png, NAME-black.png, NAME-white.png
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"
#include "platform/core/PlatFile.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseLayer.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CResourceManager.h"
#include "tools/skin/SkinImage.h"
#include "tools/skin/SkinPng.h"
#include "tools/snapshot/SnapshotWindows.h"

namespace {

// Sets up the editor's services by hand, loads a library, then opens each table entry afresh for
// each colour scheme, forces it to draw and copies its image into a PNG file. The windows find the
// services through g_sGlobal, so it is filled before the first window opens and reset before the
// objects it points to go out of scope. A picture that fails is counted and skipped, and the count
// decides the exit code once all entries have been tried.
constexpr const char* kSchemeSuffix[3] = {"", "-black", "-white"};

// Returns false both when the window has no image, or an empty one, and when the PNG cannot be
// written, so the caller reports the two alike.
bool WriteWindowImage(CHfcWindow* window, const std::string& path)
{
    const CHfcBmp* image = window->GetImage();
    if (image == nullptr || image->IsEmpty())
        return false;
    skin::CSkinImage out(image->GetWidth(), image->GetHeight(), skin::Rgb(0));
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x)
            out.Set(x, y, image->GetPixel(x, y));
    return skin::WritePng(path, out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tl2snapshot OUT-FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    // Headless unless a platform is asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt takes its platform from QT_QPA_PLATFORM at start-up, so the variable is set ahead of this
    // call. The 0 given to setenv keeps a value already in the environment.
    if (!PlatEventLoopInitialise()) {
        std::fprintf(stderr, "tl2snapshot: no event loop\n");
        return 1;
    }
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    CHfcDrag::Initialize();
    CResourceManager::CreateInstance(false);
    ParamFuncInitialize();
    {
        // Declared before the registry and the timer, which are given its address: locals are
        // destroyed in reverse order, so the engine outlives both.
        CPslMessageDispatchEngine engine;
        CWindowManager registry(&engine);
        registry.Create();
        CMMTimer timer(&engine);
        timer.Create();
        CLogManager log;
        CEfSemaphore semaphore(CHfcSemaphore::kPolicyFifo, 1, "Semaphore");
        CEfSemaphore timerSemaphore(CHfcSemaphore::kPolicyFifo, 1, "TimerSemaphore");
        CEfSemaphore monitorSemaphore(CHfcSemaphore::kPolicyFifo, 1, "MidiMonitorSemaphore");
        CEfSemaphore valueSemaphore(CHfcSemaphore::kPolicyFifo, 1, "ValueLayerSemaphore");
        // These are addresses of locals in this block, good only until its closing brace.
        g_sGlobal.pDispatchEngine = &engine;
        g_sGlobal.pWindowManager = &registry;
        g_sGlobal.pTimer = &timer;
        g_sGlobal.pLogManager = &log;
        g_sGlobal.pSemaphore = &semaphore;
        g_sGlobal.pTimerSemaphore = &timerSemaphore;
        g_sGlobal.pMidiMonitorSemaphore = &monitorSemaphore;
        g_sGlobal.pValueLayerSemaphore = &valueSemaphore;
        g_sGlobal.bShowTipsLayer = true;
        g_sGlobal.bShowValueLayer = true;
        g_sGlobal.sMidiMonitorWindow = tagToolWindowSetting{0, -1, -1};
        g_sGlobal.sStatusLogWindow = tagToolWindowSetting{0, -1, -1};
        InstallAppGlobalServiceHooks();
        // A few lines of a start without MIDI, so that the status log shows
        // how its lines look, a long one going on in a second row among them.
        log.AddLog("Tolvane 2 Sound Editor started");
        log.AddLog(
            "No MIDI system (neither the ALSA sequencer /dev/snd/seq nor a JACK server is available): running without "
            "MIDI ports");
        log.AddLog("Tolvane 2 not found on any MIDI port");
        log.AddLog("Receive All Data : No MIDI ports are open");
        CBlockAccessor blocks;

        CBankList library;
        library.AddBank(CBank::kTypeProgram);
        library.AddBank(CBank::kTypeGlobal);
        CHfcFile presets;
        const std::string path = PlatJoinPath(PlatGetResourceFolder(), "PRESET/Preset_01.tolvane2_all");
        // The load is tried only if the file opened. A failure here is not counted in failures, so
        // the run goes on with the two banks added above.
        if (!presets.Open(path.c_str(), 1) || !library.LoadFromFile(&presets))
            std::fprintf(stderr, "tl2snapshot: %s not read, the pages show the initial program\n", path.c_str());
        presets.Close();

        auto* frame = new CMdiFrameWindow;
        frame->Create("Tolvane 2 Sound Editor", 0, 0, 1024, 768, 0, nullptr);
        g_sGlobal.pFrameWindow = frame;
        // The program index counts from zero, so 0 shows program 1.
        const tagSnapshotContext context{
            tagWindowParam{frame, nullptr, nullptr, nullptr, library.GetBank(CBank::kTypeProgram), &library}, 0};

        std::size_t count = 0;
        const tagSnapshotWindow* windows = GetSnapshotWindows(&count);
        // Counts pictures, not windows: an entry that fails to open in all three schemes adds 3.
        int failures = 0;
        for (std::size_t i = 0; i < count; ++i) {
            for (int scheme = 0; scheme < 3; ++scheme) {
                // Set before the window opens, so that it is created under this scheme. The same
                // number picks the suffix: scheme 1 of "program-edit" gives
                // program-edit-black.png.
                g_sGlobal.iBackgroundColourInUse = scheme;
                CBaseWindow* w = windows[i].pfnOpen(context);
                const std::string file =
                    PlatJoinPath(out, std::string(windows[i].pName) + kSchemeSuffix[scheme] + ".png");
                if (w == nullptr) {
                    std::fprintf(stderr, "tl2snapshot: %s did not open\n", windows[i].pName);
                    ++failures;
                    continue;
                }
                w->Show();
                // No event loop runs in main, so queued events are handled at calls like this one.
                PlatProcessPendingEvents();
                if (CBaseLayer* page = w->GetMainLayer())
                    page->RedrawPage(true);
                // The tool windows draw their texts on the 60 ms tick.
                for (int tick = 0; tick < 2; ++tick)
                    timer.OnPslTimer(timer.GetMainTimerId());
                // Follows the redraw and the ticks, so that what they drew is in the image read
                // below.
                w->FlushUpdateRect();
                PlatProcessPendingEvents();
                // Written paths go to stdout and errors to stderr, which leaves stdout a plain
                // list of the files made.
                if (WriteWindowImage(w, file)) {
                    std::printf("%s\n", file.c_str());
                } else {
                    std::fprintf(stderr, "tl2snapshot: %s not written\n", file.c_str());
                    ++failures;
                }
                // The qualified name calls the CHfcWindow version itself, whatever a derived class
                // overrides.
                w->CHfcWindow::Destroy();
                PlatProcessPendingEvents();
            }
        }
        // Ends only because each Destroy lowers the frame's window count; the last window is taken
        // each time until none is left.
        while (frame->GetWindowCount() > 0)
            frame->GetWindow(frame->GetWindowCount() - 1)->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
        delete frame;
        g_sGlobal.pFrameWindow = nullptr;
        RemoveAppGlobalServiceHooks();
        // Drops the pointers while the services still exist.
        g_sGlobal = tagAppGlobal{};
        if (failures != 0)
            return 1;
    }
    // From here the start-up steps are undone in reverse order.
    ParamFuncUninitialize();
    // One reference was taken above; the loop also releases any others still held.
    while (CResourceManager::GetRefCount() > 0)
        CResourceManager::DestroyInstance();
    CHfcDrag::Uninitialize();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
    return 0;
}
