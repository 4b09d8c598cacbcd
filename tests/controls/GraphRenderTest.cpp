// The graphs as the pages show them, with typical sounds: an EQ boost and
// cut (editable and as the program page's small read-only pair, one
// dimmed), bright resonant and plain filter curves and combs, a slow pad
// envelope and a plucky one, and every LFO wave. Each scene checks that every
// graph drew inside its own rectangle and nothing outside it (the page's
// background there is untouched). With TL2_GRAPH_RENDER_DIR set, each
// composed window image is also written there as a PNG, enlarged three times
// (or TL2_GRAPH_RENDER_SCALE times), for a person to look at.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/GraphTestSupport.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "controls/CCustomEnvelopeCurve.h"
#include "controls/CCustomEqGraph.h"
#include "controls/CCustomLfoGraph.h"
#include "controls/CCustomTorvelFilter.h"

using namespace ctltest;

namespace {
constexpr uint32_t kPage = 0xFF34383Du;   // the page around the graphs
constexpr uint32_t kPanel = 0xFF15191Cu;  // the dark window each graph sits in

// The page's background: panels where the graphs go.
std::unique_ptr<CHfcBmp> MakePage(int width, int height, const std::vector<tagHfcRect>& panels)
{
    auto bmp = MakeSolid(width, height, kPage);
    for (const tagHfcRect& r : panels) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                bmp->SetPixel(x, y, kPanel);
    }
    return bmp;
}

// The window image, enlarged `scale` times, as a PNG file.
bool WritePng(const CHfcBmp& image, int scale, const std::string& path)
{
    const int w = image.GetWidth() * scale, h = image.GetHeight() * scale;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                image.GetPixel(x / scale, y / scale) | 0xFF000000u;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words, little-endian
    return png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), w * 4, nullptr) != 0;
}

// The shelf coefficients the edit pages send for a band (frequency, gain in
// dB), at 48 kHz: {b0, b1, b2, a1, a2}.
tagEqGraphMessage Shelf(int band, bool high, float f, float g)
{
    const double w = 2 * M_PI * f / 48000.0, t = (std::sin(w) - 1) / std::cos(w);
    double b0 = 1, b1 = 0, a1 = 0;
    if (g != 0) {
        const double a = std::pow(10.0, -std::fabs(g) / 20.0);
        const double d = high ? 1 + a + a * t - t : a + 1 + t - a * t;
        const double n = high ? a + a * t - 1 + t : 1 + t - a + a * t;
        if (g > 0) {
            b0 = d / (2 * a);
            b1 = n / (2 * a);
            a1 = t;
        } else {
            b0 = 2 * a / d;
            b1 = 2 * a * t / d;
            a1 = n / d;
        }
    }
    return tagEqGraphMessage{
        kEqGraphCoefficients, band, {static_cast<float>(b0), static_cast<float>(b1), 0, static_cast<float>(a1), 0}};
}

void SetEq(CCustomEqGraph& g, float lowF, float lowG, float highF, float highG)
{
    tagEqGraphMessage m[] = {
        {kEqGraphSampleRate, 0, {48000.0f}}, {kEqGraphFrequency, 0, {lowF}}, {kEqGraphGain, 0, {lowG}},
        {kEqGraphFrequency, 1, {highF}},     {kEqGraphGain, 1, {highG}},     Shelf(0, false, lowF, lowG),
        Shelf(1, true, highF, highG),
    };
    for (tagEqGraphMessage& msg : m)
        g.SetPtrValue(&msg, true);
}

class GraphRender : public ControlWindowTest {
protected:
    void TearDown() override
    {
        for (CHfcControl* c : m_apControls)
            c->Destroy();
        ControlWindowTest::TearDown();
    }

