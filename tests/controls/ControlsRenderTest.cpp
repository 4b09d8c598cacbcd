// A page made of the bitmap controls, composed in its window as the program
// shows it: page tabs, a CC-map list with a selection, a drop mark and a
// disabled line, LEDs, a switch, a pressed button, frame strips and a
// character display, over a panel background. With TL2_RENDER_DIR set the
// window image is written there as controls.png to be looked at.
#include "tests/support/PixelSupport.h"
#include "tests/support/PlacingWindowTest.h"
#include "tests/support/TestLcdFont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/CCustomAnalogLed.h"
#include "controls/CCustomBitmapList.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomLed.h"
#include "controls/CCustomList.h"
#include "controls/CCustomPageButton.h"
#include "controls/CCustomStaticText.h"
#include "controls/CCustomSwitch.h"

using namespace ctltest;

namespace {
constexpr int kPageWidth = 480;
constexpr int kPageHeight = 230;
constexpr uint32_t kPanel = 0xFF2A2E35u;
// Shown wherever the list draws no ground of its own. The last checks look for this colour to see
// that a line has lost its selection, and SetUp's dark font repeats the value.
constexpr uint32_t kLcd = 0xFF0E2230u;
constexpr uint32_t kLcdText = 0xFFBFE8F5u;
constexpr uint32_t kLabel = 0xFFD8DCE2u;

// The strips below stack their frames downwards in one such bitmap, so the height passed is the
// frame height times the number of frames.
std::unique_ptr<CHfcBmp> Blank(int width, int height)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(width, height);
    return bmp;
}

// The panel: a plain ground, an LCD window behind the list, a groove for
// the strips.
std::unique_ptr<CHfcBmp> MakePanel()
{
    auto bmp = MakeSolid(kPageWidth, kPageHeight, kPanel);
    CHfcOffscreenContext ctx(bmp.get());
    ctx.SetBrushColor(kLcd);
    // The window covers x 8 to 311 and y 34 to 197, a little more than the list's 300 x 156 at
    // (10, 38). The frame below runs one pixel outside it, so moving the list means moving both.
    ctx.FillRect(8, 34, 304, 164);
    ctx.SetPenColor(0xFF151719u);
    ctx.FrameRect(7, 33, 306, 166);
    ctx.SetBrushColor(0xFF1B1E22u);
    // Holds both meters: they are 12 x 64 at x 424 and 444, y 42, which leaves a margin inside x
    // 420 to 463 and y 38 to 109.
    ctx.FillRect(420, 38, 44, 72);
    return bmp;
}

// Round LEDs of 16 x 16: off, off pressed, on, on pressed.
std::unique_ptr<CHfcBmp> MakeLedStrip(uint32_t on, uint32_t off)
{
    auto bmp = Blank(16, 64);
    CHfcOffscreenContext ctx(bmp.get());
    // Only the two unpressed faces come from the arguments; the pressed ones are the same in the
    // bright and the dim strip.
    const uint32_t faces[4] = {off, 0xFF101410u, on, 0xFF60C060u};
    for (int f = 0; f < 4; ++f) {
        ctx.SetBrushColor(0xFF0A0B0Cu);
        // The centre is at 16 * f + 8, the middle of frame f. A radius of 7.5 keeps the rim inside
        // its 16 rows, so that no frame paints into the next.
        ctx.FillCircle(8.0f, 16.0f * f + 8.0f, 7.5f);
        ctx.SetBrushColor(faces[f]);
        ctx.FillCircle(8.0f, 16.0f * f + 8.0f, 5.5f);
    }
    return bmp;
}

