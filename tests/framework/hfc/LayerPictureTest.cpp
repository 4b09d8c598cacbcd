// Where a layer's picture lives: a layer alone over its rectangle, as wide
// as the window and opaque, draws straight into the window's image, and a
// layer redrawn whole when shown keeps no picture while hidden. The window
// must look and redraw exactly as when every layer composes from a store of
// its own: each scene runs in two windows, one where a transparent layer
// over everything keeps every picture in its own store, and both windows'
// images and what the platform shows of them are compared.
#include "tests/framework/hfc/WindowTestSupport.h"

#include <functional>

using namespace hfctest;

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 40;

// A picture no two pixels of which are alike, so that a pixel out of place
// shows; drawn again whole on Redraw.
class PatternLayer : public CHfcWindowLayer {
public:
    explicit PatternLayer(uint32_t seed) : m_uSeed(seed) {}
    bool OnCreate() override
    {
        Paint();
        return true;
    }
    void Paint()
    {
        CHfcBmp* bmp = GetBackBuffer()->GetBmp();
        for (int y = 0; y < bmp->GetHeight(); ++y)
            for (int x = 0; x < bmp->GetWidth(); ++x)
                bmp->SetPixel(x, y, 0xFF000000u | (m_uSeed + static_cast<uint32_t>(y * 257 + x * 3)) % 0xFFFFFFu);
    }
    // As a page's refresh: drawn whole and copied to the window.
    void Redraw()
    {
        Paint();
        CopyToWindow(false);
        GetParentWindow()->FlushUpdateRect();
    }
    uint32_t m_uSeed;
};

// One window of a scene: two bands that may keep their pictures in the
// image, a translucent overlay, and (in the reference window) a
// transparent layer over everything that keeps them all in stores of their
// own.
struct tagScene {
    TestWindow* pWindow = nullptr;
    PatternLayer top{0x102030};
    PatternLayer bottom{0x405060};
    TestLayer overlay{"overlay", Solid(128, 0, 0, 255)};
    TestLayer blocker{"blocker"};

    void Make(bool reference, bool redrawnWhenShown)
    {
        pWindow = new TestWindow;
        ASSERT_TRUE(pWindow->Create("Pictures", 10, 10, kWidth, kHeight, 1, nullptr, nullptr, nullptr));
        top.SetRedrawnWhenShown(redrawnWhenShown);
        ASSERT_TRUE(top.Create(0, 0, kWidth, 30, pWindow));
        ASSERT_TRUE(bottom.Create(0, 30, kWidth, 10, pWindow));
        ASSERT_TRUE(overlay.Create(10, 10, 20, 12, pWindow));
        if (reference) {
            ASSERT_TRUE(blocker.Create(0, 0, kWidth, kHeight, pWindow));
            blocker.Show(false);
        }
        pWindow->Show();
        top.Show(false);
        bottom.Show(false);
        top.Redraw();
        PlatRepaintWindowNow(pWindow->GetPlatWindow());
    }
    void Close()
    {
        for (CHfcWindowLayer* layer :
             {static_cast<CHfcWindowLayer*>(&top), static_cast<CHfcWindowLayer*>(&bottom),
              static_cast<CHfcWindowLayer*>(&overlay), static_cast<CHfcWindowLayer*>(&blocker)})
            if (layer->IsCreated())
                layer->Destroy();
        pWindow->Destroy();
    }
};

struct Step {
    const char* name;
    std::function<void(tagScene&)> run;
    // Where the top band's picture is then.
    bool topInImage;
    bool bottomInImage;
};

