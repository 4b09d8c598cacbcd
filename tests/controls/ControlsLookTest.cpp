// The stepped controls on one page as a musician sees them: knobs at the
// minimum, the middle and the maximum (one disabled), a slider, a number
// field, a name being typed with a selection and the caret, and value bars
// from the minimum and around the centre, drawn with strips and a font made
// here. Checks what the composed window shows; with TL2_LOOK_DIR set it also
// writes the composed image there as controls.png, to be looked at.
#include "tests/support/ControlTestSupport.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/CCustomEditText.h"
#include "controls/CCustomKnob.h"
#include "controls/CCustomSlider.h"
#include "controls/CCustomValueBar.h"
#include "framework/hfc/CHfcOffscreenContext.h"

using namespace ctltest;

namespace {
constexpr int kKnob = 36, kFrames = 64, kAdvance = 7, kGlyph = 12;
constexpr uint32_t kPage = 0xFF262B31u;

// A knob strip: a dark cap with a light pointer turning clockwise from
// 246 degrees to 294 degrees, and an arc of the value around it.
std::unique_ptr<CHfcBmp> MakeKnobStrip(uint32_t cap, uint32_t pointer)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(kKnob, kKnob * kFrames);
    CHfcOffscreenContext ctx(bmp.get());
    for (int f = 0; f < kFrames; ++f) {
        const float cx = kKnob / 2.0f, cy = f * kKnob + kKnob / 2.0f;
        ctx.SetBrushColor(0xFF15181Bu);
        ctx.FillCircle(cx, cy, 17);
        ctx.SetBrushColor(cap);
        ctx.FillCircle(cx, cy, 13);
        const float a = (246.0f - 312.0f * f / (kFrames - 1)) * 3.14159265f / 180.0f;
        ctx.SetPenWidth(2.5f);
        ctx.SetPenColor(pointer);
        ctx.MoveTo(cx + 4 * std::cos(a) - 0.5f, cy - 4 * std::sin(a) - 0.5f);
        ctx.LineTo(cx + 12 * std::cos(a) - 0.5f, cy - 12 * std::sin(a) - 0.5f);
        // The value arc: one dot per tenth of the turn that is reached.
        ctx.SetBrushColor(pointer);
        for (int d = 0; d <= 31 && d * 10 <= 312 * f / (kFrames - 1); ++d) {
            const float b = (246.0f - 10.0f * d) * 3.14159265f / 180.0f;
            ctx.FillCircle(cx + 15.5f * std::cos(b), cy - 15.5f * std::sin(b), 1.0f);
        }
    }
    return bmp;
}

// A 128-glyph font from the system's monospace font; glyph 1 is the caret.
std::unique_ptr<CHfcBmp> MakeFontStrip(uint32_t colour, uint32_t back)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(kAdvance, kGlyph * 128);
    CHfcOffscreenContext ctx(bmp.get());
    if (back != 0) {
        ctx.SetBrushColor(back);
        ctx.FillRect(0, kGlyph * 32, kAdvance, kGlyph * 96);
    }
    ctx.SetFont("DejaVu Sans Mono", 8.5f);
    ctx.SetBrushColor(colour);
    for (int c = 33; c < 127; ++c) {
        const char s[2] = {static_cast<char>(c), 0};
        ctx.DrawText(0.5f, static_cast<float>(c * kGlyph + 10), s, 1);
    }
    ctx.FillRect(0, kGlyph + 1, 1, kGlyph - 2);
    return bmp;
}

