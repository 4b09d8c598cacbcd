// The bitmap adapters: their type codes, values forwarded only on a change,
// the back image taken from the control's place or the back offset, the
// disabled look (hidden, swapped image or half opacity) with presses taken
// and ignored, the background restored when hidden, the character display's
// text, and the bound list's cells.
#include "tests/support/PixelSupport.h"
#include "tests/support/PlacingWindowTest.h"

#include <cstring>
#include <functional>

#include "controls/CCustomAnalogLed.h"
#include "controls/CCustomBitmapList.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomDragReceiver.h"
#include "controls/CCustomLed.h"
#include "controls/CCustomList.h"
#include "controls/CCustomPageButton.h"
#include "controls/CCustomStaticText.h"
#include "controls/CCustomSwitch.h"

using namespace ctltest;
using pixeltest::Colour;

namespace {
// A page background whose every pixel tells where it is.
uint32_t BackColour(int x, int y)
{
    // Red carries x and green carries y, each modulo 256, over a constant blue of 0x40: the pixel
    // (12, 62) is 0xFF0C3E40. A back image copied from the wrong place therefore shows a different
    // colour.
    return 0xFF000040u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8);
}
std::unique_ptr<CHfcBmp> MakeBackground(int width, int height)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp->SetPixel(x, y, BackColour(x, y));
    return bmp;
}

// Its blue of 0x77 differs from the 0x40 of every BackColour pixel, so the disabled image cannot
// be mistaken for the background.
constexpr uint32_t kDim = 0xFF777777u;

// One adapter of each kind, placed in the layer at a place of its own, with
// a strip of 4 frames of 12 x 8 (two states of an up and a down image), a
// dim strip of one colour and the page background.
class AdapterTest : public PlacingWindowTest {
protected:
    // The window of the base fixture is set up first; the bitmaps are made before a test body can
    // build a control from them.
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pBack = MakeBackground(kWidth, kHeight);
        m_pStrip = MakeStrip(12, 8, 4);
        // 32 rows are the 4 frames of 8, so whichever frame a disabled control shows is this one
        // colour.
        m_pDim = MakeSolid(12, 32, kDim);
        m_pFont = MakeFont(6, 9);
        // Tall enough for 128 glyphs of 9 rows, one above the other, so any ASCII character finds
        // the dim colour.
        m_pDimFont = MakeSolid(6, 9 * 128, kDim);
    }
    bool MakeButton(CCustomButton& c, int x, int y, bool dim)
    {
        // The parameters take plain pointers to the fixture's bitmaps. Without `dim` the disabled
        // image is null, which selects the other disabled look: hidden, or half opacity for the
        // bitmap list.
        const tagCustomButtonParam p{x, y, m_pStrip.get(), m_pBack.get(), dim ? m_pDim.get() : nullptr};
        return c.Create(&p, 0, 1);
    }
    bool MakeLed(CCustomLed& c, int x, int y, bool dim)
    {
        // The 3 comes back from GetLedValue, and -2 and 5 from GetMinValue and GetMaxValue, as
        // AValueAlreadyShownCausesNoRedraw checks.
        const tagCustomLedParam p{x, y, 0, 0, m_pStrip.get(), m_pBack.get(), 0, 3, -2, 5, dim ? m_pDim.get() : nullptr};
        return c.Create(&p, 0, 2);
    }
    bool MakeSwitch(CCustomSwitch& c, int x, int y, bool dim)
    {
        const tagCustomSwitchParam p{x, y, m_pStrip.get(), m_pBack.get(), dim ? m_pDim.get() : nullptr};
        return c.Create(&p, 0, 1);
    }
    bool MakeStripList(CCustomBitmapList& c, int x, int y, bool dim)
    {
        const tagCustomBitmapListParam p{x, y, m_pStrip.get(), m_pBack.get(), 4, dim ? m_pDim.get() : nullptr};
        return c.Create(&p, 0, 0);
    }
    bool MakeText(CCustomStaticText& c, int x, int y, bool dim)
    {
        // The 4 is the length in characters: the control is 4 cells wide and cuts a longer text to
        // fit.
        const tagCustomStaticTextParam p{x, y, 4, m_pFont.get(), m_pBack.get(), dim ? m_pDimFont.get() : nullptr};
        return c.Create(&p, 0, 0);
    }
    // A click elsewhere, so that the next press is no double click.
    void Forget()
    {
        Press(235, 155);
        Release(235, 155);
    }

    // The fixture owns these and outlives the test body, so controls that are locals of a test are
    // gone before the bitmaps they point to.
    std::unique_ptr<CHfcBmp> m_pBack, m_pStrip, m_pDim, m_pFont, m_pDimFont;
};
}  // namespace