class LayerPicture : public WindowEnv {
protected:
    // The two windows look the same, in their images and on the screen.
    void ExpectSamePictures()
    {
        PlatRepaintWindowNow(m_sShared.pWindow->GetPlatWindow());
        PlatRepaintWindowNow(m_sReference.pWindow->GetPlatWindow());
        const CHfcBmp* shared = m_sShared.pWindow->GetImage();
        const CHfcBmp* reference = m_sReference.pWindow->GetImage();
        ASSERT_EQ(shared->GetWidth(), reference->GetWidth());
        ASSERT_EQ(shared->GetHeight(), reference->GetHeight());
        int different = 0, differentOnScreen = 0;
        for (int y = 0; y < shared->GetHeight(); ++y)
            for (int x = 0; x < shared->GetWidth(); ++x) {
                different += shared->GetPixel(x, y) != reference->GetPixel(x, y);
                differentOnScreen += PlatGetShownPixel(m_sShared.pWindow->GetPlatWindow(), x, y) !=
                                     PlatGetShownPixel(m_sReference.pWindow->GetPlatWindow(), x, y);
            }
        EXPECT_EQ(different, 0);
        EXPECT_EQ(differentOnScreen, 0);
    }

    // Each step in both windows: they look the same after it, and the
    // shared window's bands keep their pictures in its image as the step
    // says (the reference window's never do).
    template <size_t N>
    void RunSteps(const Step (&steps)[N])
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.run(m_sShared);
            step.run(m_sReference);
            ExpectSamePictures();
            EXPECT_EQ(m_sShared.top.GetPictureHolder() == m_sShared.pWindow, step.topInImage);
            EXPECT_EQ(m_sShared.bottom.GetPictureHolder() == m_sShared.pWindow, step.bottomInImage);
            EXPECT_EQ(m_sReference.top.GetPictureHolder(), nullptr);
            EXPECT_EQ(m_sReference.bottom.GetPictureHolder(), nullptr);
        }
        m_sShared.Close();
        m_sReference.Close();
    }

    tagScene m_sShared;
    tagScene m_sReference;
};

}  // namespace