// A toggle of 28 x 14: off, off pressed, on, on pressed.
std::unique_ptr<CHfcBmp> MakeSwitchStrip()
{
    auto bmp = Blank(28, 56);
    CHfcOffscreenContext ctx(bmp.get());
    for (int f = 0; f < 4; ++f) {
        const int y = 14 * f;
        // Frames 2 and 3 are the on states and the odd frames the pressed ones: f >= 2 chooses
        // ground and thumb position, f & 1 the thumb's shade.
        ctx.SetBrushColor(f >= 2 ? 0xFF3C7A4Au : 0xFF3A3F46u);
        ctx.FillRect(0, y, 28, 14);
        ctx.SetBrushColor((f & 1) ? 0xFFB0B4BAu : 0xFFE4E7EBu);
        // The thumb is 12 wide with a margin of one pixel at its end: x 1 to 12 when off, 15 to 26
        // when on.
        ctx.FillRect(f >= 2 ? 15 : 1, y + 1, 12, 12);
    }
    return bmp;
}

// A push button of 60 x 18 with its label: up, down.
std::unique_ptr<CHfcBmp> MakeButtonStrip(CHfcBmp* font)
{
    auto bmp = Blank(60, 36);
    CHfcOffscreenContext ctx(bmp.get());
    for (int f = 0; f < 2; ++f) {
        ctx.SetBrushColor(f == 0 ? 0xFF4A5059u : 0xFF2E3238u);
        ctx.FillRect(0, 18 * f, 60, 18);
        ctx.SetPenColor(f == 0 ? 0xFF6A717Bu : 0xFF1A1C20u);
        ctx.FrameRect(0, 18 * f, 60, 18);
        // Adding f moves the label one pixel right and down in the second frame, so that the face
        // seems to sink when pressed.
        ctx.DrawBmpText(15 + f, 18 * f + 4 + f, "STORE", 5, font, lcdfont::kAdvance, lcdfont::kHeight);
    }
    return bmp;
}

// A level meter of 12 x 64 in 6 frames: 0 to 5 lit segments.
std::unique_ptr<CHfcBmp> MakeMeterStrip()
{
    auto bmp = Blank(12, 64 * 6);
    CHfcOffscreenContext ctx(bmp.get());
    for (int f = 0; f < 6; ++f)
        for (int s = 0; s < 5; ++s) {
            // Frame f lights the segments below f, and the upper two of the five are amber. Frame
            // 4 thus has three green segments, one amber and one dark.
            ctx.SetBrushColor(s < f ? (s >= 3 ? 0xFFE0B040u : 0xFF50C070u) : 0xFF30343Au);
            // Segments count from the bottom: segment 0 starts at row 52 of its frame and segment
            // 4 at row 4, 12 rows apart with a gap of two.
            ctx.FillRect(1, 64 * f + 52 - 12 * s, 10, 10);
        }
    return bmp;
}

// Answers as a page does: the list's selection requests are applied, a
// switch press toggles the switch when it ends, a tab click selects the tab.
class PageListener : public CHfcControlListener {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override
    {
        // Negative values are passed over. Otherwise the opposite of the reported value is set: a
        // reported 1 gives 1 - 1 = 0.
        if (control == toggle && value >= 0)
            toggle->SetValue(1 - value);
        else if (control == tabs)
            tabs->SetIntValue(value, true);
    }
    bool OnHfcCtrlEvent(CHfcControl*, int event, int value, void* p) override
    {
        // For this event p is taken to be the list item concerned. A value of zero takes its
        // selection away, so moving the selection needs one request for the old line and one for
        // the new.
        if (event == CHfcCtrlList::kEventSelect)
            static_cast<CHfcCtrlListItem*>(p)->SetSelected(value != 0);
        return false;
    }
    // Borrowed pointers to the test's own controls, compared with the sender to tell who is
    // calling. Set them before the listener is attached.
    CCustomSwitch* toggle = nullptr;
    CCustomPageButton* tabs = nullptr;
};

