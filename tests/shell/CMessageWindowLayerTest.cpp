// The message pop-up: its width and place next to the control, the hold
// and fade driven by synthetic 60 ms ticks, window message 29 from itself
// only, its drawing into the window (rendered to a PNG to be looked at), and
// clicks passing through it to the page beneath.

#include "shell/CMessageWindowLayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "shell/AppGlobal.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"
#include "tests/framework/hfc/WindowTestSupport.h"
#include "tests/support/PngFile.h"

using namespace hfctest;

namespace {

// The window, the page and the pop-up's area share this size, and the expected positions are
// worked out from it: 400 is the right edge and 300 the bottom.
constexpr int kAreaWidth = 400;
constexpr int kAreaHeight = 300;
// Opaque, so a window pixel that equals it exactly shows that nothing of the pop-up is left over
// the page there.
constexpr uint32_t kPageColour = 0xFF23272Eu;

// The registry of the one bitmap the pop-up uses.
class CPopupRegistry : public CEfResourceManagerSingleton<CPopupRegistry> {
public:
    explicit CPopupRegistry(bool unused) : CEfResourceManagerSingleton<CPopupRegistry>(unused) {}
    const char* GetBmpNames(int32_t* count, int32_t* stride) override
    {
        *count = 1;
        *stride = 64;
        // One name in a field of 64 bytes, matching the stride given above and the size of the
        // array.
        return m_acNames;
    }

private:
    // Must agree with the name of the PNG that SetUp writes, without its extension.
    char m_acNames[64] = "LcdCharWhite";
};

// An LCD-like font in the pop-up's layout: 128 cells of 6 x 9 pixels, the
// glyph of code c at y = 9c, white where lit and clear elsewhere.
void MakeLcdFont(const std::string& path)
{
    CHfcOffscreenContext font(CMessageWindowLayer::kCharWidth, 128 * CMessageWindowLayer::kCharHeight);
    font.SetFont("DejaVu Sans Mono", 6.5f);
    font.SetBrushColor(0xFFFFFFFFu);
    // Codes 33 to 126 are the visible ASCII characters. The space and the control codes keep empty
    // cells.
    for (int c = 33; c < 127; ++c) {
        const char ch = static_cast<char>(c);
        font.DrawText(0.0f, static_cast<float>(c * CMessageWindowLayer::kCharHeight + 7), &ch, 1);
    }
    CHfcBmp* bmp = font.GetBmp();
    // Smoothed edges are forced to either full white or clear. LitTextPixels counts exact opaque
    // white, so half-lit pixels would make its result depend on how the font was smoothed.
    for (int y = 0; y < bmp->GetHeight(); ++y)
        for (int x = 0; x < bmp->GetWidth(); ++x)
            bmp->SetPixel(x, y, (bmp->GetPixel(x, y) >> 24) >= 96 ? 0xFFFFFFFFu : 0u);
    // Without that system font a glyph is a box, so that text still shows.
    for (int c = 33; c < 127; ++c) {
        // Looks through one cell for any lit pixel. For 'A', code 65, the cell covers rows 585 to
        // 593.
        const int top = c * CMessageWindowLayer::kCharHeight;
        bool lit = false;
        for (int y = top; y < top + CMessageWindowLayer::kCharHeight && !lit; ++y)
            for (int x = 0; x < CMessageWindowLayer::kCharWidth && !lit; ++x)
                lit = bmp->GetPixel(x, y) != 0;
        if (lit)
            continue;
        // Draws a frame 5 wide and 7 high. Column 5 and the cell's first and last rows stay clear,
        // so neighbouring characters do not run together.
        for (int y = top + 1; y < top + 8; ++y)
            for (int x = 0; x < 5; ++x)
                if (y == top + 1 || y == top + 7 || x == 0 || x == 4)
                    bmp->SetPixel(x, y, 0xFFFFFFFFu);
    }
    ASSERT_TRUE(WritePngFile(path, *bmp));
}

class CMessageWindowLayerTest : public WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tl2-popup-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sDir = tmpl;
        MakeLcdFont(m_sDir + "/LcdCharWhite.png");
        // The font file is written and the folder set before the registry that names the bitmap is
        // created.
        HfcSetResourceFolder(m_sDir.c_str());
        ASSERT_NE(CPopupRegistry::CreateInstance(false), nullptr);
        ASSERT_TRUE(m_mManager.Create());
        // The globals point at members of this fixture, so TearDown has to clear them before the
        // fixture is destroyed.
        g_sGlobal.pWindowManager = &m_mManager;
        g_sGlobal.pSemaphore = &m_mSemaphore;

