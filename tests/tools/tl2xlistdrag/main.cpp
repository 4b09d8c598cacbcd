// Two library windows of the editor for the real program drag under an X
// display (tests/x11/RealListDragTest.cpp drives it with the pointer). Both
// show all 200 programs (view mode 1), named after their library and place
// ("A000" ... in the first, "B000" ... in the second), and report on
// standard output, one line each, starting "xl ":
//   ready a X,Y b X,Y               both shown; the screen points of their contents
//   <side> press X,Y                a left press in the window (content point)
//   <side> <op> X,Y effect E        a drag message (op enter, in or receive;
//                                   screen point) and the effect chosen
//   <side> leave
//   state <side> N0,N1,...,N199     a library's program names after it changed
// where <side> is a or b. The program runs until it is ended, or with exit
// status 3 when the watchdog runs out first.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CLibraryWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CProgramListLayer.h"
#include "shell/CResourceManager.h"

namespace {

constexpr char kPrefix[] = "xl ";

// Flushes after each line so that a driver reading through a pipe sees a report when it happens,
// not when the buffer fills.
void Report(const std::string& line)
{
    std::printf("%s%s\n", kPrefix, line.c_str());
    std::fflush(stdout);
}

std::string Point(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// Joins the names in program order with commas and no trailing one. With the names set at the
// start this is 200 x 4 characters and 199 commas, 999 in all. CStateReporter compares these texts
// to find a change.
std::string Names(CLibraryWindow* window)
{
    std::string names;
    CProgramList* programs = window->GetBankList()->GetProgramList();
    for (int i = 0; i < 200; ++i) {
        if (i > 0)
            names += ",";
        names += programs->GetProgram(i)->GetProgramName();
    }
    return names;
}

// A library window that tells what reaches it.
class CReportingLibraryWindow : public CLibraryWindow {
public:
    explicit CReportingLibraryWindow(const char* side) : m_sSide(side) {}

    bool OnHfcMouseLButtonDownGlobal(CHfcMouse* m, int x, int y, int mods) override
    {
        // GlobalToLocal converts in place, so it works on a copy and the base class still gets the
        // screen point.
        tagHfcPoint p{x, y};
        GlobalToLocal(&p);
        // Reported before the base class handles the press, so that this line comes ahead of the
        // lines its handling may cause, such as those of a drag.
        Report(m_sSide + " press " + Point(p.x, p.y));
        return CLibraryWindow::OnHfcMouseLButtonDownGlobal(m, x, y, mods);
    }
    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        // The base class goes first, because the effect to report is the one it leaves in *eff.
        // The line shows -1 when the caller passes no place for an effect. The "in" and "receive"
        // reports below keep the same order.
        const bool r = CLibraryWindow::OnHfcDragTrackingEnterWindowGlobal(d, f, x, y, mods, eff);
        Report(m_sSide + " enter " + Point(x, y) + " effect " + std::to_string(eff != nullptr ? *eff : -1));
        return r;
    }
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        const bool r = CLibraryWindow::OnHfcDragTrackingInWindowGlobal(d, f, x, y, mods, eff);
        Report(m_sSide + " in " + Point(x, y) + " effect " + std::to_string(eff != nullptr ? *eff : -1));
        return r;
    }
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d) override
    {
        const bool r = CLibraryWindow::OnHfcDragTrackingLeaveWindowGlobal(d);
        Report(m_sSide + " leave");
        return r;
    }
    bool OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        // The drop is handled inside this call, so the "receive" line follows it. The new names
        // come in a separate "state" line at a later timer tick.
        const bool r = CLibraryWindow::OnHfcDragReceiveGlobal(d, f, x, y, mods, eff);
        Report(m_sSide + " receive " + Point(x, y) + " effect " + std::to_string(eff != nullptr ? *eff : -1));
        return r;
    }

private:
    std::string m_sSide;
};

