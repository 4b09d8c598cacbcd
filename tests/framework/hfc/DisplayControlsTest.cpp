// The display-only controls: the bitmap strip (frame of the clamped value
// over its back image, single frames and zero counts) and the character
// text (its buffer of lines x columns, the first line set from a text, zero
// glyphs after it, bytes past 127 left blank, and the failures of Create).
#include "tests/support/ControlTestSupport.h"
#include "tests/support/PixelSupport.h"

#include <cstring>

#include "framework/hfc/CHfcCtrlBitmapList.h"
#include "framework/hfc/CHfcCtrlCharStaticText.h"

using namespace ctltest;
using pixeltest::Colour;

namespace {
class DisplayTest : public ControlWindowTest {
protected:
    template <class Control>
    void Place(Control& c)
    {
        m_mLayer.AddControl(&c, false);
        c.Show(true);
        c.Update(false, false);
    }
};
}  // namespace

TEST_F(DisplayTest, AStripShowsTheFrameOfItsClampedValue)
{
    auto strip = MakeStrip(8, 6, 12);
    tagHfcCtrlBitmapListParam p{10, 10, 0, 0, strip.get(), nullptr, 0, 0, 0, 12};
    CHfcCtrlBitmapList list;
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Place(list);
    EXPECT_EQ(list.GetHeight(), 6);
    struct Case {
        int set, frame;
    };
    const Case cases[] = {{20, 11}, {4, 4}, {-3, 0}, {11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        list.SetIntValue(c.set, true);
        EXPECT_EQ(list.GetIntValue(), c.frame);
        list.Update(true, false);
        EXPECT_EQ(At(13, 12), FrameColour(c.frame));
    }
    list.Update(false, false);
    list.SetIntValue(11, true);  // no change, no redraw
    EXPECT_FALSE(list.IsDirty());
    // A strip takes no presses.
    const int presses = m_mLayer.presses;
    Press(12, 12);
    Release(12, 12);
    EXPECT_EQ(m_mLayer.presses, presses + 1);
}

TEST_F(DisplayTest, AStripDrawsOverItsBackImageWithoutClearing)
{
    auto strip = MakeStrip(8, 6, 2);
    strip->SetPixel(0, 0, 0);  // a hole in frame 0
    auto back = MakeSolid(100, 100, 0xFF00FF00u);
    tagHfcCtrlBitmapListParam p{10, 10, 0, 0, strip.get(), back.get(), 4, 4, 0, 2};
    CHfcCtrlBitmapList list;
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Place(list);
    EXPECT_TRUE(Colour(At(10, 10), 0xFF00FF00u));
    EXPECT_EQ(At(11, 10), FrameColour(0));
    // Without a back image nothing is cleared: the hole keeps what was there.
    m_mLayer.GetBackBuffer()->SetBrushColor(0xFF123456u);
    m_mLayer.GetBackBuffer()->FillRect(0, 0, kWidth, kHeight);
    tagHfcCtrlBitmapListParam bare{40, 10, 0, 0, strip.get(), nullptr, 0, 0, 0, 2};
    CHfcCtrlBitmapList over;
    ASSERT_TRUE(over.Create(&bare, 0, 0));
    Place(over);
    EXPECT_TRUE(Colour(At(40, 10), 0xFF123456u));
    EXPECT_EQ(At(41, 10), FrameColour(0));
}

TEST_F(DisplayTest, SingleFramesZeroCountsAndMissingStripsDivideByNothing)
{
    auto strip = MakeStrip(8, 6, 3);
    struct Case {
        const char* name;
        CHfcBmp* strip;
        int frames, height, max;
    };
    const Case cases[] = {
        {"one frame", strip.get(), 1, 18, 0},
        {"zero frames", strip.get(), 0, 18, 0},
        {"negative frames", strip.get(), -4, 18, 0},
        {"no strip", nullptr, 5, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlBitmapListParam p{10, 10, 0, 0, c.strip, nullptr, 0, 0, 0, c.frames};
        CHfcCtrlBitmapList list;
        ASSERT_TRUE(list.Create(&p, 0, 0));
        EXPECT_EQ(list.GetHeight(), c.height);
        EXPECT_EQ(list.GetMaxIntValue(), c.max);
        Place(list);
        list.SetIntValue(3, true);
        list.Update(false, false);  // draws what there is, or nothing
    }
    CHfcCtrlBitmapList list;
    EXPECT_FALSE(list.Create(nullptr, 0, 0));
}

namespace {
// A character text of `lines` x `columns` with a 6 x 9 font at (20, 20).
struct TextFixture {
    explicit TextFixture(int lines, int columns) : font(MakeFont(6, 9))
    {
        param = tagHfcCtrlCharStaticTextParam{20, 20, 0, 0, font.get(), nullptr, 0, 0, 6, 9, lines, columns};
    }
    std::unique_ptr<CHfcBmp> font;
    tagHfcCtrlCharStaticTextParam param;
};
}  // namespace

TEST_F(DisplayTest, AnEightCharacterLineShowsAtMostEightCharacters)
{
    TextFixture f(1, 8);
    CHfcCtrlCharStaticText text;
    ASSERT_TRUE(text.Create(&f.param, 0, 0));
    EXPECT_EQ(text.GetWidth(), 48);
    EXPECT_EQ(text.GetHeight(), 9);
    Place(text);
    struct Case {
        const char* set;
        const char* shown;  // with '0' standing for a zero glyph
    };
    const Case cases[] = {
        {"ABCDEFGHI", "ABCDEFGH"},
        {"XYZ", "XYZ00000"},
        {"", "00000000"},
        {nullptr, "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set != nullptr ? c.set : "(null)");
        text.SetPtrValue(const_cast<char*>(c.set), true);
        EXPECT_TRUE(text.IsDirty());
        text.Update(false, false);
        for (int i = 0; i < 8; ++i) {
            const int code = c.shown[i] == '0' ? 0 : c.shown[i];
            EXPECT_EQ(At(20 + i * 6 + 2, 24), GlyphColour(code)) << i;
        }
    }
}

TEST_F(DisplayTest, LinesFollowEachOtherAndHighBytesDrawNothing)
{
    TextFixture f(2, 3);
    f.param.iAdvance = 0;     // from the font: 6
    f.param.iCharHeight = 0;  // from the font: 9
    CHfcCtrlCharStaticText text;
    ASSERT_TRUE(text.Create(&f.param, 0, 0));
    EXPECT_EQ(text.GetWidth(), 18);
    EXPECT_EQ(text.GetHeight(), 18);
    Place(text);
    // The whole buffer is zero after Create: six zero glyphs.
    EXPECT_EQ(At(21, 21), GlyphColour(0));
    EXPECT_EQ(At(33, 30), GlyphColour(0));
    const char setLine[] = {'a', static_cast<char>(0xC1), 'c', 0};
    text.SetPtrValue(const_cast<char*>(setLine), true);
    text.Update(false, false);
    EXPECT_EQ(At(21, 21), GlyphColour('a'));
    EXPECT_EQ(At(27, 21), 0u);  // byte 0xC1: nothing
    EXPECT_EQ(At(33, 21), GlyphColour('c'));
    EXPECT_EQ(At(21, 30), GlyphColour(0));  // the second line is untouched
    EXPECT_EQ(std::memcmp(text.GetTextBuffer(),
                          "a\xC1"
                          "c\0\0\0",
                          6),
              0);
}

TEST_F(DisplayTest, CreateFailsWithoutARecordFontLinesOrColumns)
{
    struct Case {
        const char* name;
        bool record, font;
        int lines, columns;
    };
    const Case cases[] = {
        {"no record", false, true, 1, 8}, {"no font", true, false, 1, 8},   {"no columns", true, true, 1, 0},
        {"no lines", true, true, 0, 8},   {"negative", true, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f(c.lines, c.columns);
        if (!c.font)
            f.param.pBmpChar = nullptr;
        CHfcCtrlCharStaticText text;
        EXPECT_FALSE(text.Create(c.record ? &f.param : nullptr, 0, 0));
        EXPECT_FALSE(text.IsCreated());
        EXPECT_EQ(text.GetTextBuffer(), nullptr);
        text.SetPtrValue(const_cast<char*>("x"), true);  // no buffer: nothing
    }
    // A created text that fails a second Create keeps no buffer either.
    TextFixture f(1, 4);
    CHfcCtrlCharStaticText text;
    ASSERT_TRUE(text.Create(&f.param, 0, 0));
    f.param.iColumns = 0;
    EXPECT_FALSE(text.Create(&f.param, 0, 0));
    EXPECT_EQ(text.GetTextBuffer(), nullptr);
    text.Destroy();
    EXPECT_EQ(text.GetParam().iAdvance, 1);  // the default record again
}