// The type code and the conversions are asked of controls that were never created, so they must
// not depend on Create or its parameters.
TEST_F(AdapterTest, EachAdapterNamesItsKind)
{
    CCustomBitmapList bitmapList;
    CCustomButton button;
    CCustomLed led;
    CCustomStaticText text;
    CCustomSwitch sw;
    CCustomList list;
    CCustomPageButton tabs;
    CCustomDragReceiver receiver;
    CCustomAnalogLed analogLed;
    struct Case {
        CCustomControl* control;
        int type;
    };
    const Case cases[] = {{&bitmapList, 1}, {&button, 2}, {&led, 6},       {&text, 10},     {&sw, 11},
                          {&list, 12},      {&tabs, 13},  {&receiver, 14}, {&analogLed, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.control->GetControlType(), c.type);
        // None converts values: the pages handle their reports themselves.
        EXPECT_EQ(c.control->ConvertToIntValue(9), 0);
        EXPECT_EQ(c.control->ConvertFromIntValue(9), 0);
    }
    // Null parameters must be refused with false. The five kinds tried here are the ones the
    // fixture has a Make helper for.
    EXPECT_FALSE(bitmapList.Create(nullptr, 0, 0));
    EXPECT_FALSE(button.Create(nullptr, 0, 0));
    EXPECT_FALSE(led.Create(nullptr, 0, 0));
    EXPECT_FALSE(text.Create(nullptr, 0, 0));
    EXPECT_FALSE(sw.Create(nullptr, 0, 0));
}

