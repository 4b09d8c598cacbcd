// The control base: the redraw protocol (only dirty or forced controls draw,
// a hidden one erases once, only the control's area reaches the window), the
// focus mark, the long-press counter, drag acceleration, key focus with the
// listener first, captured input in control coordinates, and every way of
// losing the capture ending the edit (release, hide, disable, destroy, the
// window deactivated) so that later presses reach the page again.
#include "tests/support/ControlTestSupport.h"

#include <cmath>

using namespace ctltest;

namespace {
// A control that takes the capture on a press, begins and ends an edit like
// the stock controls, and counts what the base asks of it.
class Probe : public CHfcControl {
public:
    // The last two arguments are the id and the data word, which the first test reads back as 7
    // and 3.
    Probe(int x, int y, int w, int h) { CreateBase(x, y, w, h, 7, 3); }
    // The fill goes on before the focus mark, so the mark stays visible on top of it. A fill of 0
    // means no fill at all.
    void Draw(CHfcDrawContext* ctx) override
    {
        ++draws;
        CHfcControl::Draw(ctx);
        if (fill != 0) {
            ctx->SetBrushColor(fill);
            ctx->FillRect(&m_sRect);
        }
        if (focusMark)
            DrawFocus(ctx);
    }
    // Counts the call without touching pixels; tests that need a clear back buffer have to clear
    // it themselves.
    void Erase(CHfcDrawContext*) override { ++erases; }
    // The listener is offered the press first. If it takes it, no edit begins and the capture is
    // not taken, so no matching end is due either.
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) override
    {
        if (OfferLButtonDown(x, y, modifiers))
            return true;
        ReportBeginEdit();
        CaptureMouse();
        return true;
    }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override
    {
        moves.push_back({x, y});
        return true;
    }
    // Only gives the capture back. The end of the edit is reported from the lost-capture hook,
    // which keeps it to one report for a normal release as well.
    bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) override
    {
        ReleaseMouseCapture();
        return true;
    }
    // The single place where the edit ends, whatever took the capture away. Reporting the end in
    // the release handler too would log "end" twice.
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        ReportEndEdit();
        return true;
    }
    // Reached only for keys that the listener declined.
    bool OnKeyDown(int key, int, int) override
    {
        ownKeys.push_back(key);
        return true;
    }
    void OnEnabled() override { ++enabledHooks; }
    void OnDisabled() override { ++disabledHooks; }
    // A subclass that drops its enabled flag without Disable.
    void ClearEnabledFlag() { m_bEnabled = false; }

    int draws = 0, erases = 0, enabledHooks = 0, disabledHooks = 0;
    uint32_t fill = 0;
    bool focusMark = false;
    std::vector<tagHfcPoint> moves;
    std::vector<int> ownKeys;
};

// Hands each test a visible, clean probe with nothing waiting to be copied to the window, so that
// later counts and rectangles come from the test's own steps.
class ControlBase : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_mProbe.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mProbe, false);
        m_mProbe.Show(true);
        // A new control is dirty; this update draws it once and clears the flag, and the flush
        // after it empties the pending rectangle.
        m_mProbe.Update(false, false);
        m_pWindow->FlushUpdateRect();
    }
    void TearDown() override
    {
        // Some tests destroy the probe themselves. Otherwise it has to leave the layer before the
        // base fixture is torn down.
        if (m_mProbe.IsCreated())
            m_mProbe.Destroy();
        ControlWindowTest::TearDown();
    }
    tagHfcRect Pending() { return m_pWindow->GetPendingUpdateRect(); }
    // Covers 40,30 to 60,40. Right and bottom are exclusive, so x = 60 is already outside.
    Probe m_mProbe{40, 30, 20, 10};
};

