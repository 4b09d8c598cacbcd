// Shared pieces of the window, layer and input tests: the event loop and the
// mouse and key singletons, and small recording windows, layers and controls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMdiFrameWindow.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"

namespace hfctest {
// Opens the loop and the singletons for one test.
class WindowEnv : public ::testing::Test {
protected:
    // The loop is opened before the singletons. If that fails, the fatal assertion returns before
    // either Initialize call.
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
    }
    // Events are drained first, so windows destroyed by the test are deleted while the singletons
    // still exist. Capture and focus are given up next, and only then do the singletons go, in the
    // reverse order of SetUp.
    void TearDown() override
    {
        PlatProcessPendingEvents();
        if (CHfcMouse::sm_pInstance != nullptr && CHfcMouse::sm_pInstance->GetCapture() != nullptr)
            CHfcMouse::sm_pInstance->ReleaseCapture();
        if (CHfcKey::sm_pInstance != nullptr)
            CHfcKey::sm_pInstance->ReleaseFocus();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
    }
};

// Windows, layers and controls all write to this one list, so the order of entries across objects
// can be checked. WindowEnv does not empty it between tests; a test that compares it has to clear
// it first.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Packs the parts with alpha in the top byte: Solid(255, 20, 40, 60) gives 0xFF14283C. Nothing is
// masked, so each part must stay within 0 to 255.
inline uint32_t Solid(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A layer filled with one colour that records what reaches it.
class TestLayer : public CHfcWindowLayer {
public:
    explicit TestLayer(std::string name, uint32_t fill = 0, bool take = false)
        : m_sName(std::move(name)), m_uFill(fill), m_bTake(take)
    {
    }
    // Draws into the back buffer once, on creation. A fill of 0 means no drawing at all.
    bool OnCreate() override
    {
        if (m_uFill != 0) {
            GetBackBuffer()->SetBrushColor(m_uFill);
            GetBackBuffer()->FillRect(0, 0, GetWidth(), GetHeight());
        }
        return true;
    }
    bool OnDestroy() override { return m_bAllowDestroy; }
    // The entry is written before the callback runs, so it precedes whatever the callback logs.
    // The callback may destroy the window that delivers the press, but not this layer, whose
    // m_bTake is read afterwards.
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override
    {
        Log().push_back(m_sName + ".down " + std::to_string(x) + "," + std::to_string(y));
        if (m_fnOnDown)
            m_fnOnDown();
        return m_bTake;
    }
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) override
    {
        Log().push_back(m_sName + ".double");
        return m_bTake;
    }
    bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) override
    {
        Log().push_back(m_sName + ".rdown");
        return m_bTake;
    }
    bool OnHfcMouseRButtonDoubleClick(CHfcMouse*, int, int, int) override
    {
        Log().push_back(m_sName + ".rdouble");
        return m_bTake;
    }
    // Records axis and delta but not the position: axis 1 with delta -3 on a layer named page
    // gives "page.wheel 1,-3".
    bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int axis, int delta, int) override
    {
        Log().push_back(m_sName + ".wheel " + std::to_string(axis) + "," + std::to_string(delta));
        return m_bTake;
    }
    // Returns false whatever m_bTake says, unlike the drop handler below.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override
    {
        Log().push_back(m_sName + ".dragenter");
        return false;
    }
    // Writes effect 2 where TestControl writes 1, so the effect tells which of the two got the
    // drop. It is written even when the drop is not taken, and the pointer must not be null.
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int* effect) override
    {
        Log().push_back(m_sName + ".receive");
        *effect = 2;
        return m_bTake;
    }

    std::string m_sName;
    uint32_t m_uFill;
    // The answer of the mouse and drop handlers. It is false unless asked for, whereas a
    // TestControl takes its input by default.
    bool m_bTake;
    bool m_bAllowDestroy = true;
    // Optional; an empty function is skipped.
    std::function<void()> m_fnOnDown;
};