// Each control gets its own value back first and must stay clean, then a different value, which
// must mark it dirty and be readable again.
TEST_F(AdapterTest, AValueAlreadyShownCausesNoRedraw)
{
    CCustomBitmapList bitmapList;
    CCustomButton button;
    CCustomLed led;
    CCustomSwitch sw;
    ASSERT_TRUE(MakeStripList(bitmapList, 10, 10, false));
    ASSERT_TRUE(MakeButton(button, 30, 10, false));
    ASSERT_TRUE(MakeLed(led, 50, 10, false));
    ASSERT_TRUE(MakeSwitch(sw, 70, 10, false));
    struct Case {
        const char* name;
        // Both pointers name the same object through two of its bases: the dirty flag is read
        // through one, the value is set through the other.
        CHfcControl* widget;
        CCustomControl* custom;
        int next;
    };
    const Case cases[] = {{"bitmap list", &bitmapList, &bitmapList, 3},
                          {"button", &button, &button, 0},
                          {"LED", &led, &led, 1},
                          {"switch", &sw, &sw, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check for a clean control two lines on relies on Place leaving nothing to redraw.
        Place(*c.widget);
        c.custom->SetValue(c.custom->GetValue());
        EXPECT_FALSE(c.widget->IsDirty());
        // Where the control already holds `next`, setting it would be no change and the dirty
        // check would fail, so this half is skipped.
        if (c.next != c.custom->GetValue()) {
            c.custom->SetValue(c.next);
            EXPECT_TRUE(c.widget->IsDirty());
            EXPECT_EQ(c.custom->GetValue(), c.next);
        }
    }
    // The range of the bitmap list is not its frame count: its strip has 4 frames, yet its maximum
    // is 127.
    EXPECT_EQ(bitmapList.GetMaxValue(), 127);
    EXPECT_EQ(button.GetMinValue(), 0);
    EXPECT_EQ(led.GetMinValue(), -2);
    EXPECT_EQ(led.GetMaxValue(), 5);
    EXPECT_EQ(led.GetLedValue(), 3);
}

TEST_F(AdapterTest, TheBackImageComesFromTheOwnPlaceOrTheBackOffset)
{
    CCustomBitmapList bitmapList;
    CCustomButton button;
    CCustomStaticText text;
    CCustomLed led;
    CCustomSwitch sw;
    // The offset is set before the Make helpers call Create, since the cases below read the back
    // place the controls hold right after creation. The element type is spelled out because the
    // pointers in the braces have different types.
    for (CCustomControl* c : std::initializer_list<CCustomControl*>{&bitmapList, &button, &text, &led, &sw})
        c->SetBackOffset(false, 5, 6);
    ASSERT_TRUE(MakeStripList(bitmapList, 10, 20, false));
    ASSERT_TRUE(MakeButton(button, 30, 20, false));
    ASSERT_TRUE(MakeText(text, 50, 20, false));
    ASSERT_TRUE(MakeLed(led, 80, 20, false));
    ASSERT_TRUE(MakeSwitch(sw, 100, 20, false));
    struct Case {
        const char* name;
        int backX, backY, expectX, expectY;
    };
    // The cases copy the coordinates as numbers, so the table has to be built after every Create.
    const Case cases[] = {
        {"bitmap list", bitmapList.GetParam().iBackX, bitmapList.GetParam().iBackY, 5, 6},
        {"button", button.GetParam().iBackX, button.GetParam().iBackY, 5, 6},
        {"static text", text.GetParam().iBackX, text.GetParam().iBackY, 5, 6},
        // The LED and the switch always use their own place.
        {"LED", led.GetParam().iBackX, led.GetParam().iBackY, 80, 20},
        {"switch", sw.GetParam().iBackX, sw.GetParam().iBackY, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.backX, c.expectX);
        EXPECT_EQ(c.backY, c.expectY);
    }
    // With auto back offset, the own place.
    CCustomButton own;
    // This button never calls SetBackOffset, so it also shows that the automatic offset is the
    // default.
    ASSERT_TRUE(MakeButton(own, 30, 40, false));
    EXPECT_EQ(own.GetParam().iBackX, 30);
    EXPECT_EQ(own.GetParam().iBackY, 40);
}

// Each control goes through one round: painted enabled, disabled, pressed, enabled again. The
// pixel 2 to the right of and 2 below its corner tells at each stage which image is showing.
TEST_F(AdapterTest, DisabledAControlIsHiddenOrShowsItsDisabledImageAndIgnoresPresses)
{
    CCustomButton buttons[2];
    CCustomLed leds[2];
    CCustomSwitch switches[2];
    CCustomStaticText texts[2];
    struct Case {
        const char* name;
        CHfcControl* widget;
        CCustomControl* custom;
        bool dim;
        int x, y;
        uint32_t shown;
        // False for the static texts, which take no clicks even when enabled; the press checks are
        // left out for them.
        bool pressable;
    };
    const Case cases[] = {
        {"button", &buttons[0], &buttons[0], false, 12, 62, FrameColour(0), true},
        {"LED", &leds[0], &leds[0], false, 42, 62, FrameColour(0), true},
        {"switch", &switches[0], &switches[0], false, 72, 62, FrameColour(0), true},
        {"static text", &texts[0], &texts[0], false, 102, 62, GlyphColour(0), false},
        {"button with a disabled image", &buttons[1], &buttons[1], true, 12, 92, FrameColour(0), true},
        {"LED with a disabled image", &leds[1], &leds[1], true, 42, 92, FrameColour(0), true},
        {"switch with a disabled image", &switches[1], &switches[1], true, 72, 92, FrameColour(0), true},
        {"static text with a disabled font", &texts[1], &texts[1], true, 102, 92, GlyphColour(0), false},
    };
    // Row 0 at y 60 has no disabled images and row 1 at y 90 has them. The probe points follow
    // from that: the button at (10, 60) is read at (12, 62).
    for (int i = 0; i < 2; ++i) {
        const int y = 60 + 30 * i;
        ASSERT_TRUE(MakeButton(buttons[i], 10, y, i == 1));
        ASSERT_TRUE(MakeLed(leds[i], 40, y, i == 1));
        ASSERT_TRUE(MakeSwitch(switches[i], 70, y, i == 1));
        ASSERT_TRUE(MakeText(texts[i], 100, y, i == 1));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(*c.widget);
        EXPECT_EQ(At(c.x, c.y), c.shown);
        c.custom->SetEnabled(false);
        EXPECT_FALSE(c.custom->GetEnabled());
        // Only a control with a disabled image stays visible; without one, disabling hides it.
        EXPECT_EQ(c.widget->IsVisible(), c.dim);
        // SetEnabled changes the state, and this Update paints it, so the pixel may only be read
        // afterwards.
        c.widget->Update(false, false);
        // Hidden, the page background at that place again; else the dim image.
        const uint32_t disabled = c.dim ? kDim : BackColour(c.x, c.y);
        EXPECT_TRUE(Colour(At(c.x, c.y), disabled));
        if (c.pressable) {
            // The count is taken anew in each round, because the clicks of earlier rounds and of
            // Forget may have raised it.
            const int presses = m_mLayer.presses;
            Press(c.x, c.y);
            Release(c.x, c.y);
            EXPECT_TRUE(m_mListener.Take().empty());
            // Shown and disabled, the control takes the press; hidden, the page gets it.
            EXPECT_EQ(m_mLayer.presses, presses + (c.dim ? 0 : 1));
            // A disabled control that swallows a press must not keep the mouse, or later presses
            // would go to it instead of the control below the pointer.
            EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
            Forget();
        }
        c.custom->SetEnabled(true);
        EXPECT_TRUE(c.widget->IsVisible());
        c.widget->Update(false, false);
        EXPECT_EQ(At(c.x, c.y), c.shown);
    }
}

// Disabling in mid-press must close the edit at once, both where the control stays visible with
// its dim image (the LED) and where it disappears (the switch).
TEST_F(AdapterTest, DisablingAPressedLedOrSwitchEndsItsEdit)
{
    CCustomLed led;
    CCustomSwitch sw;
    ASSERT_TRUE(MakeLed(led, 40, 120, true));
    ASSERT_TRUE(MakeSwitch(sw, 70, 120, false));
    struct Case {
        const char* name;
        CHfcControl* widget;
        CCustomControl* custom;
        int x, y;
    };
    const Case cases[] = {{"LED with a disabled image", &led, &led, 42, 122},
                          {"switch hidden while disabled", &sw, &sw, 72, 122}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(*c.widget);
        Press(c.x, c.y);
        ASSERT_TRUE(c.widget->HasMouseCapture());
        // Drops what the press itself reported, so that the next Take holds only what disabling
        // causes.
        m_mListener.Take();
        c.custom->SetEnabled(false);
        // The value goes back to 0 before the end is reported, so a listener has the final value
        // when the edit closes.
        EXPECT_EQ(m_mListener.Take(), (Log{"value 0", "end"}));
        EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
        // The button comes up after the edit has already ended, and this must not report a second
        // end.
        Release(c.x, c.y);
        EXPECT_TRUE(m_mListener.Take().empty());
        Forget();
    }
}

TEST_F(AdapterTest, ABitmapListIsDimmedOrSwappedButNeverHidden)
{
    CCustomBitmapList plain, swapped;
    ASSERT_TRUE(MakeStripList(plain, 10, 130, false));
    ASSERT_TRUE(MakeStripList(swapped, 40, 130, true));
    Place(plain);
    Place(swapped);
    // A frame other than the first shows that the dimmed image still follows the value.
    plain.SetValue(2);
    plain.SetEnabled(false);
    swapped.SetEnabled(false);
    EXPECT_TRUE(plain.IsVisible());
    EXPECT_TRUE(swapped.IsVisible());
    plain.Update(false, false);
    swapped.Update(false, false);
    // Half of frame 2 over the background; the dim strip opaque.
    const uint32_t dimmed = At(12, 132);
    const uint32_t back = BackColour(12, 132);
    const uint32_t frame = FrameColour(2);
    // Blue, green and red are compared one by one, as the mean of background and frame. Blue of
    // the background is 64, so a frame blue of f should give (64 + f) / 2; the tolerance of 2
    // allows for rounding in the blend.
    for (int shift : {0, 8, 16}) {
        const int expected = static_cast<int>((((back >> shift) & 0xFF) + ((frame >> shift) & 0xFF)) / 2);
        EXPECT_NEAR(static_cast<int>((dimmed >> shift) & 0xFF), expected, 2) << shift;
    }
    // The swapped list was never given a value, which does not matter here: all frames of the dim
    // strip look alike. Being opaque, it must match exactly.
    EXPECT_EQ(At(42, 132), kDim);
    plain.SetEnabled(true);
    plain.Update(false, false);
    EXPECT_EQ(At(12, 132), FrameColour(2));
    // A press is only offered to the listener.
    m_mListener.logOffers = true;
    // The handler is called directly with a point relative to the control. Its result is the
    // listener's answer: false while the listener declines, true once it consumes the press.
    EXPECT_FALSE(plain.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 1, 2, 0));
    m_mListener.consumeDown = true;
    EXPECT_TRUE(plain.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 1, 2, 0));
    EXPECT_EQ(m_mListener.Take(), (Log{"down 1,2", "down 1,2"}));
    // Hidden (by its page), it restores the background.
    plain.Hide(true);
    plain.Update(false, false);
    EXPECT_TRUE(Colour(At(12, 132), BackColour(12, 132)));
}