bool Same(const tagHfcRect& a, const tagHfcRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST_F(ControlBase, ANewControlIsHiddenDisabledAndDirtyWithTheBaseDefaults)
{
    CHfcControl c;
    EXPECT_FALSE(c.IsCreated());
    EXPECT_FALSE(c.IsVisible());
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_FALSE(c.IsFocusable());
    EXPECT_TRUE(c.IsDirty());
    EXPECT_EQ(c.GetMinIntValue(), 0);
    EXPECT_EQ(c.GetMaxIntValue(), 1);
    EXPECT_FLOAT_EQ(c.GetMaxFloatValue(), 1.0f);
    EXPECT_EQ(c.GetCursorId(), -1);
    EXPECT_EQ(c.GetFocusColor(), 0xFFBDFF00u);
    EXPECT_EQ(c.GetFocusIndex(), -1);
    EXPECT_FLOAT_EQ(c.GetDisabledAlpha(), 0.5f);
    EXPECT_EQ(c.GetPtrValue(), nullptr);
    EXPECT_FALSE(c.GetParameter(0, nullptr));
    // Not created: nothing moves, shows or gets the focus.
    EXPECT_FALSE(c.Move(5, 5, true));
    EXPECT_FALSE(c.Resize(5, 5, true));
    c.Show(true);
    EXPECT_FALSE(c.IsVisible());
    c.Enable(true);
    EXPECT_FALSE(c.IsEnabled());
    // Created: enabled, still hidden; the id and data word are kept.
    EXPECT_EQ(m_mProbe.GetId(), 7);
    EXPECT_EQ(m_mProbe.GetData(), 3);
    EXPECT_TRUE(m_mProbe.IsEnabled());
}

TEST_F(ControlBase, UpdateDrawsOnlyADirtyOrForcedControlAndCopiesOnlyItsRectangle)
{
    // SetUp has already drawn the probe, so draws are compared with this count and not with zero.
    const int before = m_mProbe.draws;
    m_mProbe.Update(false, false);
    EXPECT_EQ(m_mProbe.draws, before);
    EXPECT_EQ(Pending().right, 0);  // nothing to copy

    m_mProbe.SetDirty(true);
    m_mProbe.Update(false, false);
    EXPECT_EQ(m_mProbe.draws, before + 1);
    EXPECT_FALSE(m_mProbe.IsDirty());
    EXPECT_TRUE(Same(Pending(), tagHfcRect{40, 30, 60, 40}));
    m_pWindow->FlushUpdateRect();

    m_mProbe.Update(true, false);  // forced: drawn and copied although clean
    EXPECT_EQ(m_mProbe.draws, before + 2);
    EXPECT_TRUE(Same(Pending(), tagHfcRect{40, 30, 60, 40}));

    // With `now` the window repaints at once: the pixels are on screen.
    m_mProbe.fill = 0xFF2040C0u;
    m_mProbe.Update(true, true);
    // Read from the window's own image, not from the layer's back buffer, which proves that the
    // copy to the window has taken place.
    EXPECT_EQ(m_pWindow->GetImage()->GetPixel(45, 35), 0xFF2040C0u);
}

TEST_F(ControlBase, HidingErasesOnceAndHidingAgainErasesNothing)
{
    m_mProbe.Hide(true);
    EXPECT_FALSE(m_mProbe.IsVisible());
    // Hide only marks the erase as due; the next update carries it out, even an unforced one.
    m_mProbe.Update(false, false);
    EXPECT_EQ(m_mProbe.erases, 1);
    EXPECT_TRUE(Same(Pending(), tagHfcRect{40, 30, 60, 40}));
    m_pWindow->FlushUpdateRect();
    // Force does not bring a hidden control back: it is neither drawn nor erased, and nothing is
    // copied.
    m_mProbe.Update(true, false);
    EXPECT_EQ(m_mProbe.erases, 1);
    EXPECT_EQ(Pending().right, 0);
    m_mProbe.Hide(true);  // already hidden: no erase pending
    m_mProbe.Update(false, false);
    EXPECT_EQ(m_mProbe.erases, 1);
    // Shown again: drawn at the next update.
    const int draws = m_mProbe.draws;
    m_mProbe.Show(true);
    m_mProbe.Update(false, false);
    EXPECT_EQ(m_mProbe.draws, draws + 1);
}

TEST_F(ControlBase, AFocusMarginGrowsTheCopiedAreaAndMovesFollowIt)
{
    m_mProbe.SetFocusMergin(2);
    m_mProbe.SetDirty(true);
    m_mProbe.Update(false, false);
    // The margin of 2 is added on all four sides: 40 - 2, 30 - 2, 60 + 2, 40 + 2.
    EXPECT_TRUE(Same(Pending(), tagHfcRect{38, 28, 62, 42}));
    m_pWindow->FlushUpdateRect();
    EXPECT_TRUE(m_mProbe.Move(100, 50, true));
    EXPECT_TRUE(Same(m_mProbe.GetRect(), tagHfcRect{100, 50, 120, 60}));
    EXPECT_TRUE(Same(m_mProbe.GetFocusRect(), tagHfcRect{98, 48, 122, 62}));
    EXPECT_TRUE(m_mProbe.IsDirty());
    // The top-left corner stays at 100,50, so the focus rectangle ends at 100 + 30 + 2 = 132 and
    // 50 + 12 + 2 = 64.
    EXPECT_TRUE(m_mProbe.Resize(30, 12, false));
    EXPECT_TRUE(Same(m_mProbe.GetFocusRect(), tagHfcRect{98, 48, 132, 64}));
    m_mProbe.SetFocusMergin(-4);  // negative counts as none
    EXPECT_EQ(m_mProbe.GetFocusMargin(), 0);
    EXPECT_TRUE(Same(m_mProbe.GetFocusRect(), m_mProbe.GetRect()));
}

TEST_F(ControlBase, TheFocusMarkIsCornerStrokesOrRingsGrowingMoreOpaqueOutwards)
{
    m_mProbe.focusMark = true;
    // The top byte is the alpha, 0xC0 or 192, which the ring cases below divide by the margin.
    m_mProbe.SetFocusColor(0xC0FF0000u);
    m_mProbe.Update(true, false);
    // Corner Ls: along the top and left edges from the top-left corner, and
    // at the right and bottom edges from right - 1 and bottom - 1.
    EXPECT_EQ(At(41, 30) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(At(40, 31) & 0x00FFFFFFu, 0x00FF0000u);
    // This point is on the bottom row, 40 - 1 = 39, just left of the corner column 60 - 1 = 59.
    EXPECT_EQ(At(58, 39) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(At(50, 30), 0u);  // the middle of an edge stays clear
    EXPECT_EQ(At(45, 35), 0u);  // and so does the inside

    // Any margin above zero switches from corner strokes to rings, one for each pixel of margin.
    m_mProbe.SetFocusMergin(3);
    m_mProbe.Update(true, false);
    struct Case {
        int x, y;
        uint32_t alpha;
    };
    // Ring i at distance i + 1 outside the rectangle, alpha (i + 1) * A / 3.
    const Case cases[] = {{39, 35, 0x40}, {38, 35, 0x80}, {37, 35, 0xC0}, {60, 35, 0x40}, {50, 40, 0x40}};
    // With alpha 192 and margin 3 the rings have 64, 128 and 192, from x = 39 out to x = 37. The
    // points at x = 60 and y = 40 are in the first ring, since right and bottom are exclusive.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // One step of difference is allowed for rounding in the alpha.
        EXPECT_NEAR(static_cast<int>(At(c.x, c.y) >> 24), static_cast<int>(c.alpha), 1);
        EXPECT_EQ(At(c.x, c.y) & 0x00FFFFFFu, 0x00FF0000u);
    }
    // No mark without a focus colour.
    m_mLayer.GetBackBuffer()->ClearRect(0, 0, kWidth, kHeight);
    // The buffer was cleared just before, since rings left from the last update would otherwise be
    // taken for a new mark.
    m_mProbe.SetFocusColor(0);
    m_mProbe.Update(true, false);
    EXPECT_EQ(At(37, 35), 0u);
}

TEST_F(ControlBase, ThePressCounterReportsOneLongPressAt500Ms)
{
    m_mProbe.UpdateMouseDownCounter(300);
    EXPECT_TRUE(m_mListener.Take().empty());
    // 300 + 300 = 600 passes the limit of 500, so the report comes with this second call.
    m_mProbe.UpdateMouseDownCounter(300);
    EXPECT_EQ(m_mListener.Take(), (Log{"long"}));
    m_mProbe.UpdateMouseDownCounter(300);
    EXPECT_TRUE(m_mListener.Take().empty());
    // The time stays at 600 although 900 were passed in: counting stops once the long press is
    // reported.
    EXPECT_EQ(m_mProbe.GetPressTime(), 600);
}

TEST_F(ControlBase, SlowDragsMoveInFinerSteps)
{
    struct Case {
        const char* name;
        unsigned int from;
        int elapsed;
        float ratio;
    };
    // Up to 100 ms the ratio is 1; above that it is 50 / elapsed, so 800 ms gives 0.0625. From
    // 1600 ms on it stays at 50 / 1600 = 0.03125. Zero or negative time counts as a quick move. In
    // the wrap case 0xFFFFFF00 + 400 overflows to 0x90, yet the difference is still 400 and the
    // ratio 50 / 400 = 0.125.
    const Case cases[] = {
        {"100 ms", 100000, 100, 1.0f},       {"101 ms", 100000, 101, 50.0f / 101.0f},
        {"800 ms", 100000, 800, 0.0625f},    {"1600 ms", 100000, 1600, 0.03125f},
        {"1601 ms", 100000, 1601, 0.03125f}, {"no time", 100000, 0, 1.0f},
        {"backwards", 100000, -40, 1.0f},    {"across the wrap", 0xFFFFFF00u, 400, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ratio depends on the time since the previous call, so this call only sets the
        // starting time and its result is dropped.
        m_mProbe.GetMouseDeltaRatioAt(c.from);
        EXPECT_FLOAT_EQ(m_mProbe.GetMouseDeltaRatioAt(c.from + static_cast<unsigned int>(c.elapsed)), c.ratio);
    }
    EXPECT_FLOAT_EQ(m_mProbe.GetMouseDelta(30, 1), 3.0f);  // Shift: a tenth
}

TEST_F(ControlBase, TheGlobalKnobModeIsClippedToTheThreeModes)
{
    struct Case {
        int set, stored;
    };
    const Case cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        CHfcControl::SetGlobalKnobMode(c.set);
        // The mode is a static member shared by all controls, and out-of-range values are pulled
        // to the nearest end, not rejected.
        EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, c.stored);
    }
}

TEST_F(ControlBase, KeysReachTheListenerFirstAndTheControlOnlyWhenItDeclines)
{
    m_mProbe.SetFocus(2);
    EXPECT_TRUE(m_mProbe.IsFocused());
    EXPECT_EQ(m_mProbe.GetFocusIndex(), 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"keyset"}));

    // A listener that consumes the key ends its path, so the probe's own key list must stay empty.
    m_mListener.consumeKeys = true;
    PlatSimulateKey(Plat(), true, kQtKeyLeft, 0, nullptr, false);
    // The key arrives as 37, not as Qt's own code; the last number is the modifiers, 1 when Shift
    // is held.
    EXPECT_EQ(m_mListener.Take(), (Log{"keydown 37,28,0"}));
    EXPECT_TRUE(m_mProbe.ownKeys.empty());

    m_mListener.consumeKeys = false;
    PlatSimulateKey(Plat(), true, kQtKeyLeft, kQtShift, nullptr, false);
    EXPECT_EQ(m_mListener.Take(), (Log{"keydown 37,28,1"}));
    EXPECT_EQ(m_mProbe.ownKeys, (std::vector<int>{37}));

    // The point test takes the window's global coordinates.
    tagHfcPoint corner{40, 30}, beside{60, 35};
    // Both points are given in layer coordinates and need converting first. 40,30 is the first
    // pixel inside, while x = 60 is the exclusive right edge and so outside.
    m_mLayer.LocalToGlobal(&corner);
    m_mLayer.LocalToGlobal(&beside);
    EXPECT_TRUE(m_mProbe.OnHfcKeyIsPointInside(nullptr, corner.x, corner.y));
    EXPECT_FALSE(m_mProbe.OnHfcKeyIsPointInside(nullptr, beside.x, beside.y));

    // Index -1 stands for no focus, so this gives the focus up and the listener hears of it.
    m_mProbe.SetFocus(-1);
    EXPECT_FALSE(m_mProbe.IsFocused());
    EXPECT_EQ(m_mProbe.GetFocusIndex(), -1);
    EXPECT_EQ(m_mListener.Take(), (Log{"keylost"}));
}