// On every tick: a library whose names changed is reported.
class CStateReporter : public CMMTimerListener {
public:
    // The names at construction are the baseline, so the windows must be filled before this; the
    // starting names are then not reported as a change.
    CStateReporter(CLibraryWindow* a, CLibraryWindow* b) : m_apWindow{a, b}, m_asLast{Names(a), Names(b)} {}
    void OnMMTimer(CMMTimer*) override
    {
        const char* sides[2] = {"a", "b"};
        for (int k = 0; k < 2; ++k) {
            // Compares whole name lists instead of listening for edits. Several changes between
            // two ticks give one line with the final names, and a change undone before the next
            // tick gives none. A drag that alters both libraries gives one line for each.
            const std::string now = Names(m_apWindow[k]);
            if (now == m_asLast[k])
                continue;
            // Remembered at once, so that the next tick doesn't report the same change again.
            m_asLast[k] = now;
            Report(std::string("state ") + sides[k] + " " + now);
        }
    }

private:
    // Borrowed pointers: the reporter must be off the timer before the windows are destroyed, as
    // Run sees to.
    CLibraryWindow* m_apWindow[2];
    std::string m_asLast[2];
};

// Creates one library window under the frame, names its programs and shows it. Returns nullptr
// when the window can't be created, which Run checks before it uses either window.
CLibraryWindow* OpenLibrary(CMdiFrameWindow* frame, const char* side, char letter, int x, int y)
{
    auto* window = new CReportingLibraryWindow(side);
    if (!window->Create("Untitled", x, y, tagWindowParam{frame, nullptr, nullptr, nullptr, nullptr, nullptr}, false))
        return nullptr;
    // The bank list has to exist before the next line asks it for its programs.
    window->CreateNewBankList();
    CProgramList* programs = window->GetBankList()->GetProgramList();
    for (int i = 0; i < 200; ++i) {
        char name[16];
        // Letter and place make each name unique across both windows, so a "state" line shows
        // where a program came from: place 7 of the first library is "A007". That takes five bytes
        // with the NUL.
        std::snprintf(name, sizeof(name), "%c%03d", letter, i);
        programs->GetProgram(i)->SetProgramName(name);
    }
    window->GetProgramListLayer()->ChangeViewMode(CProgramListLayer::kViewModeAll, true);
    window->Show();
    return window;
}