TEST_F(AdapterTest, TheStaticTextTakesOnlyADifferentText)
{
    CCustomStaticText text;
    ASSERT_TRUE(MakeText(text, 20, 100, false));
    Place(text);
    EXPECT_EQ(text.GetWidth(), 4 * CCustomStaticText::kCharWidth);
    EXPECT_EQ(text.GetHeight(), CCustomStaticText::kCharHeight);
    struct Case {
        const char* set;
        bool changes;
        const char* shown;
    };
    // The order matters, as each text is compared with the one before it. "ABCDEF" is cut to
    // "ABCD"; "ABCDXY" is cut to the same four characters and so counts as no change. A null
    // pointer empties the text.
    const Case cases[] = {{"ABC", true, "ABC"},     {"ABC", false, "ABC"},     {"AB", true, "AB"},
                          {"ABCDEF", true, "ABCD"}, {"ABCDXY", false, "ABCD"}, {nullptr, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set != nullptr ? c.set : "(null)");
        text.SetPtrValue(const_cast<char*>(c.set), false);
        EXPECT_EQ(text.IsDirty(), c.changes);
        // Painting clears the dirty flag, so the next case starts clean and sees only its own
        // change.
        text.Update(false, false);
        char buffer[16];
        text.GetText(buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.shown);
    }
    text.SetPtrValue(const_cast<char*>("WXYZ"), true);
    char small[3];
    text.GetText(small, sizeof(small));
    // Three bytes hold two characters and the terminating zero, so GetText shortens the text
    // rather than leave it unterminated.
    EXPECT_STREQ(small, "WX");
    // A value is kept without a redraw: the text is what shows.
    text.Update(false, false);
    text.SetValue(12);
    EXPECT_EQ(text.GetValue(), 12);
    EXPECT_FALSE(text.IsDirty());
    // A click is not taken.
    const int presses = m_mLayer.presses;
    Press(22, 102);
    Release(22, 102);
    // The press passes through to the layer, which counts it.
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    // Moved, the back image comes from the new place.
    EXPECT_TRUE(text.Move(60, 110, true));
    // With the automatic offset the back place follows the move, here from (20, 100) to (60, 110).
    EXPECT_EQ(text.GetParam().iBackX, 60);
    EXPECT_EQ(text.GetParam().iBackY, 110);
    CCustomStaticText fixed;
    fixed.SetBackOffset(false, 3, 4);
    ASSERT_TRUE(MakeText(fixed, 20, 130, false));
    fixed.Move(90, 130, false);
    // A fixed offset stays at 3 although the control has moved to x 90.
    EXPECT_EQ(fixed.GetParam().iBackX, 3);
}