        m_pWindow = new TestWindow;
        ASSERT_TRUE(m_pWindow->Create("Editor", 10, 10, kAreaWidth, kAreaHeight, 1, nullptr, nullptr, nullptr));
        // The page fills the whole window and is created before any pop-up, which lies above it.
        // As it starts at 0,0, its coordinates are also those of the window.
        ASSERT_TRUE(m_mPage.Create(0, 0, kAreaWidth, kAreaHeight, m_pWindow));
        m_mPage.Show(true);
    }
    void TearDown() override
    {
        // Messages still queued are delivered first, while the window and the page they may
        // concern still exist.
        m_mPort.RunAll();
        m_mPage.Destroy();
        m_pWindow->Destroy();
        g_sGlobal.pSemaphore = nullptr;
        g_sGlobal.pWindowManager = nullptr;
        // The registry is reference counted, so it is released until the count reaches zero and
        // nothing is carried over into the next test.
        while (CPopupRegistry::GetRefCount() > 0)
            CPopupRegistry::DestroyInstance();
        HfcSetResourceFolder(nullptr);
        // Removes the font, and also the rendered pictures when they were written to this folder.
        const std::string cmd = "rm -rf '" + m_sDir + "'";
        (void)std::system(cmd.c_str());
        WindowEnv::TearDown();
    }

    // Every editing window's pop-up: 30 high, width from the text, next to
    // the control, with the time-out given (0: 200 ms).
    void CreatePopup(CMessageWindowLayer& popup, CHfcControl* control, int timeOut = 0)
    {
        // The first two values are the fixed place, used when there is no control. The two ones
        // switch on placing beside the control and width from the text; the time-out and the
        // control follow them.
        tagMessageWindowParam param{0, 0, 0, 0, 1, 1, timeOut, control};
        ASSERT_TRUE(popup.Create(m_pWindow, kAreaWidth, kAreaHeight, &param));
    }
    void Deliver() { m_mPort.RunAll(); }
    // Beside the control, held, drawn with the lines.
    void CreateHeld(CMessageWindowLayer& popup, CHfcControl* control, const char* line1, const char* line2)
    {
        // The order matters: the message and the hold only queue a redraw, and the box is not
        // drawn until Deliver runs the queue. On return the pop-up is held and drawn.
        CreatePopup(popup, control);
        popup.SetMessage(line1, line2);
        popup.ShowMessage();
        Deliver();
    }

    // The box's backing at an inner point clear of frame and text.
    static uint32_t Backing(CMessageWindowLayer& popup)
    {
        // The rectangle is x, y, width and height, not right and bottom.
        const int* r = popup.GetLastRect();
        return popup.GetBackBuffer()->GetBmp()->GetPixel(r[0] + 2, r[1] + 2);
    }
    static int LitTextPixels(CMessageWindowLayer& popup)
    {
        // Skips 6 pixels on either side, the 12 that the width adds to the text, and so covers
        // just the text columns. Only opaque white counts, so the result means something at full
        // strength but not during a fade.
        const int* r = popup.GetLastRect();
        int lit = 0;
        for (int y = r[1] + 5; y < r[1] + 27; ++y)
            for (int x = r[0] + 6; x < r[0] + r[2] - 6; ++x)
                lit += popup.GetBackBuffer()->GetBmp()->GetPixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
        return lit;
    }
    // Looks at the pop-up's own buffer, where 0 is fully transparent; whether the window was
    // repainted as well has to be checked with Shown.
    static bool ClearInside(CMessageWindowLayer& popup, const int* r)
    {
        for (int y = r[1]; y < r[1] + r[3]; ++y)
            for (int x = r[0]; x < r[0] + r[2]; ++x)
                if (popup.GetBackBuffer()->GetBmp()->GetPixel(x, y) != 0)
                    return false;
        return true;
    }
    // Reads the window's image, with the layers put together, whereas Backing reads the pop-up's
    // buffer alone.
    uint32_t Shown(int x, int y) { return m_pWindow->GetImage()->GetPixel(x, y); }

    std::string m_sDir;
    FakeEventLoopPort m_mPort;
    // The engine takes the address of the port and the manager that of the engine. Members are
    // built in the order declared and destroyed in reverse, so these three must stay in this
    // order.
    CPslMessageDispatchEngine m_mEngine{&m_mPort};
    CWindowManager m_mManager{&m_mEngine};
    CEfSemaphore m_mSemaphore{0, 1, "Semaphore"};
    TestWindow* m_pWindow = nullptr;
    TestLayer m_mPage{"page", kPageColour, true};
};

}  // namespace