// Builds the part of the editor that two library windows need, runs the event loop and takes
// everything down in reverse order. Returns false when the windows didn't come up.
bool Run()
{
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    CHfcDrag::Initialize();
    CResourceManager::CreateInstance(false);
    ParamFuncInitialize();
    StructInitialize();
    bool ok = false;
    {
        // The services live in this inner block so that they are destroyed before the uninitialise
        // calls below it. The engine comes first because the window manager and the timer are
        // given its address; being destroyed last, it outlives both.
        CPslMessageDispatchEngine engine;
        CWindowManager registry(&engine);
        registry.Create();
        CMMTimer timer(&engine);
        timer.Create();
        CLogManager log;
        CTNWResource strings;
        CBlockAccessor blocks;
        CEfSemaphore semaphore(CHfcSemaphore::kPolicyFifo, 1, "Semaphore");
        CEfSemaphore timerSemaphore(CHfcSemaphore::kPolicyFifo, 1, "TimerSemaphore");
        CEfSemaphore progressSemaphore(CHfcSemaphore::kPolicyFifo, 1, "ProgressSemaphore");
        // The global record gets plain pointers to the locals above, so they are valid only inside
        // this block and the record is reset before it ends.
        g_sGlobal.pDispatchEngine = &engine;
        g_sGlobal.pWindowManager = &registry;
        g_sGlobal.pTimer = &timer;
        g_sGlobal.pLogManager = &log;
        g_sGlobal.pResource = &strings;
        g_sGlobal.pBlockAccessor = &blocks;
        g_sGlobal.pSemaphore = &semaphore;
        g_sGlobal.pTimerSemaphore = &timerSemaphore;
        g_sGlobal.pProgressSemaphore = &progressSemaphore;
        g_sGlobal.bModifyGate = true;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        // Installed once the record is filled, and removed before it is cleared.
        InstallAppGlobalServiceHooks();

        auto* frame = new CMdiFrameWindow;
        frame->Create("Tolvane 2 Sound Editor", 0, 0, 1024, 768, 0, nullptr);
        g_sGlobal.pFrameWindow = frame;
        CLibraryWindow* a = OpenLibrary(frame, "a", 'A', 20, 20);
        CLibraryWindow* b = OpenLibrary(frame, "b", 'B', 20, 740);
        if (a != nullptr && b != nullptr) {
            // The first window is activated before the waits. The second has only to be shown,
            // while the first must also be active, so that the driver's pointer input starts from
            // a known state.
            a->Activate();
            ok = PlatWaitForWindowShown(b->GetPlatWindow(), false, 10000) &&
                 PlatWaitForWindowShown(a->GetPlatWindow(), true, 10000);
        }
        if (ok) {
            // Lives only as long as the event loop runs. The timer is stopped and the listener
            // taken off before the reporter goes out of scope, otherwise the timer would keep a
            // pointer to a dead object.
            CStateReporter reporter(a, b);
            timer.AddListener(&reporter);
            timer.Start(CMMTimer::kTickMs);
            tagHfcRect ra;
            tagHfcRect rb;
            a->GetWindowRect(&ra);
            b->GetWindowRect(&rb);
            // Printed after the reporter is listening, so a drag that the driver starts on reading
            // this line can't change names unnoticed.
            Report("ready a " + Point(ra.left, ra.top) + " b " + Point(rb.left, rb.top));
            PlatEventLoopRun();
            timer.Stop();
            timer.DeleteListener(&reporter);
        } else {
            Report("error windows not shown");
        }
        // Closes the windows from the last to the first. A window that is still in the frame's
        // list after its turn is taken out by hand; without that the count would not fall and the
        // loop would not end.
        while (frame->GetWindowCount() > 0) {
            const int count = frame->GetWindowCount();
            CBaseWindow* w = frame->GetWindow(count - 1);
            if (w->GetPlatWindow() != nullptr)
                w->CHfcWindow::Destroy();
            if (frame->GetWindowCount() == count)
                frame->removeWindow(w);
        }
        // Handles what closing the windows left in the event queue while the frame and the
        // services still exist.
        PlatProcessPendingEvents();
        delete frame;
        RemoveAppGlobalServiceHooks();
        g_sGlobal = tagAppGlobal{};
    }
    StructUninitialize();
    ParamFuncUninitialize();
    // Releases every remaining reference, not just the one taken at the start of Run.
    while (CResourceManager::GetRefCount() > 0)
        CResourceManager::DestroyInstance();
    CHfcDrag::Uninitialize();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t timeoutMs = 60000;
    for (int i = 1; i < argc; ++i) {
        // A --timeout-ms with no value after it falls through to the usage message and status 64.
        if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
            timeoutMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: tl2xlistdrag [--timeout-ms N]\n");
            return 64;
        }
    }
    // The watchdog ends the program however the drag loop is stuck.
    std::thread([timeoutMs] {
        // Started before the application is initialised, so the time covers start-up as well as
        // the drags. The thread is detached and ends with the process when main returns first.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        Report("timeout");
        // Ends the process at once, without destructors or a flush of standard output; Report has
        // already flushed its line.
        _exit(3);
    }).detach();
    if (!PlatEventLoopInitialise(argc, argv, "tl2xlistdrag")) {
        Report("error no application");
        return 2;
    }
    const bool ok = Run();
    // Comes after Run has returned, since Run's own cleanup still processes events.
    PlatEventLoopShutdown();
    return ok ? 0 : 2;
}