TEST_F(AdapterTest, TheBoundListPaintsCellsWithoutIconsOrGridLines)
{
    tagHfcCtrlListParam p = CHfcCtrlList::sm_mDefaultParam;
    p.iX = 10;
    p.iY = 10;
    p.iWidth = 44;
    p.iHeight = 60;
    p.pBmpFont = m_pFont.get();
    p.iColumns = 1;
    p.iRows = 2;
    p.iMarginX = 2;
    // Icons are asked for here and the item below gets one, so the empty pixel at the indent shows
    // that the list itself leaves them out.
    p.iShowIcon = 1;
    CCustomList list;
    ASSERT_TRUE(list.Create(&p, 1, 0));
    auto icon = MakeSolid(8, 8, 0xFFFF00FFu);
    CHfcCtrlListItem* item = list.AddItem();
    item->SetCaption("abc");
    item->SetIcon(icon.get());
    Place(list);
    list.SetListener(nullptr);  // the recording listener reads event pointers as texts
    // 3 characters of advance 6 in an inner width of 40 start 11 pixels
    // from the margin, whatever the icon; text y: 15 - 4.
    EXPECT_EQ(At(10 + 2 + 10, 21), 0u);
    // x 23 is the first column of the text and the pixel before it is empty, so the two checks
    // together fix the start to one pixel. y 21 is the list's 10 plus the text's 11.
    EXPECT_EQ(At(10 + 2 + 11, 21), GlyphColour('a'));
    EXPECT_EQ(At(10 + 2, 12), 0u);  // no icon at the indent
    // Hidden, the list clears its rectangle (it has no back image here).
    list.Hide(true);
    list.Update(false, false);
    EXPECT_EQ(At(10 + 2 + 11, 21), 0u);
}