TEST_F(CMessageWindowLayerTest, DefaultsAndWidthFromTheText)
{
    CMessageWindowLayer popup;
    // Created without parameters, the pop-up must fall back on its defaults, which are checked
    // below.
    ASSERT_TRUE(popup.Create(m_pWindow, kAreaWidth, kAreaHeight, nullptr));
    EXPECT_EQ(popup.GetTimeOut(), 200);
    EXPECT_EQ(popup.GetRect().left, 0);
    EXPECT_EQ(popup.GetWidth(), kAreaWidth);
    EXPECT_EQ(popup.GetHeight(), kAreaHeight);
    EXPECT_EQ(m_pWindow->GetLayerIndex(&popup), m_pWindow->GetLayerCount() - 1) << "the topmost layer";
    EXPECT_EQ(popup.CalcWindowWidth("Cutoff", "127"), 170) << "fixed width unless the width mode is on";
    // Zero and negative time-outs are both replaced by the default of 200 ms.
    popup.SetTimeOut(0);
    EXPECT_EQ(popup.GetTimeOut(), 200);
    popup.SetTimeOut(-5);
    EXPECT_EQ(popup.GetTimeOut(), 200);

    popup.SetModeWidth(1);
    struct Case {
        const char* line1;
        const char* line2;
        int width;
    };
    // The width is 6 for each character of the longer line, whichever of the two it is, plus 12.
    // "Cutoff" gives 6 * 6 + 12 = 48, the 15 characters of "Filter 1 Cutoff" give 102, and two
    // empty lines leave the bare 12.
    const Case cases[] = {
        {"Cutoff", "127", 48},
        {"127", "Cutoff", 48},
        {"", "", 12},
        {"Filter 1 Cutoff", "+63", 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        EXPECT_EQ(popup.CalcWindowWidth(c.line1, c.line2), c.width);
    }

    // At most 33 characters of a line are kept.
    const std::string longLine(40, 'W');
    // Passes 40 characters, of which 33 must remain, and a null second line, which must read back
    // as an empty string.
    popup.SetMessage(longLine.c_str(), nullptr);
    EXPECT_EQ(std::string(popup.GetLine1()), std::string(33, 'W'));
    EXPECT_EQ(std::string(popup.GetLine2()), "");
    EXPECT_EQ(popup.CalcWindowWidth(popup.GetLine1(), popup.GetLine2()), 6 * 33 + 12);
    popup.Destroy();
}

TEST_F(CMessageWindowLayerTest, PlacedBesideTheControlAndKeptInsideTheArea)
{
    // A page whose layer is offset in the window, to see the conversion.
    TestLayer panel("panel", 0, false);
    ASSERT_TRUE(panel.Create(20, 30, 360, 260, m_pWindow));
    struct Case {
        const char* name;
        CHfcWindowLayer* layer;
        tagHfcRect control;
        int x, y;
    };
    // The box is 48 x 30 and stands 6 from the control. A right edge of 346 gives 352 + 48 = 400,
    // which still fits; 380 would need 434, so the box goes to the left at 286. A top of 285 would
    // reach 315 and is moved up to 270. On the panel, its offset of 20,30 is added: 20 + 30 + 6 =
    // 56 and 30 + 10 = 40. In the last case the left side would give -34, which becomes 0.
    const Case cases[] = {
        {"right of the control, top aligned", &m_mPage, {50, 40, 90, 80}, 96, 40},
        {"control 20 from the right edge: left of it", &m_mPage, {340, 40, 380, 80}, 340 - 6 - 48, 40},
        {"just fits on the right", &m_mPage, {300, 40, 346, 80}, 352, 40},
        {"near the bottom: touches the bottom edge", &m_mPage, {50, 285, 90, 299}, 96, 270},
        {"just fits above the bottom", &m_mPage, {50, 270, 90, 299}, 96, 270},
        {"on an offset layer", &panel, {10, 10, 30, 30}, 56, 40},
        {"too wide for either side: kept inside", &m_mPage, {20, 40, 390, 80}, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestControl control("knob", c.control.left, c.control.top, c.control.right - c.control.left,
                            c.control.bottom - c.control.top);
        ASSERT_TRUE(c.layer->AddControl(&control, false));
        CMessageWindowLayer popup;
        CreatePopup(popup, &control);
        int x = -1, y = -1;
        popup.CalcWindowPosition(&x, &y, popup.CalcWindowWidth("Cutoff", "127"));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        // The control is local to this pass of the loop, so it is taken off the layer before it
        // goes out of scope.
        c.layer->RemoveControl(&control, false);
        popup.Destroy();
    }

    // Without the position mode, or without a control: the fixed place.
    TestControl control("knob", 50, 40, 40, 40);
    m_mPage.AddControl(&control, false);
    CMessageWindowLayer popup;
    // Position mode is off here, so 15,25 must be used even though a control is given.
    tagMessageWindowParam param{15, 25, 0, 0, 0, 1, 0, &control};
    ASSERT_TRUE(popup.Create(m_pWindow, kAreaWidth, kAreaHeight, &param));
    int x = -1, y = -1;
    popup.CalcWindowPosition(&x, &y, 48);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 25);
    // Now the other way round: the mode is on but the control is gone, which must lead to the same
    // fixed place.
    popup.SetModePosition(1);
    popup.SetWindowControl(nullptr);
    popup.CalcWindowPosition(&x, &y, 48);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 25);
    m_mPage.RemoveControl(&control, false);
    popup.Destroy();
    panel.Destroy();
}