    // Puts the page background in the layer and keeps it for the graphs.
    CHfcBmp* Page(const std::vector<tagHfcRect>& panels)
    {
        m_pPage = MakePage(kWidth, kHeight, panels);
        m_mLayer.GetBackBuffer()->CopyBmp(0, 0, kWidth, kHeight, m_pPage.get(), 0, 0);
        return m_pPage.get();
    }
    void Add(CHfcControl& c)
    {
        m_mLayer.AddControl(&c, false);
        c.Show(true);
        m_apControls.push_back(&c);
    }
    // Draws every graph, checks that each drew only inside its rectangle,
    // and writes the picture when asked.
    void Render(const char* scene)
    {
        for (CHfcControl* c : m_apControls)
            c->Update(false, false);
        m_pWindow->FlushUpdateRect();
        int changedOutside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                bool inside = false;
                for (CHfcControl* c : m_apControls) {
                    const tagHfcRect& r = c->GetRect();
                    inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                }
                if (!inside && At(x, y) != m_pPage->GetPixel(x, y))
                    ++changedOutside;
            }
        }
        EXPECT_EQ(changedOutside, 0) << scene;
        for (CHfcControl* c : m_apControls) {
            const tagHfcRect& r = c->GetRect();
            int drawn = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    drawn += At(x, y) != m_pPage->GetPixel(x, y);
            EXPECT_GT(drawn, 20) << scene << " graph " << c->GetId();
        }
        const char* dir = std::getenv("TL2_GRAPH_RENDER_DIR");
        if (dir != nullptr) {
            // The whole page, not only what the graphs redrew.
            m_mLayer.CopyToWindow(true);
            const char* scale = std::getenv("TL2_GRAPH_RENDER_SCALE");
            const int times = std::max(1, scale != nullptr ? std::atoi(scale) : 3);
            EXPECT_TRUE(WritePng(*m_pWindow->GetImage(), times, std::string(dir) + "/" + scene + ".png"));
        }
    }

    std::unique_ptr<CHfcBmp> m_pPage;
    std::vector<CHfcControl*> m_apControls;
};

}  // namespace

TEST_F(GraphRender, EqBoostAndCut)
{
    CHfcBmp* page = Page({{20, 20, 201, 90}, {20, 104, 121, 150}, {130, 104, 231, 150}});
    CCustomEqGraph edit, small, dimmed;
    tagHfcCtrlEqGraphParam p = EqPageParam(page, 20, 20, 181, 70);
    ASSERT_TRUE(edit.Create(&p, 0, 7));
    p = EqPageParam(page, 20, 104, 101, 46);
    ASSERT_TRUE(small.Create(&p, 1, 7));
    p = EqPageParam(page, 130, 104, 101, 46);
    ASSERT_TRUE(dimmed.Create(&p, 2, 7));
    SetEq(edit, 125.0f, 9.0f, 6300.0f, -7.5f);
    tagEqGraphMessage select{kEqGraphSelect, 0, {0}};
    edit.SetPtrValue(&select, true);
    SetEq(small, 125.0f, 9.0f, 6300.0f, -7.5f);
    SetEq(dimmed, 40.0f, -12.0f, 12500.0f, 15.0f);
    small.SetControlReadOnly(true);
    dimmed.SetControlReadOnly(true);
    dimmed.SetDisabledAlpha(0.2f);
    dimmed.SetEnabled(false);
    Add(edit);
    Add(small);
    Add(dimmed);
    Render("eq_boost_cut");
}