TEST_F(AdapterTest, TheAnalogLedRestoresItsBackgroundAndTheReceiverDrawsNothing)
{
    CCustomAnalogLed led;
    // The back place (150, 20) is passed explicitly and equals the control's own place, so a
    // hidden LED must uncover the page pixel at the same point.
    const tagHfcCtrlLedParam lp{150, 20, 0, 0, m_pStrip.get(), m_pBack.get(), 150, 20, 0, 4};
    ASSERT_TRUE(led.Create(&lp, 0, 0));
    Place(led);
    // Value 3 shows the last of the strip's 4 frames, so the hidden state below cannot be confused
    // with the starting image.
    led.SetIntValue(3, true);
    led.Update(false, false);
    EXPECT_EQ(At(152, 22), FrameColour(3));
    led.Hide(true);
    led.Update(false, false);
    EXPECT_TRUE(Colour(At(152, 22), BackColour(152, 22)));

    CCustomDragReceiver receiver;
    const tagHfcCtrlDragReceiverParam rp{150, 60, 30, 30, 4, 0, 1};
    ASSERT_TRUE(receiver.Create(&rp, 0, 10));
    Place(receiver);
    receiver.Update(true, false);
    // The point lies 10 pixels inside the 30 x 30 receiver, and even after Update it is still the
    // empty layer.
    EXPECT_EQ(At(160, 70), 0u);
    // Enabling only stores the flag for these.
    receiver.SetEnabled(false);
    // Unlike the button or the switch without a disabled image, a disabled receiver stays visible;
    // only GetEnabled tells the difference.
    EXPECT_TRUE(receiver.IsVisible());
    EXPECT_FALSE(receiver.GetEnabled());
}