TEST_F(CMessageWindowLayerTest, HeldAtFullStrengthThenFadesTickByTick)
{
    struct Case {
        int timeOut;                  // as given; 0 is 200
        std::vector<int> fadeAlphas;  // one per tick after the release, then cleared
    };
    // Each tick takes 60 ms off and stops at 0, and the strength is what remains * 255 / time-out,
    // rounded down. With 200 ms the ticks leave 140, 80, 20 and 0, hence 178, 102, 25 and 0. With
    // 130 ms they leave 70, 10 and 0, hence 137, 19 and 0.
    const Case cases[] = {
        {0, {178, 102, 25, 0}}, {200, {178, 102, 25, 0}}, {100, {102, 0}}, {60, {0}}, {130, {137, 19, 0}},
    };
    TestControl control("knob", 50, 40, 40, 40);
    m_mPage.AddControl(&control, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeOut);
        CMessageWindowLayer popup;
        CreatePopup(popup, &control, c.timeOut);
        const int timeOut = c.timeOut == 0 ? 200 : c.timeOut;

        // Lines and hold ask for a redraw; it happens when message 29 arrives.
        popup.SetMessage("Cutoff", "127");
        popup.ShowMessage();
        // The hold takes effect at once, while the drawing waits for the message.
        EXPECT_TRUE(popup.IsHeld());
        EXPECT_FALSE(popup.IsDrawn());
        Deliver();
        ASSERT_TRUE(popup.IsDrawn());
        EXPECT_EQ(popup.GetRemainingTime(), timeOut);
        // x is the control's right edge, 90, plus 6; y is its top.
        const int* r = popup.GetLastRect();
        EXPECT_EQ(r[0], 96);
        EXPECT_EQ(r[1], 40);
        EXPECT_EQ(r[2], 48);
        EXPECT_EQ(r[3], 30);
        // At full strength the backing has an alpha of 220, not 255, so the page shows through a
        // little.
        EXPECT_EQ(Backing(popup) >> 24, 220u);
        EXPECT_GT(LitTextPixels(popup), 10);

        // Held: ticks change nothing.
        for (int i = 0; i < 3; ++i)
            popup.OnTimer();
        // The countdown starts with the release, so the full time-out must still be there after
        // ticks during the hold.
        EXPECT_EQ(popup.GetRemainingTime(), timeOut);
        EXPECT_EQ(Backing(popup) >> 24, 220u);

        // The release draws nothing by itself; the first change comes with the next tick.
        popup.HideMessage();
        for (size_t i = 0; i < c.fadeAlphas.size(); ++i) {
            SCOPED_TRACE(i);
            popup.OnTimer();
            // Still true on the tick that reaches 0. The box is then drawn with no strength left,
            // and it takes one more tick to clear it.
            EXPECT_TRUE(popup.IsDrawn());
            const uint32_t backing = Backing(popup);
            // The fade scales the backing's own alpha: strength 178 gives 178 * 220 / 255 = 153.
            EXPECT_EQ(backing >> 24, static_cast<uint32_t>(c.fadeAlphas[i] * 220 / 255));
            // The colour is compared only at higher strengths, since with little alpha the
            // rounding of the colour channels grows too large for these tolerances.
            if (c.fadeAlphas[i] > 40) {
                EXPECT_NEAR(static_cast<int>((backing >> 16) & 0xFF), 0x30, 2);
                EXPECT_LE(backing & 0xFFFF, 0x0202u);
            }
        }
        EXPECT_EQ(popup.GetRemainingTime(), 0);
        // Copied by value because r points to the pop-up's own record, which the clearing tick may
        // change.
        const int last[4] = {r[0], r[1], r[2], r[3]};
        popup.OnTimer();
        EXPECT_FALSE(popup.IsDrawn());
        EXPECT_TRUE(ClearInside(popup, last));
        EXPECT_EQ(Shown(last[0] + 2, last[1] + 2), kPageColour) << "the page shows again";
        popup.OnTimer();  // nothing left to do
        EXPECT_FALSE(popup.IsDrawn());
        // The semaphore starts at 1, so any other count would mean that a redraw took it without
        // giving it back, or gave it back twice.
        EXPECT_EQ(m_mSemaphore.GetCount(), 1) << "the redraw lock is given back";
        popup.Destroy();
    }
    m_mPage.RemoveControl(&control, false);
}