// Written three times as large, so that single pixels can be judged.
bool WritePng(const std::string& path, const CHfcBmp* image)
{
    constexpr int kScale = 3;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const int w = image->GetWidth(), h = image->GetHeight();
    png_set_IHDR(png, info, static_cast<png_uint_32>(w * kScale), static_cast<png_uint_32>(h * kScale), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w * kScale) * 3);
    for (int y = 0; y < h * kScale; ++y) {
        for (int x = 0; x < w * kScale; ++x) {
            const uint32_t p = image->GetPixel(x / kScale, y / kScale);
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

class ControlsLook : public ControlWindowTest {
protected:
    void TearDown() override
    {
        for (CHfcControl* c : m_apControls)
            c->Destroy();
        ControlWindowTest::TearDown();
    }
    template <typename T>
    T* Keep(std::unique_ptr<T> control)
    {
        T* raw = control.get();
        control->SetListener(&m_mListener);
        m_mLayer.AddControl(control.get(), false);
        control->Show(true);
        m_apControls.push_back(raw);
        m_apOwned.push_back(std::move(control));
        return raw;
    }
    std::vector<CHfcControl*> m_apControls;
    std::vector<std::unique_ptr<CHfcControl>> m_apOwned;
};
}  // namespace

TEST_F(ControlsLook, APageOfSteppedControlsShowsTheirValues)
{
    auto background = MakeSolid(kWidth, kHeight, kPage);
    m_mLayer.GetBackBuffer()->CopyBmp(0, 0, kWidth, kHeight, background.get(), 0, 0);
    m_mLayer.CopyToWindow(true);
    auto strip = MakeKnobStrip(0xFF3A4048u, 0xFFE8B040u);
    auto stripOff = MakeKnobStrip(0xFF30343Au, 0xFF70737Au);
    auto font = MakeFontStrip(0xFFE6E6E6u, 0);
    auto selected = MakeFontStrip(0xFF101010u, 0xFFE8B040u);
    auto thumb = MakeSolid(14, 8, 0xFFD8D8D8u);

    const int values[] = {0, 64, 127, 96};
    for (int i = 0; i < 4; ++i) {
        tagCustomKnobParam p{
            12 + i * 44, 16,      strip.get(), background.get(), kFrames, 0, 127, 1, i == 3 ? stripOff.get() : nullptr,
            nullptr,     nullptr, -1};
        auto knob = std::make_unique<CCustomKnob>();
        ASSERT_TRUE(knob->Create(&p, i, 0));
        CCustomKnob* k = Keep(std::move(knob));
        k->SetValue(values[i]);
        if (i == 3)
            k->SetEnabled(false);
    }
    tagCustomSliderParam sp{192, 12, 14, 70, thumb.get(), background.get(), 70, 0, 127, nullptr};
    auto slider = std::make_unique<CCustomSlider>();
    ASSERT_TRUE(slider->Create(&sp, 4, 0));
    Keep(std::move(slider))->SetValue(100);

    tagCustomEditTextParam ep{12, 70, font.get(), background.get(), 4, 0, 127, selected.get(), 1, nullptr};
    auto number = std::make_unique<CCustomEditText>();
    ASSERT_TRUE(number->Create(&ep, 5, 0));
    CCustomEditText* n = Keep(std::move(number));
    n->SetPtrValue(const_cast<char*>(" 64"), true);

    tagCustomEditTextParam np{12, 100, font.get(), background.get(), 12, 0, 0, selected.get(), 1, nullptr};
    auto name = std::make_unique<CCustomEditText>();
    ASSERT_TRUE(name->Create(&np, 6, 0));
    CCustomEditText* nm = Keep(std::move(name));
    nm->SetPtrValue(const_cast<char*>("Init Program"), true);
    ASSERT_TRUE(nm->EnterEdit(nullptr));
    nm->SetSelection(5, 12);
    nm->SetCursorPos(5);

    tagCustomValueBarParam vp{218, 12,  10,   70,    nullptr, background.get(), 218,        12,
                              0,   127, true, false, 0,       0xFF40C070u,      0xFF5A6068u};
    auto bar = std::make_unique<CCustomValueBar>();
    ASSERT_TRUE(bar->Create(&vp, 7, 0));
    Keep(std::move(bar))->SetValue(90);
    tagCustomValueBarParam cp{112, 102, 100,   10,   nullptr, background.get(), 112,        102,
                              -64, 63,  false, true, 0,       0xFFE8B040u,      0xFF5A6068u};
    auto centred = std::make_unique<CCustomValueBar>();
    ASSERT_TRUE(centred->Create(&cp, 8, 0));
    Keep(std::move(centred))->SetValue(-30);

    for (CHfcControl* c : m_apControls)
        c->Update(false, false);
    m_pWindow->FlushUpdateRect();
    const CHfcBmp* shown = m_pWindow->GetImage();

    // The maximum knob's pointer is at its lower right, the minimum's at its lower left.
    const auto bright = [&](int x, int y) { return ((shown->GetPixel(x, y) >> 16) & 0xFF) > 0xA0; };
    EXPECT_TRUE(bright(12 + 44 * 2 + 21, 16 + 26));
    EXPECT_FALSE(bright(12 + 44 * 2 + 14, 16 + 26));
    EXPECT_TRUE(bright(12 + 14, 16 + 26));
    EXPECT_FALSE(bright(12 + 21, 16 + 26));
    // The name's selection is drawn in the selected font's colour, from column 5.
    EXPECT_EQ(shown->GetPixel(12 + 5 * kAdvance + 1, 101), 0xFFE8B040u);
    EXPECT_NE(shown->GetPixel(12 + 4 * kAdvance + 1, 101), 0xFFE8B040u);

    if (const char* dir = std::getenv("TL2_LOOK_DIR")) {
        EXPECT_TRUE(WritePng(std::string(dir) + "/controls.png", shown));
    }
    nm->LeaveEdit();
}