// Owns the bitmaps that the controls receive as raw pointers. The controls are locals of the test
// body, so they are gone before these members are freed.
class ControlsRender : public PlacingWindowTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the window and layer it provides are resized next. A
        // fatal failure in SetUp keeps GoogleTest from running the test body.
        PlacingWindowTest::SetUp();
        ASSERT_TRUE(m_pWindow->Resize(kPageWidth, kPageHeight, false));
        ASSERT_TRUE(m_mLayer.Resize(kPageWidth, kPageHeight, false));
        m_pPanel = MakePanel();
        m_pLcdFont = lcdfont::MakeLcdFont(kLcdText);
        m_pLcdDim = lcdfont::MakeLcdFont(0xFF4F6A78u);
        m_pLcdDark = lcdfont::MakeLcdFont(0xFF0E2230u);
        m_pLabelFont = lcdfont::MakeLcdFont(kLabel);
        m_pLed = MakeLedStrip(0xFF40FF60u, 0xFF1C3A22u);
        m_pLedDim = MakeLedStrip(0xFF3A4A3Eu, 0xFF262A28u);
        m_pSwitch = MakeSwitchStrip();
        // Needs the label font made above, since the word on the button is drawn into the strip
        // here.
        m_pButton = MakeButtonStrip(m_pLabelFont.get());
        m_pMeter = MakeMeterStrip();
        // As a page does: its background into the back buffer, the layer to the window.
        m_mLayer.GetBackBuffer()->CopyBmp(0, 0, kPageWidth, kPageHeight, m_pPanel.get(), 0, 0);
        m_mLayer.CopyToWindow(false);
    }
    void Label(CCustomStaticText& text, int x, int y, const char* caption)
    {
        const tagCustomStaticTextParam p{
            x, y, static_cast<int>(std::strlen(caption)), m_pLabelFont.get(), m_pPanel.get(), nullptr};
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // next statement.
        ASSERT_TRUE(text.Create(&p, 0, 0));
        Place(text);
        text.SetPtrValue(const_cast<char*>(caption), true);
    }

    std::unique_ptr<CHfcBmp> m_pPanel, m_pLcdFont, m_pLcdDim, m_pLcdDark, m_pLabelFont, m_pLed, m_pLedDim;
    std::unique_ptr<CHfcBmp> m_pSwitch, m_pButton, m_pMeter;
};
}  // namespace