TEST_F(CMessageWindowLayerTest, ShowDuringTheFadeHoldsItAgain)
{
    TestControl control("knob", 50, 40, 40, 40);
    m_mPage.AddControl(&control, false);
    CMessageWindowLayer popup;
    CreateHeld(popup, &control, "Cutoff", "127");
    popup.HideMessage();
    popup.OnTimer();
    popup.OnTimer();
    // Two ticks of 60 have gone from 200. The strength is then 80 * 255 / 200 = 102.
    EXPECT_EQ(popup.GetRemainingTime(), 80);
    EXPECT_EQ(Backing(popup) >> 24, static_cast<uint32_t>(102 * 220 / 255));

    // The next control: new lines while the fade runs, then held again.
    popup.SetMessage("Resonance", "64");
    popup.ShowMessage();
    popup.OnTimer();  // held already, though not yet redrawn
    // The tick neither counts down, as the pop-up is held again, nor restores the time: that
    // happens with the redraw, when the message is delivered.
    EXPECT_EQ(popup.GetRemainingTime(), 80);
    Deliver();
    EXPECT_EQ(popup.GetRemainingTime(), 200);
    EXPECT_EQ(Backing(popup) >> 24, 220u);
    // The width follows the new text, the nine characters of "Resonance".
    EXPECT_EQ(popup.GetLastRect()[2], 6 * 9 + 12);
    // Further lines while held redraw at full strength.
    popup.SetMessage("Resonance", "65");
    popup.OnTimer();
    Deliver();
    EXPECT_EQ(Backing(popup) >> 24, 220u);
    EXPECT_EQ(popup.GetRemainingTime(), 200);

    // Hidden before its message arrives: not drawn at full strength again.
    popup.HideMessage();
    popup.OnTimer();
    EXPECT_EQ(popup.GetRemainingTime(), 140);
    // Asks for a redraw in the middle of the fade. Since the pop-up is no longer held, delivering
    // that message must not set the time back to 200.
    popup.update();
    Deliver();
    EXPECT_EQ(popup.GetRemainingTime(), 140);
    m_mPage.RemoveControl(&control, false);
    popup.Destroy();
}