TEST_F(GraphRender, FilterCurves)
{
    // Three columns of program-page graphs: filter A, filter A, filter B.
    std::vector<tagHfcRect> panels;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            panels.push_back({10 + 76 * col, 6 + 52 * row, 70 + 76 * col, 49 + 52 * row});
    CHfcBmp* page = Page(panels);
    struct Case {
        bool filterA;
        int type, cutoff, resonance;
        bool enabled;
    };
    const Case cases[] = {
        {true, 0, 100, 110, true},   // a bright low-pass with resonance
        {true, 64, 70, 60, true},    // high-pass
        {false, 3, 69, 110, true},   // a comb at 440 Hz with strong feedback
        {true, 96, 80, 90, true},    // band-pass
        {true, 127, 50, 60, true},   // flat
        {false, 3, 40, 80, true},    // a low comb
        {true, 0, 30, 0, true},      // a dark low-pass without resonance
        {false, 0, 127, 127, true},  // B wide open with full resonance
        {false, 2, 90, 100, false},  // B band-pass, dimmed (timbre 2 off)
    };
    std::vector<std::unique_ptr<CQDCtrlFilterGraph>> graphs;
    for (int i = 0; i < 9; ++i) {
        const Case& c = cases[i];
        std::unique_ptr<CQDCtrlFilterGraph> g;
        if (c.filterA)
            g = std::make_unique<CCustomTorvelFilterA>();
        else
            g = std::make_unique<CCustomTorvelFilterB>();
        const tagQDCtrlFilterGraphParam p = FilterPageParam(page, 10 + 76 * (i % 3), 6 + 52 * (i / 3), c.type);
        ASSERT_TRUE(g->Create(&p, i, c.filterA ? 8 : 9));
        g->SetReadOnly(true);
        g->SetDisabledAlpha(0.2f);
        if (!c.enabled)
            g->Disable(true);
        const tagFilterValue v{0, c.resonance + 127, 2 * c.cutoff};
        g->SetFilterValue(&v, true);
        Add(*g);
        graphs.push_back(std::move(g));
    }
    Render("filter_curves");
    for (auto& g : graphs)
        g->Destroy();
    m_apControls.clear();
}

TEST_F(GraphRender, PadAndPluckEnvelopes)
{
    CHfcBmp* page = Page({{20, 12, 219, 75}, {20, 88, 219, 151}});
    CCustomEnvelopeCurve pad, pluck;
    tagHfcCtrlEnvelopeCurveParam p = EnvelopePageParam(page, 20, 12);
    ASSERT_TRUE(pad.Create(&p, 0, 4));
    p = EnvelopePageParam(page, 20, 88);
    ASSERT_TRUE(pluck.Create(&p, 1, 4));
    SetEnvelopeFromAdsr(pad, 96, 80, 100, 110);
    SetEnvelopeFromAdsr(pluck, 0, 45, 0, 30);
    Add(pad);
    Add(pluck);
    Render("envelopes");
}

TEST_F(GraphRender, LfoWaves)
{
    struct Scene {
        const char* name;
        int wave[2];
        int shape[2];
        bool sync[2];
        int frequency[2];
    };
    const Scene scenes[] = {
        {"lfo_saw_square", {kLfoGraphSaw, kLfoGraphSquare}, {0, 0}, {true, true}, {0, 0}},
        {"lfo_triangle_sine", {kLfoGraphTriangle, kLfoGraphSine}, {0, 0}, {true, true}, {0, 0}},
        {"lfo_square_plus_sample_hold", {kLfoGraphSquarePlus, kLfoGraphSampleHold}, {0, 0}, {true, false}, {0, 90}},
        {"lfo_sample_hold_glide_fast_saw", {kLfoGraphSampleHold, kLfoGraphSaw}, {64, 0}, {false, false}, {90, 127}},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        CHfcBmp* page = Page({{50, 10, 187, 73}, {50, 86, 187, 149}});
        CCustomLfoGraph graphs[2];
        for (int i = 0; i < 2; ++i) {
            const tagHfcCtrlLfoGraphParam p = LfoPageParam(page, 50, 10 + 76 * i, s.sync[i]);
            ASSERT_TRUE(graphs[i].Create(&p, i, 5));
            graphs[i].SetWave(s.wave[i]);
            graphs[i].SetShape(s.shape[i]);
            graphs[i].SetInitPhase(0);
            graphs[i].SetFrequency(s.frequency[i]);
            graphs[i].Calc(true);
            Add(graphs[i]);
        }
        Render(s.name);
        for (CCustomLfoGraph& g : graphs)
            g.Destroy();
        m_apControls.clear();
    }
}