// A control that records its input and takes it when told to.
class TestControl : public CHfcControl {
public:
    // The control is created and shown here, so it needs no separate Create call as a TestLayer
    // does.
    TestControl(std::string name, int x, int y, int w, int h, bool take = true)
        : m_sName(std::move(name)), m_bTake(take)
    {
        CreateBase(x, y, w, h, 0, 0);
        Show(false);
    }
    // The capture is requested after logging and whatever m_bTake says.
    bool OnHfcMouseLButtonDown(CHfcMouse* m, int x, int y, int) override
    {
        Log().push_back(m_sName + ".down " + std::to_string(x) + "," + std::to_string(y));
        if (m_bCaptureOnDown)
            m->SetCapture(this, nullptr);
        return m_bTake;
    }
    // Releases a capture only if this control holds it, so another holder is left alone. With
    // m_bReleaseOnUp false the capture outlasts the button.
    bool OnHfcMouseLButtonUp(CHfcMouse* m, int x, int y, int) override
    {
        Log().push_back(m_sName + ".up " + std::to_string(x) + "," + std::to_string(y));
        if (m_bReleaseOnUp && m->GetCapture() == this)
            m->ReleaseCapture();
        return m_bTake;
    }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override
    {
        Log().push_back(m_sName + ".move " + std::to_string(x) + "," + std::to_string(y));
        return m_bTake;
    }
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        Log().push_back(m_sName + ".lost");
        return true;
    }
    // The drag handlers answer with m_bTakeDrag, apart from m_bTake, so a control can take the
    // mouse and refuse a drag or the reverse.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override
    {
        Log().push_back(m_sName + ".dragenter");
        return m_bTakeDrag;
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) override
    {
        Log().push_back(m_sName + ".dragin");
        return m_bTakeDrag;
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override
    {
        Log().push_back(m_sName + ".dragleave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int* effect) override
    {
        Log().push_back(m_sName + ".receive");
        *effect = 1;
        return m_bTakeDrag;
    }

    std::string m_sName;
    bool m_bTake;
    bool m_bTakeDrag = true;
    bool m_bCaptureOnDown = false;
    bool m_bReleaseOnUp = true;
};

// A window that counts its paint passes and its life.
class TestWindow : public CHfcMdiChildWindow {
public:
    // The counter is borrowed and may be null. The destructor writes to it, often from the loop
    // after Destroy, so a test whose counter is a local must pump events before it returns.
    TestWindow(int* destroyed = nullptr) : m_piDestroyed(destroyed) {}
    ~TestWindow() override
    {
        if (m_piDestroyed != nullptr)
            ++*m_piDestroyed;
        Log().push_back("window.deleted");
    }
    bool OnCreate() override
    {
        Log().push_back("window.create");
        return m_bCreateOk;
    }
    // The base class still has to do its own part of the destruction, so the call is passed on
    // after logging.
    void OnDestroy() override
    {
        Log().push_back("window.destroy");
        CHfcMdiChildWindow::OnDestroy();
    }
    // The rectangle is copied before the base class receives the pointer, so the record shows what
    // was passed in.
    void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) override
    {
        m_asUpdates.push_back(*rect);
        CHfcMdiChildWindow::OnUpdate(ctx, rect);
    }
    bool OnClose() override
    {
        Log().push_back("window.close");
        return m_bCloseOk;
    }
    // The proposal is logged before it is changed: with m_iForceWidth at 150, the line reads
    // 120x90 while 150x90 goes back to the caller.
    void OnSizeChanging(int* w, int* h) override
    {
        Log().push_back("sizing " + std::to_string(*w) + "x" + std::to_string(*h));
        if (m_iForceWidth > 0)
            *w = m_iForceWidth;
    }
    void OnSizeChanged(int w, int h) override
    {
        Log().push_back("sized " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnMoving(int* x, int* y) override
    {
        Log().push_back("moving " + std::to_string(*x) + "," + std::to_string(*y));
        *x += m_iMoveNudge;
    }
    void OnMoved(int x, int y) override { Log().push_back("moved " + std::to_string(x) + "," + std::to_string(y)); }
    // When it returns false, both outputs are left untouched.
    bool OnGetMinSize(int* w, int* h) override
    {
        if (!m_bHasMin)
            return false;
        *w = 200;
        *h = 100;
        return true;
    }
    void OnActivated() override
    {
        if (m_bLogActivation)
            Log().push_back("activated");
    }
    void OnDeactivated() override
    {
        if (m_bLogActivation)
            Log().push_back("deactivated");
    }

    int* m_piDestroyed;
    bool m_bCreateOk = true;
    bool m_bCloseOk = true;
    bool m_bHasMin = false;
    bool m_bLogActivation = true;
    // Zero or less leaves the proposed width alone.
    int m_iForceWidth = 0;
    int m_iMoveNudge = 0;
    std::vector<tagHfcRect> m_asUpdates;
};

inline bool SameRect(const tagHfcRect& a, const tagHfcRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Delivers a platform event straight to a window's handler.
inline int32_t Send(CHfcWindow* w, uint32_t cls, uint32_t kind, PlatEvent e = PlatEvent())
{
    // Class and kind replace whatever the caller had set. The event is a copy, so anything the
    // handler writes into it is lost to the caller.
    e.eventClass = cls;
    e.kind = kind;
    return w->OnPlatWindowEvent(e);
}

// A press at a content point of the window.
inline int32_t Press(CHfcWindow* w, int x, int y, int button = 1, int clicks = 1, uint32_t mods = 0)
{
    // The event carries global coordinates, so the content origin is added: point 5,10 in a window
    // at 205,300 is sent as 210,310.
    tagHfcRect r;
    w->GetWindowRect(&r);
    PlatEvent e;
    e.x = r.left + x;
    e.y = r.top + y;
    e.button = button;
    e.clickCount = clicks;
    e.modifiers = mods;
    return Send(w, kPlatClassMouse, 1, e);
}
}  // namespace hfctest