TEST_F(CMessageWindowLayerTest, OnlyItsOwnMessageDrawsIt)
{
    TestControl control("knob", 50, 40, 40, 40);
    m_mPage.AddControl(&control, false);
    CMessageWindowLayer mine;
    CreatePopup(mine, &control);
    // The pop-up of another window.
    TestWindow* other = new TestWindow;
    // The second window belongs to the same manager, so messages from its pop-up could also reach
    // the first one.
    ASSERT_TRUE(other->Create("Other", 30, 30, 200, 100, 1, nullptr, nullptr, nullptr));
    CMessageWindowLayer theirs;
    ASSERT_TRUE(theirs.Create(other, 200, 100, nullptr));

    mine.SetMessage("Cutoff", "127");
    mine.ShowMessage();
    Deliver();
    mine.HideMessage();
    mine.OnTimer();
    EXPECT_EQ(mine.GetRemainingTime(), 140);

    // Theirs is held and drawn; mine, fading, is left alone.
    theirs.SetMessage("Attack", "12");
    theirs.ShowMessage();
    Deliver();
    EXPECT_TRUE(theirs.IsDrawn());
    EXPECT_EQ(mine.GetRemainingTime(), 140);
    // One tick into the fade leaves 140 of 200, so the strength is 178. A redraw set off by the
    // other pop-up would have put the alpha back to 220.
    EXPECT_EQ(Backing(mine) >> 24, static_cast<uint32_t>(178 * 220 / 255));

    // A held pop-up is drawn by its own message 29 only: not by another
    // sender's, nor by another message of its own.
    CMessageWindowLayer idle;
    ASSERT_TRUE(idle.Create(other, 200, 100, nullptr));
    idle.SetMessage("Decay", "40");
    // Its own message is queued now but deliberately not delivered yet, so that the direct calls
    // below are the only things that could draw it.
    idle.ShowMessage();
    tagWindowMessage m;
    m.id = kWmMessagePopupChanged;
    // The right message from the wrong sender.
    idle.OnMessageReceived(&m_mManager, m, &theirs);
    EXPECT_FALSE(idle.IsDrawn());
    m.id = kWmProgramParamChanged;
    // The right sender with the wrong message. Both have to match before anything is drawn.
    idle.OnMessageReceived(&m_mManager, m, &idle);
    EXPECT_FALSE(idle.IsDrawn());
    Deliver();
    EXPECT_TRUE(idle.IsDrawn());

    idle.Destroy();
    theirs.Destroy();
    other->Destroy();
    m_mPage.RemoveControl(&control, false);
    mine.Destroy();
}

TEST_F(CMessageWindowLayerTest, MovingRepaintsTheOldPlace)
{
    TestControl first("first", 50, 40, 40, 40);
    TestControl second("second", 200, 150, 40, 40);
    m_mPage.AddControl(&first, false);
    m_mPage.AddControl(&second, false);
    CMessageWindowLayer popup;
    CreateHeld(popup, &first, "Cutoff", "127");
    // The old place is copied before the move, as GetLastRect will then describe the new one.
    const int old[4] = {popup.GetLastRect()[0], popup.GetLastRect()[1], popup.GetLastRect()[2], popup.GetLastRect()[3]};
    EXPECT_NE(Shown(old[0] + 2, old[1] + 2), kPageColour);

    // The pop-up is still held, and the new lines cause the redraw that moves it. The second
    // control ends at 240, so the box goes to 240 + 6 = 246.
    popup.SetWindowControl(&second);
    popup.SetMessage("Pitch", "-12");
    Deliver();
    EXPECT_EQ(popup.GetLastRect()[0], 246);
    EXPECT_EQ(popup.GetLastRect()[1], 150);
    // The old place must be cleared in the pop-up's buffer and also repainted in the window, which
    // the next check covers. Doing just the first would leave a stale box on screen.
    EXPECT_TRUE(ClearInside(popup, old));
    EXPECT_EQ(Shown(old[0] + 2, old[1] + 2), kPageColour);
    EXPECT_NE(Shown(248, 152), kPageColour);
    m_mPage.RemoveControl(&first, false);
    m_mPage.RemoveControl(&second, false);
    popup.Destroy();
}