TEST_F(ControlBase, CapturedMovesAndTheReleaseArriveInControlCoordinates)
{
    Press(45, 35);
    EXPECT_TRUE(m_mProbe.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"begin"}));
    MoveTo(300, -20);  // far outside the window
    // Has to be fatal, since the next lines index the first entry.
    ASSERT_FALSE(m_mProbe.moves.empty());
    // Window coordinates less the control's corner: 300 - 40 = 260 and -20 - 30 = -50. Neither is
    // clipped to the control.
    EXPECT_EQ(m_mProbe.moves[0].x, 260);
    EXPECT_EQ(m_mProbe.moves[0].y, -50);
    Release(300, -20);
    EXPECT_FALSE(m_mProbe.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    // A control without a listener still takes the capture; nobody hears it.
    m_mProbe.SetListener(nullptr);
    Press(57, 38);  // far enough from the first press not to be a double click
    EXPECT_TRUE(m_mProbe.HasMouseCapture());
    Release(57, 38);
    EXPECT_FALSE(m_mProbe.HasMouseCapture());
}

TEST_F(ControlBase, ADisabledHolderGetsMovesButNotTheReleaseAndGivesUpTheCapture)
{
    Press(45, 35);
    m_mListener.Take();
    // Disable would drop the capture by itself; clearing just the flag gives a disabled control
    // that still holds it.
    m_mProbe.ClearEnabledFlag();
    MoveTo(50, 36);
    EXPECT_FALSE(m_mProbe.moves.empty());
    // Called directly so that the return value can be checked: the release is declined, yet the
    // capture is given up and the edit ended.
    EXPECT_FALSE(m_mProbe.OnHfcMouseLButtonUpGlobal(CHfcMouse::sm_pInstance, 50, 36, 0));
    EXPECT_FALSE(m_mProbe.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    const int presses = m_mLayer.presses;
    Press(150, 100);
    EXPECT_EQ(m_mLayer.presses, presses + 1);
}

TEST_F(ControlBase, LosingTheCaptureAnyWayEndsTheEditAndFreesLaterPresses)
{
    struct Case {
        const char* name;
        void (*lose)(Probe&);
    };
    // Destruction has to be the last case, because the probe is not created again and the checks
    // after the loop expect it gone.
    const Case cases[] = {
        {"hidden", [](Probe& p) { p.Hide(true); }},
        {"disabled", [](Probe& p) { p.Disable(true); }},
        {"another holder",
         [](Probe&) {
             static CHfcMouseListener other;
             // Taking the capture for another listener pushes the probe out; the release after it
             // leaves no holder, as the common check below expects.
             CHfcMouse::sm_pInstance->SetCapture(&other, nullptr);
             CHfcMouse::sm_pInstance->ReleaseCapture();
         }},
        {"destroyed", [](Probe& p) { p.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_mProbe.IsCreated())
            break;
        m_mProbe.Show(true);
        // Undoes the hiding or disabling of the previous case, without which the press would not
        // reach the probe.
        m_mProbe.Enable(true);
        Press(45, 35);
        ASSERT_TRUE(m_mProbe.HasMouseCapture());
        EXPECT_EQ(m_mListener.Take(), (Log{"begin"}));
        c.lose(m_mProbe);
        EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
        // One end for one begin, however the capture was lost.
        EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
        // The next press elsewhere reaches the page, not the old holder.
        const int presses = m_mLayer.presses;
        Press(150, 100);
        Release(150, 100);
        EXPECT_EQ(m_mLayer.presses, presses + 1);
        EXPECT_TRUE(m_mListener.Take().empty());
    }
    EXPECT_FALSE(m_mProbe.IsCreated());
    EXPECT_TRUE(m_mLayer.GetControls().empty());
    EXPECT_EQ(m_mProbe.GetParent(), nullptr);
}

TEST_F(ControlBase, DeactivatingTheWindowEndsTheEditInIt)
{
    Press(45, 35);
    ASSERT_TRUE(m_mProbe.HasMouseCapture());
    m_mListener.Take();
    auto* other = new CHfcMdiChildWindow;
    ASSERT_TRUE(other->Create("Other", 300, 20, 50, 50, 1, nullptr, nullptr, nullptr));
    other->Show();
    // Activating the second window deactivates the first, which must cancel the capture held there
    // without a release.
    other->Activate();
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    other->Destroy();
    // Makes the fixture's own window active again after the other one is gone.
    m_pWindow->Activate();
}

TEST_F(ControlBase, EnablingAndDisablingRunTheHooksOnAChangeOnly)
{
    m_mProbe.Disable(true);
    m_mProbe.Disable(true);
    // The second Disable finds nothing to change, so the hook has run once.
    EXPECT_EQ(m_mProbe.disabledHooks, 1);
    EXPECT_FALSE(m_mProbe.IsEnabled());
    // A disabled control gets no presses from the layer.
    const int presses = m_mLayer.presses;
    Press(45, 35);
    // The press is on the probe's own area, but since the probe is disabled it goes through to the
    // layer.
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    EXPECT_FALSE(m_mProbe.HasMouseCapture());
    Release(45, 35);
    // The argument does not choose the state: Enable(false) still enables, as the check below
    // shows.
    m_mProbe.Enable(false);
    m_mProbe.Enable(false);
    EXPECT_EQ(m_mProbe.enabledHooks, 1);
    EXPECT_TRUE(m_mProbe.IsEnabled());
}

TEST_F(ControlBase, DestroyGivesUpTheFocusesAndLeavesTheLayer)
{
    m_mProbe.SetFocus(0);
    // The global key focus is separate from the window's focus set above; Destroy has to clear
    // both.
    CHfcKey::sm_pInstance->SetFocus(&m_mProbe, nullptr);
    Press(45, 35);
    m_mListener.Take();
    m_mProbe.Destroy();
    // The focus is given up before the capture, and the listener hears of both, so it must still
    // be attached while Destroy runs.
    EXPECT_EQ(m_mListener.Take(), (Log{"keylost", "end"}));
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_EQ(m_pWindow->GetKeyFocus()->GetListener(), nullptr);
    EXPECT_TRUE(m_mLayer.GetControls().empty());
    EXPECT_TRUE(Same(m_mProbe.GetRect(), tagHfcRect{0, 0, 0, 0}));
}

TEST_F(ControlBase, StripFramesAreAsHighAsTheStripOverTheCount)
{
    auto strip = MakeStrip(4, 10, 6);
    struct Case {
        CHfcBmp* strip;
        int frames, height;
    };
    // The strip is 6 frames of 10, so 60 high: 60 / 6 = 10. Counts of 1, 0 or below give the full
    // 60 and thus never divide by zero, and a null strip has height 0.
    const Case cases[] = {
        {strip.get(), 6, 10}, {strip.get(), 1, 60}, {strip.get(), 0, 60}, {strip.get(), -2, 60}, {nullptr, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(CHfcControl::StripFrameHeight(c.strip, c.frames), c.height);
    }
}