TEST_F(LayerPicture, EveryChangeOfTheLayersLooksAsWithPicturesOfTheirOwn)
{
    m_sShared.Make(false, false);
    m_sReference.Make(true, false);
    const Step steps[] = {
        {"both bands shown and drawn", [](tagScene&) {}, true, true},
        {"a translucent layer shown over the top band", [](tagScene& s) { s.overlay.Show(true); }, false, true},
        {"the top band drawn under it",
         [](tagScene& s) {
             s.top.GetBackBuffer()->SetBrushColor(Solid(255, 0, 200, 0));
             s.top.GetBackBuffer()->FillRect(12, 12, 6, 6);
             s.top.CopyToWindow(12, 12, 6, 6, true);
         },
         false, true},
        // Back into the image only once drawn or shown whole again.
        {"the translucent layer hidden again", [](tagScene& s) { s.overlay.Hide(true); }, false, true},
        {"a hole of transparent pixels drawn and copied",
         [](tagScene& s) {
             s.top.GetBackBuffer()->ClearRect(5, 5, 4, 4);
             s.top.CopyToWindow(5, 5, 4, 4, true);
         },
         false, true},
        {"the hole's band drawn whole again", [](tagScene& s) { s.top.Redraw(); }, true, true},
        {"drawn and copied without a flush, then flushed",
         [](tagScene& s) {
             s.top.GetBackBuffer()->SetBrushColor(Solid(255, 0, 0, 200));
             s.top.GetBackBuffer()->FillRect(30, 2, 10, 3);
             s.top.CopyToWindow(30, 2, 10, 3, false);
             s.pWindow->FlushUpdateRect();
         },
         true, true},
        {"the top band hidden", [](tagScene& s) { s.top.Hide(true); }, false, true},
        {"the top band shown again", [](tagScene& s) { s.top.Show(true); }, true, true},
        {"the top band moved over the bottom one", [](tagScene& s) { s.top.Move(0, 4, true); }, false, false},
        {"moved back", [](tagScene& s) { s.top.Move(0, 0, true); }, true, false},
        {"the bottom band taken out of the window and put back",
         [](tagScene& s) {
             s.pWindow->RemoveLayer(&s.bottom, true);
             s.pWindow->AddLayer(&s.bottom, true);
         },
         true, true},
        {"the top band made smaller", [](tagScene& s) { s.top.Resize(kWidth, 20, true); }, false, true},
        {"and drawn whole", [](tagScene& s) { s.top.Redraw(); }, true, true},
        {"the bottom band put in its own place",
         [](tagScene& s) { s.pWindow->ReplaceLayer(&s.bottom, &s.bottom, true); }, true, true},
        {"the top band destroyed in the image, made again under the others and drawn whole",
         [](tagScene& s) {
             s.top.Destroy();
             s.pWindow->RemoveLayer(&s.top, false);
             s.top.Create(0, 0, kWidth, 20, s.pWindow);
             s.pWindow->OrderLayer(&s.top, 1, false);
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"the window made taller", [](tagScene& s) { PlatSimulateUserResize(s.pWindow->GetPlatWindow(), kWidth, 50); },
         true, true},
        {"the window made wider", [](tagScene& s) { PlatSimulateUserResize(s.pWindow->GetPlatWindow(), 60, 50); },
         false, false},
    };
    RunSteps(steps);
}

TEST_F(LayerPicture, ALayerRedrawnWhenShownLooksTheSameAndKeepsNoPictureWhileHidden)
{
    m_sShared.Make(false, true);
    m_sReference.Make(true, false);
    const Step steps[] = {
        {"shown and drawn", [](tagScene&) {}, true, true},
        {"hidden", [](tagScene& s) { s.top.Hide(true); }, false, true},
        {"drawn while hidden",
         [](tagScene& s) {
             s.top.GetBackBuffer()->SetBrushColor(Solid(255, 0, 200, 0));
             s.top.GetBackBuffer()->FillRect(0, 0, 20, 20);
             s.pWindow->DrawLayers(true);
         },
         false, true},
        {"shown and drawn whole again",
         [](tagScene& s) {
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"shown under a translucent layer and drawn whole",
         [](tagScene& s) {
             s.top.Hide(false);
             s.overlay.Show(false);
             s.top.Show(false);
             s.top.Redraw();
         },
         false, true},
        {"taken out of the window while shown and put back",
         [](tagScene& s) {
             s.overlay.Hide(false);
             s.pWindow->RemoveLayer(&s.top, false);
             s.pWindow->AddLayer(&s.top, true);
         },
         true, true},
        {"a hole of transparent pixels drawn and copied",
         [](tagScene& s) {
             s.top.GetBackBuffer()->ClearRect(5, 5, 4, 4);
             s.top.CopyToWindow(5, 5, 4, 4, true);
         },
         false, true},
        {"hidden from a store of its own, shown and drawn whole",
         [](tagScene& s) {
             s.top.Hide(true);
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"hidden, moved and made smaller, shown and drawn whole",
         [](tagScene& s) {
             s.top.Hide(false);
             s.top.Move(0, 2, false);
             s.top.Resize(kWidth, 26, false);
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"hidden while the window is made taller, shown and drawn whole",
         [](tagScene& s) {
             s.top.Hide(false);
             PlatSimulateUserResize(s.pWindow->GetPlatWindow(), kWidth, 50);
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"destroyed while shown, made again hidden, shown and drawn whole",
         [](tagScene& s) {
             s.top.Destroy();
             s.pWindow->RemoveLayer(&s.top, false);
             s.top.Create(0, 0, kWidth, 30, s.pWindow);
             s.pWindow->OrderLayer(&s.top, 1, false);
             s.top.Show(false);
             s.top.Redraw();
         },
         true, true},
        {"the window made wider while shown",
         [](tagScene& s) { PlatSimulateUserResize(s.pWindow->GetPlatWindow(), 60, 50); }, false, false},
        {"hidden and shown, not as wide as the window",
         [](tagScene& s) {
             s.top.Hide(false);
             s.top.Show(false);
             s.top.Redraw();
         },
         false, false},
    };
    RunSteps(steps);
}

TEST_F(LayerPicture, HiddenLayersRedrawnWhenShownDrawIntoOneScratchOfTheLargestSize)
{
    // A small one first, then a larger one: the scratch grows under the
    // first, which goes on drawing into it.
    auto* window = new TestWindow;
    ASSERT_TRUE(window->Create("Scratch", 10, 10, 200, 100, 1, nullptr, nullptr, nullptr));
    PatternLayer small(1);
    PatternLayer large(2);
    small.SetRedrawnWhenShown(true);
    large.SetRedrawnWhenShown(true);
    ASSERT_TRUE(small.Create(0, 0, 20, 10, window));
    ASSERT_TRUE(large.Create(0, 0, 200, 100, window));
    EXPECT_TRUE(small.GetBackBuffer()->GetBmp()->IsBorrowed());
    EXPECT_EQ(small.GetWidth(), 20);
    EXPECT_EQ(large.GetHeight(), 100);
    small.Paint();
    large.Paint();
    EXPECT_EQ(small.GetBackBuffer()->GetBmp()->Pixels(), large.GetBackBuffer()->GetBmp()->Pixels());
    // Shown alone over the window, the large one draws into its image.
    window->Show();
    large.Show(false);
    EXPECT_EQ(large.GetPictureHolder(), window);
    EXPECT_EQ(window->GetImage()->GetPixel(7, 3), 0xFFFFFFFFu);  // undrawn: the background
    large.Redraw();
    EXPECT_EQ(large.GetPictureHolder(), window);
    EXPECT_EQ(window->GetImage()->GetPixel(7, 3), large.GetBackBuffer()->GetBmp()->GetPixel(7, 3));
    small.Paint();
    // A resize while hidden keeps it in the scratch at its new size.
    EXPECT_TRUE(small.Resize(30, 12, false));
    EXPECT_EQ(small.GetWidth(), 30);
    EXPECT_TRUE(small.GetBackBuffer()->GetBmp()->IsBorrowed());
    // One that left the scratch is not followed when it grows again.
    {
        PatternLayer gone(3);
        gone.SetRedrawnWhenShown(true);
        ASSERT_TRUE(gone.Create(0, 0, 20, 10, window));
        gone.Paint();
    }
    PatternLayer larger(4);
    larger.SetRedrawnWhenShown(true);
    ASSERT_TRUE(larger.Create(0, 0, 400, 300, window));
    larger.Paint();
    small.Paint();
    EXPECT_EQ(small.GetBackBuffer()->GetBmp()->Pixels(), larger.GetBackBuffer()->GetBmp()->Pixels());
    // Shown where it may not keep its picture in the image: a store of its
    // own, drawn whole.
    small.Show(false);
    EXPECT_FALSE(small.GetBackBuffer()->GetBmp()->IsBorrowed());
    EXPECT_EQ(small.GetWidth(), 30);
    larger.Destroy();
    small.Destroy();
    large.Destroy();
    window->Destroy();
}

// A window not composed yet skips clearing its image, which is background
// still; a layer that drew into the image's rows and left them before that
// first composition must not stay behind there.
TEST_F(LayerPicture, ALayerThatLeftTheImageBeforeTheFirstCompositionLeavesNothing)
{
    for (const bool redrawnWhenShown : {false, true}) {
        SCOPED_TRACE(redrawnWhenShown ? "redrawn when shown" : "keeping its picture");
        auto* window = new TestWindow;
        ASSERT_TRUE(window->Create("First", 10, 10, kWidth, kHeight, 1, nullptr, nullptr, nullptr));
        PatternLayer band(0x708090);
        band.SetRedrawnWhenShown(redrawnWhenShown);
        ASSERT_TRUE(band.Create(0, 0, kWidth, 20, window));
        // Drawn into its picture, which may be the image's rows, and
        // hidden before anything was composed.
        band.Show(false);
        band.Paint();
        band.Hide(false);
        window->Show();
        PlatRepaintWindowNow(window->GetPlatWindow());
        int left = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                left += window->GetImage()->GetPixel(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(left, 0);
        band.Destroy();
        window->Destroy();
    }
}