TEST_F(CMessageWindowLayerTest, RegisteredWhileItLivesAndClicksPassThrough)
{
    const int before = m_mManager.GetWindowCount();
    {
        CMessageWindowLayer popup;
        // Registration happens on construction, before Create is called.
        EXPECT_EQ(m_mManager.GetWindowCount(), before + 1);
        // With no control the box stands at the fixed place, 0,0, so the click below lands at 3,3,
        // inside it.
        CreateHeld(popup, nullptr, "Cutoff", "127");

        // The page beneath gets the click, even where the box is drawn.
        Log().clear();
        const int* r = popup.GetLastRect();
        m_pWindow->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, r[0] + 3, r[1] + 3, 0);
        // The log must hold exactly this one entry: the click reached the page once, with its
        // position unchanged.
        EXPECT_EQ(Log(),
                  std::vector<std::string>{"page.down " + std::to_string(r[0] + 3) + "," + std::to_string(r[1] + 3)});
        popup.Destroy();
        // Destroy already takes the pop-up out of the registry, while the object itself still
        // exists.
        EXPECT_EQ(m_mManager.GetWindowCount(), before);
    }
    {
        // Never created: leaves the registry when it goes.
        CMessageWindowLayer popup;
        EXPECT_EQ(m_mManager.GetWindowCount(), before + 1);
    }
    EXPECT_EQ(m_mManager.GetWindowCount(), before);
}

TEST_F(CMessageWindowLayerTest, RendersReadablyOverThePage)
{
    // A page with three controls; the pop-up beside the middle one.
    CHfcOffscreenContext* page = m_mPage.GetBackBuffer();
    // The second and third rectangles match the controls created below, so the picture shows a
    // knob where the pop-up takes its place from.
    const tagHfcRect knobs[] = {{40, 120, 80, 160}, {170, 120, 210, 160}, {330, 250, 370, 290}};
    for (const tagHfcRect& k : knobs) {
        page->SetBrushColor(0xFF5A6270u);
        page->FillCircle((k.left + k.right) / 2.0f, (k.top + k.bottom) / 2.0f, 19.0f);
        page->SetPenColor(0xFFE0E4EAu);
        page->FrameCircle((k.left + k.right) / 2.0f, (k.top + k.bottom) / 2.0f, 19.0f);
    }
    // The circles were drawn into the page's buffer and have to be copied to the window before the
    // pop-up is blended over them.
    m_mPage.CopyToWindow(true);
    TestControl middle("middle", 170, 120, 40, 40);
    TestControl corner("corner", 330, 250, 40, 40);
    m_mPage.AddControl(&middle, false);
    m_mPage.AddControl(&corner, false);

    CMessageWindowLayer popup;
    CreateHeld(popup, &middle, "Filter 1 Cutoff", "+63");
    EXPECT_GT(LitTextPixels(popup), 40);
    // The text sits inside the box, clear of its frame.
    const int* r = popup.GetLastRect();
    // Text running into the rows next to the top or bottom frame would show here as opaque white.
    for (int x = r[0] + 1; x < r[0] + r[2] - 1; ++x) {
        EXPECT_NE(popup.GetBackBuffer()->GetBmp()->GetPixel(x, r[1] + 1), 0xFFFFFFFFu) << x;
        EXPECT_NE(popup.GetBackBuffer()->GetBmp()->GetPixel(x, r[1] + r[3] - 2), 0xFFFFFFFFu) << x;
    }
    // The box is see-through: the page shows dimly beneath it.
    const uint32_t over = Shown(r[0] + 2, r[1] + 2);
    // The window's image stays opaque although the box is translucent, because the box is blended
    // with the page beneath it.
    EXPECT_EQ(over >> 24, 0xFFu);
    EXPECT_NE(over, kPageColour);

    // The pictures go to this folder if the variable is set, and otherwise to the temporary
    // folder, which TearDown deletes.
    const char* folder = std::getenv("TL2_RENDER_DIR");
    const std::string out = std::string(folder != nullptr ? folder : m_sDir.c_str());
    ASSERT_TRUE(WritePngFile(out + "/MessagePopup.png", *m_pWindow->GetImage()));

    // Fading, in the corner: placed left of and above the control's corner.
    popup.SetWindowControl(&corner);
    popup.SetMessage("Amp Level", "100");
    Deliver();
    popup.HideMessage();
    // One tick leaves 140 of 200 ms, so the second picture shows the box partly faded.
    popup.OnTimer();
    // To the right the box would end at 370 + 6 + 66 = 442, beyond 400, so it goes to the left at
    // 258. Its bottom at 280 still fits, so y stays at the control's top.
    EXPECT_EQ(popup.GetLastRect()[0], 330 - 6 - 66);
    EXPECT_EQ(popup.GetLastRect()[1], 250);
    ASSERT_TRUE(WritePngFile(out + "/MessagePopupFading.png", *m_pWindow->GetImage()));
    m_mPage.RemoveControl(&middle, false);
    m_mPage.RemoveControl(&corner, false);
    popup.Destroy();
}