TEST_F(ControlsRender, APageOfBitmapControlsComposesInItsWindow)
{
    CCustomPageButton tabs;
    const tagHfcCtrlPageButtonParam tabParam{10,
                                             8,
                                             300,
                                             22,
                                             10,
                                             8,
                                             m_pPanel.get(),
                                             m_pLabelFont.get(),
                                             m_pLcdDark.get(),
                                             m_pLcdDim.get(),
                                             0,
                                             0,
                                             92,
                                             20,
                                             4,
                                             -1,
                                             -1,
                                             0xFF6A717Bu,
                                             0xFFBFE8F5u,
                                             1};
    ASSERT_TRUE(tabs.Create(&tabParam, 0, 0));
    tabs.AddButton("PROGRAM", true, true);
    tabs.AddButton("TIMBRE", true, true);
    tabs.AddButton("VOCODER", false, true);
    // Starts on the second tab, so that the click on the first one at the end changes something: 1
    // becomes 0.
    tabs.SetIntValue(1, true);
    Place(tabs);

    CCustomList list;
    // Begins with a copy of the defaults, so fields not named below keep their default values.
    tagHfcCtrlListParam lp = CHfcCtrlList::sm_mDefaultParam;
    lp.iX = 10;
    lp.iY = 38;
    lp.iWidth = 300;
    // Twelve rows of 13 pixels. The clicks and pixel checks below count lines with the same 13, so
    // a change here must be carried over to them.
    lp.iHeight = 156;
    lp.iBackX = 10;
    lp.iBackY = 38;
    lp.pBmpBack = m_pPanel.get();
    lp.pBmpFont = m_pLcdFont.get();
    lp.pBmpFontSelected = m_pLcdFont.get();
    lp.pBmpFontDisabled = m_pLcdDim.get();
    lp.iCharWidth = lcdfont::kAdvance;
    lp.iCharHeight = lcdfont::kHeight;
    lp.iColumns = 2;
    lp.iRows = 12;
    lp.iMarginX = 1;
    lp.iMarginY = 1;
    lp.iTextX = 4;
    lp.uSelectedColor = 0xFF3A6E8Fu;
    lp.uHoldColor = 0xFF4A3A30u;
    lp.uDropTargetColor = 0xFFFF5555u;
    ASSERT_TRUE(list.Create(&lp, 1, 0));
    const char* names[] = {"Cutoff",     "Resonance", "EG Int", "LFO1 Freq", "LFO2 Freq", "Drive",
                           "Portamento", "Pan",       "Level",  "Attack",    "Decay",     "Sustain"};
    // 24 items fill the two columns of twelve rows exactly; the twelve names come round twice.
    for (int i = 0; i < 24; ++i) {
        char caption[64];
        // Keeps the numbers from 0 to 119. Item 16 gives 16 * 7 + 12 = 124, which wraps to 4 and
        // is printed as 04.
        const int cc = (i * 7 + 12) % 120;
        // Items 4, 9, 14 and 19 read Off. In both formats the name is padded or cut to 11
        // characters, which puts the colons in one column of a fixed-width font.
        if (i % 5 == 4)
            std::snprintf(caption, sizeof(caption), "%-11.11s: Off", names[i % 12]);
        else
            std::snprintf(caption, sizeof(caption), "%-11.11s: CC# %02d", names[i % 12], cc);
        list.AddItem()->SetCaption(caption);
    }
    list.SetItemSelected(2, true);
    list.SetItemDropTarget(15, true);
    list.SetItemEnabled(20, false);
    Place(list);
    list.SetListener(nullptr);  // the recording listener reads event pointers as texts

    CCustomLed leds[3];
    CCustomStaticText ledLabels[3];
    const char* ledNames[] = {"LFO", "ENV", "ARP"};
    for (int i = 0; i < 3; ++i) {
        const tagCustomLedParam p{330, 40 + 26 * i, 0, 0, m_pLed.get(), m_pPanel.get(), 0, i, 0, 2, m_pLedDim.get()};
        ASSERT_TRUE(leds[i].Create(&p, 2 + i, 2));
        Place(leds[i]);
        Label(ledLabels[i], 352, 44 + 26 * i, ledNames[i]);
    }
    // The first LED is lit and the second left as created, which the pixel checks rely on; the
    // third is disabled and has the dim strip to show it.
    leds[0].SetValue(1);
    leds[2].SetEnabled(false);

    CCustomSwitch toggle;
    const tagCustomSwitchParam sp{330, 122, m_pSwitch.get(), m_pPanel.get(), nullptr};
    ASSERT_TRUE(toggle.Create(&sp, 5, 1));
    Place(toggle);
    // Starts at 1, so that the later click has to bring it to 0.
    toggle.SetValue(1);
    CCustomStaticText toggleLabel;
    Label(toggleLabel, 364, 125, "SYNC");

    CCustomButton store;
    const tagCustomButtonParam bp{330, 150, m_pButton.get(), m_pPanel.get(), nullptr};
    ASSERT_TRUE(store.Create(&bp, 6, 257));
    Place(store);

    CCustomBitmapList meter, dimMeter;
    // The 6 has to agree with the number of frames in the meter strip. The value 4 stands for four
    // lit segments.
    const tagCustomBitmapListParam mp{424, 42, m_pMeter.get(), m_pPanel.get(), 6, nullptr};
    ASSERT_TRUE(meter.Create(&mp, 7, 0));
    Place(meter);
    meter.SetValue(4);
    const tagCustomBitmapListParam dp{444, 42, m_pMeter.get(), m_pPanel.get(), 6, nullptr};
    ASSERT_TRUE(dimMeter.Create(&dp, 8, 0));
    Place(dimMeter);
    dimMeter.SetValue(3);
    dimMeter.SetEnabled(false);

    CCustomStaticText program;
    Label(program, 330, 190, "PROG 001 INIT");

    CCustomAnalogLed status;
    const tagHfcCtrlLedParam ap{450, 186, 0, 0, m_pLed.get(), m_pPanel.get(), 450, 186, 0, 4};
    ASSERT_TRUE(status.Create(&ap, 9, 0));
    Place(status);
    status.SetIntValue(2, true);

    // The store button held down.
    Press(340, 158);
    // The controls are updated while the button is still down, and the window is flushed before
    // its image is read, so the pressed state is part of the picture.
    for (CHfcControl* c : m_apPlaced)
        c->Update(false, false);
    m_pWindow->FlushUpdateRect();
    PlatProcessPendingEvents();

    // Fetched once and read again after the clicks, so the test counts on this pointer staying
    // valid and showing the later composition too.
    const CHfcBmp* image = m_pWindow->GetImage();
    ASSERT_GE(image->GetWidth(), kPageWidth);
    // A few places the eye would check first.
    EXPECT_EQ(image->GetPixel(330 + 8, 40 + 8) & 0x00FFFFFFu, 0x0040FF60u);      // an LED on
    // The middle of the second LED, which sits at y 40 + 26 = 66. The mask drops the alpha byte,
    // so only the colour is compared.
    EXPECT_EQ(image->GetPixel(330 + 8, 66 + 8) & 0x00FFFFFFu, 0x001C3A22u);      // an LED off
    EXPECT_EQ(image->GetPixel(12, 38 + 2 * 13 + 3) & 0x00FFFFFFu, 0x003A6E8Fu);  // the selected line
    EXPECT_TRUE(store.IsPressed());
    const char* dir = std::getenv("TL2_RENDER_DIR");
    if (dir != nullptr) {
        EXPECT_TRUE(pixeltest::WritePng(*image, std::string(dir) + "/controls.png"));
        EXPECT_TRUE(pixeltest::WritePng(*pixeltest::Enlarged(*image, 3), std::string(dir) + "/controls-x3.png"));
    }
    // Ends the press begun before the first picture, so that the clicks below start with no button
    // held.
    Release(340, 158);

    // A musician's clicks, answered as a page answers them: another line, the
    // switch, the first tab. Only the changed cells and controls are redrawn.
    PageListener page;
    page.toggle = &toggle;
    page.tabs = &tabs;
    // From here the page listener answers these three controls. The list had none until now, and
    // its selection moves because the listener applies the requests.
    list.SetListener(&page);
    toggle.SetListener(&page);
    tabs.SetListener(&page);
    Press(60, 38 + 7 * 13 + 6);
    Release(60, 38 + 7 * 13 + 6);
    Press(340, 128);
    Release(340, 128);
    Press(50, 18);
    Release(50, 18);
    for (CHfcControl* c : m_apPlaced)
        c->Update(false, false);
    m_pWindow->FlushUpdateRect();
    PlatProcessPendingEvents();
    EXPECT_EQ(list.GetSelectedItemIndex(), 7);
    // The old line must show the LCD ground again, which proves that it was deselected and also
    // redrawn; the next check finds the selection colour five lines lower.
    EXPECT_EQ(image->GetPixel(12, 38 + 2 * 13 + 3) & 0x00FFFFFFu, kLcd & 0x00FFFFFFu);
    EXPECT_EQ(image->GetPixel(12, 38 + 7 * 13 + 3) & 0x00FFFFFFu, 0x003A6E8Fu);
    EXPECT_EQ(toggle.GetValue(), 0);
    EXPECT_EQ(tabs.GetIntValue(), 0);
    if (dir != nullptr) {
        EXPECT_TRUE(pixeltest::WritePng(*pixeltest::Enlarged(*image, 3), std::string(dir) + "/controls-after-x3.png"));
    }
}
