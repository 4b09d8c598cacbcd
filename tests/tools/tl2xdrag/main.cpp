// Two framework windows of one program for the real drag under an X display
// (tests/support/x11/RealDragScene.h has the scene and the report lines).
// A press on the source window's control captures the mouse (not with
// --no-capture, as the program list's layer does not), and a move past the
// threshold starts a framework drag of three items in two registered
// flavours with a drag image from a bitmap. The windows, the target's layer
// and the controls report every drag call they get; the controls read the
// dropped entries and accept with move, copy with Option or alias with
// Command (the source control too, as a list takes drops on itself), and a
// third control offers an effect and then refuses the drop. The program
// ends at the first button up on the source control after the last of
// --drags N drags (default 1) has ended, or with exit status 3 when the
// watchdog runs out first (a driver that never finishes cannot hang it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"
#include "tests/support/x11/RealDragScene.h"

using namespace realdrag;

namespace {
unsigned int g_uProgramType = 0;
unsigned int g_uTagType = 0;
bool g_bCapture = true;
int g_iDrags = 1;

void Report(const std::string& line)
{
    std::printf("%s%s\n", kLinePrefix, line.c_str());
    std::fflush(stdout);
}

const char* TypeName(unsigned int type)
{
    return type == g_uProgramType ? "program" : type == g_uTagType ? "tag" : "other";
}

bool HasProgram(const CHfcDragFlavor* f)
{
    for (int i = 0; i < f->GetCount(); ++i) {
        if (f->GetType(i) == g_uProgramType && f->GetDataSize(i) == kProgramSize)
            return true;
    }
    return false;
}

// As the program list chooses for a drag that carries a program: copy with
// Option, exchange (alias) with Command, else move.
int EffectFor(const CHfcDragFlavor* f, int mods)
{
    if (!HasProgram(f))
        return 0;
    return (mods & 4) != 0 ? 2 : (mods & 2) != 0 ? 3 : 1;
}

// Fills a layer's back buffer so that the windows can be seen on a screenshot.
class CFilledLayer : public CHfcWindowLayer {
public:
    explicit CFilledLayer(uint32_t fill) : m_uFill(fill) {}
    bool OnCreate() override
    {
        GetBackBuffer()->SetBrushColor(m_uFill);
        GetBackBuffer()->FillRect(0, 0, GetWidth(), GetHeight());
        return true;
    }

private:
    uint32_t m_uFill;
};

// Reports what reaches it and takes every drag that carries a program; a
// refusing one offers its effect while tracking and then refuses the drop,
// as a drop whose operation fails does.
class CDropControl : public CHfcControl {
public:
    CDropControl(const char* side, const char* name, const tagBox& b, bool refuse = false)
        : m_sName(std::string(side) + " " + name), m_sSide(side), m_bRefuse(refuse)
    {
        CreateBase(b.left, b.top, b.width, b.height, 0, 0);
        Show(false);
    }

    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override
    {
        return Track("enter", f, x, y, mods, effect);
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override
    {
        return Track("in", f, x, y, mods, effect);
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override
    {
        Report(m_sName + " leave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mods, int* effect) override
    {
        if (m_bRefuse) {
            *effect = 0;
            Report(At(m_sName, "receive", x, y, mods) + " effect 0");
            return true;
        }
        Track("receive", f, x, y, mods, effect);
        // The entries are only valid during this call: read them now.
        for (int i = 0; i < f->GetCount(); ++i) {
            std::vector<uint8_t> bytes(static_cast<size_t>(f->GetDataSize(i)));
            if (!f->GetData(i, bytes.data(), static_cast<int>(bytes.size())))
                bytes.clear();
            Report(EntryLine(m_sSide, i, TypeName(f->GetType(i)), f->GetIndex(i), bytes));
        }
        return true;
    }

private:
    bool Track(const char* op, CHfcDragFlavor* f, int x, int y, int mods, int* effect)
    {
        *effect = EffectFor(f, mods);
        Report(At(m_sName, op, x, y, mods) + " effect " + std::to_string(*effect));
        return true;
    }

    std::string m_sName;
    std::string m_sSide;
    bool m_bRefuse;
};

// A press captures the mouse (unless told not to); the move past the
// threshold starts the drag. Like a list, the control also takes drops on
// itself.
class CSourceControl : public CDropControl {
public:
    CSourceControl() : CDropControl("source", "control", kSourceControl) { m_asPayload = Payload(); }

    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int mods) override
    {
        Report(At("source", "press", x, y, mods));
        m_bPressed = true;
        m_bDragged = false;
        m_iPressX = x;
        m_iPressY = y;
        if (g_bCapture)
            CaptureMouse();
        return true;
    }

    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override
    {
        // Only the first move past the threshold drags; the rest of the press
        // is the drag loop's.
        if (!m_bPressed || m_bDragged)
            return true;
        if (std::abs(x - m_iPressX) + std::abs(y - m_iPressY) < kDragThreshold)
            return true;
        m_bDragged = true;
        StartDrag();
        return true;
    }

    bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int mods) override
    {
        if (!m_bPressed)
            return false;
        m_bPressed = false;
        Report(At("source", "release", x, y, mods));
        ReleaseMouseCapture();
        if (m_iDragsEnded >= g_iDrags) {
            Report("done");
            PlatEventLoopQuit(0);
        }
        return true;
    }

private:
    void StartDrag()
    {
        CHfcBmp picture;
        picture.Create(kImageWidth, kImageHeight);
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x)
                picture.SetPixel(x, y, ImagePixel(x, y));
        CHfcDragFlavor flavor;
        flavor.Create(kImageWidth, kImageHeight);
        flavor.GetDragImage()->CopyBmp(0, 0, kImageWidth, kImageHeight, &picture, 0, 0);
        for (tagEntry& e : m_asPayload) {
            flavor.AddData(e.program ? g_uProgramType : g_uTagType, e.bytes.data(), static_cast<int>(e.bytes.size()),
                           e.item);
        }
        Report("drag begin image " + std::to_string(kImageWidth) + "x" + std::to_string(kImageHeight) + " offset " +
               Point(kImageOffsetX, kImageOffsetY) + " entries " + std::to_string(flavor.GetCount()));
        const int effect = flavor.TrackDrag(kImageOffsetX, kImageOffsetY);
        Report("source result " + std::to_string(effect));
        flavor.Destroy();
        ++m_iDragsEnded;
    }

    std::vector<tagEntry> m_asPayload;
    bool m_bPressed = false;
    bool m_bDragged = false;
    int m_iDragsEnded = 0;
    int m_iPressX = 0;
    int m_iPressY = 0;
};

// The target's layer reports its own calls, those no control took.
class CTargetLayer : public CFilledLayer {
public:
    CTargetLayer() : CFilledLayer(0xFF604850) {}
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        Report(At("target layer", "enter", x, y, mods));
        return false;
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        Report(At("target layer", "in", x, y, mods));
        return false;
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override
    {
        Report("target layer leave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        Report(At("target layer", "receive", x, y, mods));
        return false;
    }
};

// A window that reports the drag messages it gets from the platform (the
// global operations, screen points) and, on the target, its own calls.
class CSceneWindow : public CHfcMdiChildWindow {
public:
    CSceneWindow(const char* side, bool local) : m_sSide(side), m_bLocal(local) {}

    bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        Report(At(m_sSide + " window", "enter", x, y, mods));
        return CHfcMdiChildWindow::OnHfcDragTrackingEnterWindowGlobal(d, f, x, y, mods, eff);
    }
    bool OnHfcDragTrackingInWindowGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        Report(At(m_sSide + " window", "in", x, y, mods));
        return CHfcMdiChildWindow::OnHfcDragTrackingInWindowGlobal(d, f, x, y, mods, eff);
    }
    bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag* d) override
    {
        Report(m_sSide + " window leave");
        return CHfcMdiChildWindow::OnHfcDragTrackingLeaveWindowGlobal(d);
    }
    bool OnHfcDragReceiveGlobal(CHfcDrag* d, CHfcDragFlavor* f, int x, int y, int mods, int* eff) override
    {
        Report(At(m_sSide + " window", "receive", x, y, mods));
        return CHfcMdiChildWindow::OnHfcDragReceiveGlobal(d, f, x, y, mods, eff);
    }

    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        return Local("enter", x, y, mods);
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        return Local("in", x, y, mods);
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override
    {
        if (m_bLocal)
            Report(m_sSide + " window-local leave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mods, int*) override
    {
        return Local("receive", x, y, mods);
    }

private:
    bool Local(const char* op, int x, int y, int mods)
    {
        if (m_bLocal)
            Report(At(m_sSide + " window-local", op, x, y, mods));
        return false;
    }

    std::string m_sSide;
    bool m_bLocal;
};

void Usage()
{
    std::fprintf(stderr, "usage: tl2xdrag [--timeout-ms N] [--no-capture] [--drags N]\n");
}

bool Fail(const char* what)
{
    Report(std::string("error ") + what);
    return false;
}

bool Run()
{
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    CHfcDrag::Initialize();
    g_uProgramType = CHfcDrag::RegisterType(kProgramTypeName);
    g_uTagType = CHfcDrag::RegisterType(kTagTypeName);

    // Windows own themselves once created: Destroy disposes of them.
    auto* source = new CSceneWindow("source", false);
    auto* target = new CSceneWindow("target", true);
    CFilledLayer sourceLayer(0xFF505860);
    CTargetLayer targetLayer;
    CSourceControl sourceControl;
    CDropControl targetControl("target", "control", kTargetControl);
    CDropControl refuser("target", "refuser", kTargetRefuser, true);
    const tagBox& sw = kSourceWindow;
    const tagBox& tw = kTargetWindow;
    bool ok = source->Create("Source", sw.left, sw.top, sw.width, sw.height, 1, nullptr, nullptr, nullptr) &&
              target->Create("Target", tw.left, tw.top, tw.width, tw.height, 1, nullptr, nullptr, nullptr);
    if (ok) {
        const tagBox& sl = kSourceLayer;
        const tagBox& tl = kTargetLayer;
        sourceLayer.Create(sl.left, sl.top, sl.width, sl.height, source);
        sourceLayer.Show(false);
        sourceLayer.AddControl(&sourceControl, false);
        targetLayer.Create(tl.left, tl.top, tl.width, tl.height, target);
        targetLayer.Show(false);
        targetLayer.AddControl(&targetControl, false);
        targetLayer.AddControl(&refuser, false);
        target->Show();
        source->Show();
        source->Activate();
        // Input before the windows are mapped and the source holds the focus
        // would reach nothing, or an inactive window.
        ok = (PlatWaitForWindowShown(target->GetPlatWindow(), false, 10000) || Fail("target window not shown")) &&
             (PlatWaitForWindowShown(source->GetPlatWindow(), true, 10000) || Fail("source window not active"));
    } else {
        Fail("windows not created");
    }
    if (ok) {
        tagHfcRect sr, tr;
        source->GetWindowRect(&sr);
        target->GetWindowRect(&tr);
        Report("ready source " + Point(sr.left, sr.top) + " target " + Point(tr.left, tr.top));
        PlatEventLoopRun();
    }
    sourceLayer.RemoveControl(&sourceControl, false);
    targetLayer.RemoveControl(&targetControl, false);
    targetLayer.RemoveControl(&refuser, false);
    sourceLayer.Destroy();
    targetLayer.Destroy();
    source->Destroy();
    target->Destroy();
    PlatProcessPendingEvents();
    CHfcDrag::Uninitialize();
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
    return ok;
}
}  // namespace

int main(int argc, char** argv)
{
    int32_t timeoutMs = 30000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
            timeoutMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-capture") == 0) {
            g_bCapture = false;
        } else if (std::strcmp(argv[i], "--drags") == 0 && i + 1 < argc) {
            g_iDrags = std::atoi(argv[++i]);
        } else {
            Usage();
            return 64;
        }
    }
    // The watchdog ends the program however the drag loop is stuck.
    std::thread([timeoutMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        Report("timeout");
        _exit(3);
    }).detach();
    if (!PlatEventLoopInitialise(argc, argv, "tl2xdrag")) {
        Report("error no application");
        return 2;
    }
    const bool ok = Run();
    PlatEventLoopShutdown();
    return ok ? 0 : 2;
}
