// Layer order, composition into the window image, update rectangles, resize
// and move repaint areas, destruction, and the layer's control routing.
#include "tests/framework/hfc/WindowTestSupport.h"

#include <functional>

using namespace hfctest;

namespace {
// The fixture gives an empty 40 by 30 window that is not shown. Composition works without showing
// it; only tests that look at what the platform has painted call Show. Each test makes its own
// layers.
class LayerComposition : public WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        m_pWindow = new TestWindow;
        ASSERT_TRUE(m_pWindow->Create("Layers", 10, 10, 40, 30, 1, nullptr, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_pWindow->Destroy();
        WindowEnv::TearDown();
    }
    // Reads the window's composed image, not a layer's buffer and not the platform's picture. A
    // change made with a deferred update is visible here only after FlushUpdateRect.
    uint32_t At(int x, int y) { return m_pWindow->GetImage()->GetPixel(x, y); }
    TestWindow* m_pWindow = nullptr;
};

// The arguments are alpha, red, green and blue. Both colours are opaque, so the upper layer's
// pixel replaces the lower one exactly and can be compared without a tolerance.
const uint32_t kRed = Solid(255, 255, 0, 0);
const uint32_t kBlue = Solid(255, 0, 0, 255);
}  // namespace

// Index 0 is the lowest layer, and a new layer goes on top of those already in the window. "top"
// covers x 10 to 19 and y 5 to 14, so 19,14 is its last pixel and 20,15 already belongs to
// "bottom".
TEST_F(LayerComposition, UpperLayersCoverLowerOnesAndHiddenOnesShowWhatIsBelow)
{
    TestLayer bottom("bottom", kRed);
    TestLayer top("top", kBlue);
    ASSERT_TRUE(bottom.Create(0, 0, 40, 30, m_pWindow));
    ASSERT_TRUE(top.Create(10, 5, 10, 10, m_pWindow));
    EXPECT_EQ(bottom.GetIndex(), 0);
    EXPECT_EQ(top.GetIndex(), 1);
    EXPECT_FALSE(bottom.IsVisible());  // layers start hidden
    bottom.Show(true);
    top.Show(true);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(10, 5), kBlue);
    EXPECT_EQ(At(19, 14), kBlue);
    EXPECT_EQ(At(20, 15), kRed);  // right and bottom are exclusive

    top.Hide(true);
    EXPECT_EQ(At(10, 5), kRed);
    top.Show(true);
    // The second argument is not an index: 1 sends the layer to the bottom, where it gets index 0,
    // and 0 brings it to the front again.
    ASSERT_TRUE(m_pWindow->OrderLayer(&top, 1, true));
    EXPECT_EQ(At(10, 5), kRed);  // now under the full-size layer
    EXPECT_EQ(top.GetIndex(), 0);
    ASSERT_TRUE(m_pWindow->OrderLayer(&top, 0, true));
    EXPECT_EQ(At(10, 5), kBlue);

    // The platform shows the composed image.
    m_pWindow->Show();
    // Paints right away, so the pixels read next do not depend on when the event loop would get to
    // it.
    PlatRepaintWindowNow(m_pWindow->GetPlatWindow());
    EXPECT_EQ(PlatGetShownPixel(m_pWindow->GetPlatWindow(), 10, 5), kBlue);
    EXPECT_EQ(PlatGetShownPixel(m_pWindow->GetPlatWindow(), 0, 0), kRed);

    // Only the first removal finds the layer; the second returns false. Removal also clears the
    // layer's link to its window.
    EXPECT_TRUE(m_pWindow->RemoveLayer(&top, true));
    EXPECT_FALSE(m_pWindow->RemoveLayer(&top, true));
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(top.GetParentWindow(), nullptr);
    EXPECT_FALSE(m_pWindow->AddLayer(&bottom, false));  // already there
    EXPECT_FALSE(m_pWindow->AddLayer(nullptr, false));
    EXPECT_EQ(m_pWindow->GetLayerByIndex(5), nullptr);
}

TEST_F(LayerComposition, TranslucentLayersBlendOverTheOnesBelow)
{
    TestLayer bottom("bottom", kRed);
    TestLayer glass("glass", Solid(128, 0, 0, 255));
    bottom.Create(0, 0, 40, 30, m_pWindow);
    glass.Create(0, 0, 40, 30, m_pWindow);
    bottom.Show(false);
    glass.Show(false);
    // Both layers were shown with deferred updates, so nothing is composed until this call.
    m_pWindow->FlushUpdateRect();
    const uint32_t p = At(3, 3);
    EXPECT_EQ(p >> 24, 255u);
    // With an alpha of 128, blue contributes 128 and red keeps 255 * 127 / 255 = 127, on an opaque
    // result. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 127, 1);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 1);
}

// Checks that each repaint starts from the layers and not from the pixels already in the window
// image. Blending onto the old result would roughly halve the remaining background at every pass,
// and after five passes the pixel would be almost pure blue.
TEST_F(LayerComposition, RepaintingAnAreaComposesItAfreshFromTheLayers)
{
    // Only a translucent layer, over the window's own background: painting
    // the same area again and again must not blend it over itself.
    TestLayer glass("glass", Solid(128, 0, 0, 255));
    glass.Create(0, 0, 20, 30, m_pWindow);
    glass.Show(false);
    m_pWindow->FlushUpdateRect();
    const uint32_t once = At(3, 3);
    for (int i = 0; i < 5; ++i)
        glass.CopyToWindow(0, 0, 20, 30, true);
    EXPECT_EQ(At(3, 3), once) << "union mode";
    // Method 1 keeps a list of areas where method 0 joins them into one. The copies are deferred
    // this time and flushed one by one, so each pass really composes again.
    m_pWindow->SetUpdateMethod(1);
    for (int i = 0; i < 5; ++i) {
        glass.CopyToWindow(0, 0, 20, 30, false);
        m_pWindow->FlushUpdateRect();
    }
    EXPECT_EQ(At(3, 3), once) << "list mode";
    m_pWindow->SetUpdateMethod(0);

    // A layer made smaller leaves nothing of its larger buffer on screen:
    // the old extent shows what lies below, here the window's background.
    const uint32_t background = At(30, 3);
    TestLayer red("red", kRed);
    red.Create(20, 0, 20, 30, m_pWindow);
    red.Show(true);
    ASSERT_EQ(At(30, 3), kRed);
    // After the resize the layer covers only x 20 to 24 and y 0 to 4. The point 30,3 lies in the
    // area it gave up, which has to be repainted although the layer no longer reaches it.
    ASSERT_TRUE(red.Resize(5, 5, true));
    EXPECT_EQ(At(30, 3), background);
    red.Destroy();
    glass.Destroy();
}

// The layer stands at 5,7, so its local area 2,3 with size 4 by 5 becomes 7,10 to 11,15 in the
// window. The last argument decides between updating at once and only marking the area.
TEST_F(LayerComposition, CopiesReachTheWindowInWindowCoordinates)
{
    TestLayer layer("layer", kRed);
    layer.Create(5, 7, 20, 10, m_pWindow);
    layer.Show(false);
    m_pWindow->FlushUpdateRect();
    // The list of updates also holds those from showing the layer; it is emptied so that the
    // counts below start at zero.
    m_pWindow->m_asUpdates.clear();
    layer.CopyToWindow(2, 3, 4, 5, false);
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{7, 10, 11, 15}));
    EXPECT_TRUE(m_pWindow->m_asUpdates.empty());
    tagHfcRect r{0, 0, 1, 1};
    // An immediate copy updates its own rectangle alone. The area marked before it stays pending
    // and comes out unchanged with the later flush.
    layer.CopyToWindow(&r, true);
    ASSERT_EQ(m_pWindow->m_asUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(m_pWindow->m_asUpdates[0], tagHfcRect{5, 7, 6, 8}));
    m_pWindow->m_asUpdates.clear();
    m_pWindow->FlushUpdateRect();
    ASSERT_EQ(m_pWindow->m_asUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(m_pWindow->m_asUpdates[0], tagHfcRect{7, 10, 11, 15}));

    // A layer without a window copies nothing.
    TestLayer loose("loose");
    loose.Create(0, 0, 4, 4, nullptr);
    loose.CopyToWindow(true);
    EXPECT_EQ(loose.GetIndex(), -1);
}

// The layer shrinks from 20 by 10 to 8 by 6, but the update must span the larger of both sizes,
// 4,4 to 24,14, or the strip it gave up would keep its old pixels.
TEST_F(LayerComposition, ResizeRepaintsTheLargerExtentAndMoveTheUnion)
{
    TestLayer layer("layer", kRed);
    layer.Create(4, 4, 20, 10, m_pWindow);
    layer.Show(false);
    m_pWindow->FlushUpdateRect();
    m_pWindow->m_asUpdates.clear();
    ASSERT_TRUE(layer.Resize(8, 6, true));
    ASSERT_EQ(m_pWindow->m_asUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(m_pWindow->m_asUpdates[0], tagHfcRect{4, 4, 24, 14}));
    EXPECT_TRUE(SameRect(layer.GetRect(), tagHfcRect{4, 4, 12, 10}));
    EXPECT_EQ(layer.GetWidth(), 8);
    EXPECT_FALSE(layer.Resize(0, 6, true));  // a failed resize changes nothing
    EXPECT_TRUE(SameRect(layer.GetRect(), tagHfcRect{4, 4, 12, 10}));

    // The old place is 4,4 to 12,10 and the new one 20,0 to 28,6; the area enclosing both is 4,0
    // to 28,10. The move is deferred, so it can be read as the pending rectangle.
    layer.Move(20, 0, false);
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{4, 0, 28, 10}));
}

// While it lives no pixels can be had: memory has run out.
class CNoPixelMemory {
public:
    // Setting an allocator returns the one it replaces. It is kept here and put back by the
    // destructor, so memory is available again however the scope is left.
    CNoPixelMemory() : m_pOld(HfcSetPixelAllocator([](size_t, size_t) -> void* { return nullptr; })) {}
    ~CNoPixelMemory() { HfcSetPixelAllocator(m_pOld); }
    // A copy would put the old allocator back a second time, possibly while another object still
    // relies on the failing one.
    CNoPixelMemory(const CNoPixelMemory&) = delete;
    CNoPixelMemory& operator=(const CNoPixelMemory&) = delete;

private:
    HfcPixelAllocator m_pOld;
};

// Each case makes a layer, prepares it with memory available, notes its geometry and a pixel, and
// runs one operation while every pixel allocation fails. Afterwards the geometry must be the same,
// and an ordinary resize must work again.
TEST_F(LayerComposition, ABufferThatCannotBeMadeLeavesTheRectangleAndTheBufferAsTheyWere)
{
    // Larger than any layer of these tests: the scratch of hidden layers
    // would have to grow for it.
    constexpr int kLargeWidth = 1200, kLargeHeight = 1000;
    // The result field is what the operation must return, not whether memory was found: showing
    // and hiding succeed without it, the resizes fail. keepsPicture is false where the pixels need
    // not survive, because a layer redrawn when shown paints itself again.
    struct Case {
        const char* what;
        bool redrawnWhenShown;
        tagHfcRect place;
        std::function<void(TestLayer&)> prepare;
        std::function<bool(TestLayer&)> act;  // runs out of memory
        bool result;
        bool keepsPicture;
    };
    const Case cases[] = {
        {"a resize of a picture of its own",
         false,
         {4, 4, 24, 14},
         [](TestLayer& l) { l.Show(false); },
         [](TestLayer& l) { return l.Resize(30, 20, true); },
         false,
         true},
        {"a resize of a picture in the window's image",
         false,
         {0, 0, 40, 30},
         [this](TestLayer& l) {
             // The layer is opaque and fills the window. Showing, composing and painting bring it
             // to the state where the window's image holds its picture, which the assertion at the
             // end confirms before the resize is tried.
             m_pWindow->Show();
             l.Show(false);
             l.CopyToWindow(false);
             m_pWindow->FlushUpdateRect();
             PlatRepaintWindowNow(m_pWindow->GetPlatWindow());
             // A failing ASSERT leaves only this lambda; the test body would still go on to the
             // operation.
             ASSERT_EQ(l.GetPictureHolder(), m_pWindow);
         },
         [](TestLayer& l) { return l.Resize(40, 20, true); },
         false,
         true},
        {"a resize of a hidden layer redrawn when shown, past the scratch",
         true,
         {4, 4, 24, 14},
         [](TestLayer&) {},
         [](TestLayer& l) { return l.Resize(kLargeWidth, kLargeHeight, false); },
         false,
         false},
        {"a hidden layer redrawn when shown, shown",
         true,
         {4, 4, 24, 14},
         [](TestLayer&) {},
         [](TestLayer& l) { return l.Show(false); },
         true,
         false},
        {"a layer redrawn when shown, past the scratch, hidden",
         true,
         {4, 4, 24, 14},
         [](TestLayer& l) {
             // The layer is shown before it grows, so the large buffer is its own and not the
             // scratch shared by hidden layers.
             l.Show(false);
             ASSERT_TRUE(l.Resize(kLargeWidth, kLargeHeight, false));
             // Blue differs from the red the layer was made with. Finding blue after the failed
             // move to the scratch shows that the picture was kept and not drawn anew.
             l.GetBackBuffer()->SetBrushColor(kBlue);
             l.GetBackBuffer()->FillRect(0, 0, l.GetWidth(), l.GetHeight());
         },
         [](TestLayer& l) { return l.Hide(false); },
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLayer layer("layer", kRed);
        // Set before Create, so the layer is in this mode from the moment its buffer is first
        // needed.
        layer.SetRedrawnWhenShown(c.redrawnWhenShown);
        ASSERT_TRUE(layer.Create(c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top,
                                 m_pWindow));
        c.prepare(layer);
        // Taken after the preparation, since one case resizes the layer there and the rectangle in
        // the table no longer applies.
        const tagHfcRect rect = layer.GetRect();
        const int width = layer.GetWidth(), height = layer.GetHeight();
        const uint32_t pixel = layer.GetBackBuffer()->GetBmp()->GetPixel(1, 1);
        bool result = false;
        {
            // Lives for the operation alone. The checks and the resize that follow run with the
            // real allocator again.
            CNoPixelMemory none;
            result = c.act(layer);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(SameRect(layer.GetRect(), rect));
        EXPECT_EQ(layer.GetWidth(), width);
        EXPECT_EQ(layer.GetHeight(), height);
        if (c.keepsPicture) {
            EXPECT_EQ(layer.GetBackBuffer()->GetBmp()->GetPixel(1, 1), pixel);
        }
        // With memory again, as it would have been.
        EXPECT_TRUE(layer.Resize(16, 8, false));
        EXPECT_EQ(layer.GetWidth(), 16);
        EXPECT_TRUE(SameRect(layer.GetRect(), tagHfcRect{rect.left, rect.top, rect.left + 16, rect.top + 8}));
        layer.Destroy();
    }

    // A layer not made yet stays so; a back buffer's own resize keeps it.
    TestLayer layer("layer", kRed);
    // Made while memory is available, because the block below tests only its resize, not its
    // construction.
    CHfcOffscreenContext buffer(10, 8);
    {
        CNoPixelMemory none;
        EXPECT_FALSE(layer.Create(4, 4, 20, 10, m_pWindow));
        EXPECT_FALSE(buffer.Resize(20, 16));
    }
    // A failed Create must leave no trace: no buffer, an empty rectangle and no entry in the
    // window's list. The same object can then be created normally.
    EXPECT_FALSE(layer.IsCreated());
    EXPECT_EQ(layer.GetBackBuffer(), nullptr);
    EXPECT_TRUE(SameRect(layer.GetRect(), tagHfcRect{0, 0, 0, 0}));
    EXPECT_EQ(m_pWindow->GetLayerIndex(&layer), -1);
    EXPECT_EQ(buffer.GetWidth(), 10);
    EXPECT_EQ(buffer.GetHeight(), 8);
    EXPECT_TRUE(layer.Create(4, 4, 20, 10, m_pWindow));
    EXPECT_EQ(layer.GetWidth(), 20);
}

// A refusal must come before anything is taken apart, so the layer keeps both its buffer and its
// control. Once allowed, Destroy also detaches the controls, which are owned by the test and stay
// alive.
TEST_F(LayerComposition, DestroyCanBeRefusedAndOtherwiseClearsTheLayer)
{
    TestLayer layer("layer", kRed);
    layer.Create(0, 0, 10, 10, m_pWindow);
    TestControl c("c", 0, 0, 5, 5);
    layer.AddControl(&c, false);
    layer.m_bAllowDestroy = false;
    EXPECT_FALSE(layer.Destroy());
    EXPECT_TRUE(layer.IsCreated());
    EXPECT_EQ(layer.GetControls().size(), 1u);
    layer.m_bAllowDestroy = true;
    EXPECT_TRUE(layer.Destroy());
    EXPECT_FALSE(layer.IsCreated());
    EXPECT_TRUE(layer.GetControls().empty());
    EXPECT_EQ(c.GetParent(), nullptr);
    EXPECT_EQ(layer.GetWidth(), 0);
    // It stays in the window's list until its owner removes it.
    EXPECT_EQ(m_pWindow->GetLayerIndex(&layer), 0);
    EXPECT_FALSE(layer.Show(true));
    m_pWindow->RemoveLayer(&layer, false);
}

// Presses and position searches run in opposite directions. A press is offered from the first
// control added to the last, FindControlByPosition starts from the last. The hidden and disabled
// controls cover the whole layer and were added first, yet no press reaches them.
TEST_F(LayerComposition, PressesGoToTheFirstControlThatTakesThem)
{
    Log().clear();
    TestLayer layer("layer");
    layer.Create(0, 0, 40, 30, m_pWindow);
    TestControl first("first", 0, 0, 20, 20, false);
    TestControl second("second", 10, 10, 20, 20, true);
    TestControl hidden("hidden", 0, 0, 40, 30, true);
    TestControl disabled("disabled", 0, 0, 40, 30, true);
    hidden.Hide(false);
    disabled.Disable(false);
    layer.AddControl(&hidden, false);
    layer.AddControl(&disabled, false);
    layer.AddControl(&first, false);
    layer.AddControl(&second, false);
    // The point 15,12 is inside both visible controls. "first" refuses, so "second", which starts
    // at 10,10, is offered the press as 5,2 and takes it.
    EXPECT_TRUE(layer.PreMouseLButtonDown(nullptr, 15, 12, 0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"first.down 15,12", "second.down 5,2"}));
    Log().clear();
    first.m_bTake = true;
    EXPECT_TRUE(layer.PreMouseLButtonDown(nullptr, 15, 12, 0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"first.down 15,12"}));
    Log().clear();
    // Nothing under the point: the layer's own handler.
    EXPECT_FALSE(layer.PreMouseLButtonDown(nullptr, 35, 2, 0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"layer.down 35,2"}));
    // The search runs from the last control added.
    EXPECT_EQ(layer.FindControlByPosition(15, 15, true), &second);
    EXPECT_EQ(layer.FindControlByPosition(5, 5, true), &first);
    // With true as the last argument the search skips hidden controls but not disabled ones,
    // unlike the press routing. With false the hidden control is found as well.
    EXPECT_EQ(layer.FindControlByPosition(35, 25, true), &disabled);
    layer.RemoveControl(&disabled, false);
    EXPECT_EQ(layer.FindControlByPosition(35, 25, true), nullptr);
    EXPECT_EQ(layer.FindControlByPosition(35, 25, false), &hidden);
    EXPECT_FALSE(layer.RemoveControl(&disabled, false));
    EXPECT_FALSE(layer.AddControl(nullptr, false));
    layer.Destroy();
}

// The control covers the whole layer and would take the press. That only "layer.down" is logged
// shows that the holder of the capture is served before any search for controls.
TEST_F(LayerComposition, WhileTheLayerHoldsTheCaptureItsControlsAreBypassed)
{
    Log().clear();
    TestLayer layer("layer");
    layer.Create(0, 0, 40, 30, m_pWindow);
    TestControl c("c", 0, 0, 40, 30, true);
    layer.AddControl(&c, false);
    CHfcMouse::sm_pInstance->SetCapture(&layer, m_pWindow);
    layer.PreMouseLButtonDown(CHfcMouse::sm_pInstance, 5, 5, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"layer.down 5,5"}));
    layer.Destroy();  // releases the capture it holds
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

// The positions passed in are screen coordinates, so the window's corner is added to each. "a"
// covers x 0 to 9 and "b" x 20 to 29; going from 6 to 25 leaves the one before it enters the
// other.
TEST_F(LayerComposition, DragsMoveBetweenControlsAndDropsClearTheMarks)
{
    Log().clear();
    TestLayer layer("layer");
    layer.Create(0, 0, 40, 30, m_pWindow);
    TestControl a("a", 0, 0, 10, 10);
    TestControl b("b", 20, 0, 10, 10);
    layer.AddControl(&a, false);
    layer.AddControl(&b, false);
    tagHfcRect screen;
    m_pWindow->GetWindowRect(&screen);
    const int sx = screen.left, sy = screen.top;
    int effect = 0;
    EXPECT_TRUE(layer.OnHfcDragTrackingEnterWindowGlobal(nullptr, nullptr, sx + 5, sy + 5, 0, &effect));
    EXPECT_TRUE(layer.OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, sx + 6, sy + 5, 0, &effect));
    EXPECT_TRUE(layer.OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, sx + 25, sy + 5, 0, &effect));
    EXPECT_EQ(Log(), (std::vector<std::string>{"a.dragenter", "a.dragin", "a.dragleave", "b.dragenter"}));
    EXPECT_FALSE(a.IsDragInside());
    EXPECT_TRUE(b.IsDragInside());
    Log().clear();
    // "b" now refuses the drop, which makes it pass on to the layer's own handler.
    b.m_bTakeDrag = false;
    a.SetDragInside(true);  // a stale mark: the drop clears it with a leave
    EXPECT_FALSE(layer.OnHfcDragReceiveGlobal(nullptr, nullptr, sx + 25, sy + 5, 0, &effect));
    // The marks are cleared after the control has refused and before the layer is asked, so the
    // layer's handler already finds no control marked. Both controls get a leave, not just the one
    // under the pointer.
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.receive", "a.dragleave", "b.dragleave", "layer.receive"}));
    EXPECT_FALSE(a.IsDragInside());
    EXPECT_FALSE(b.IsDragInside());
    layer.Destroy();
}

// Drops are offered in the opposite order to presses, lowest layer first. "low" refuses and "high"
// takes the drop and sets the effect to 2, so the search ends there.
TEST_F(LayerComposition, WindowDragsTryLayersBottomFirstThenTheWindow)
{
    Log().clear();
    TestLayer low("low", 0, false);
    TestLayer high("high", 0, true);
    low.Create(0, 0, 40, 30, m_pWindow);
    high.Create(0, 0, 40, 30, m_pWindow);
    low.Show(false);
    high.Show(false);
    tagHfcRect screen;
    m_pWindow->GetWindowRect(&screen);
    int effect = 0;
    EXPECT_TRUE(m_pWindow->OnHfcDragReceiveGlobal(nullptr, nullptr, screen.left + 1, screen.top + 1, 0, &effect));
    EXPECT_EQ(Log(), (std::vector<std::string>{"low.receive", "high.receive"}));
    EXPECT_EQ(effect, 2);
    low.Destroy();
    high.Destroy();
}

// The whole way of a drop: platform window, handler, framework window, layer, control. The control
// refuses both messages, so the layer is asked after it each time.
TEST_F(LayerComposition, PlatformDropsReachTheLayersAndTheirEffectIsTheDropAction)
{
    Log().clear();
    TestLayer layer("layer", 0, true);
    layer.Create(0, 0, 40, 30, m_pWindow);
    layer.Show(false);
    TestControl target("target", 0, 0, 10, 10);
    target.m_bTakeDrag = false;
    layer.AddControl(&target, false);
    // What the drag service will do: offer the platform's drag to the window.
    PlatSetWindowDragHandler([](PlatWindow* w, PlatDragEvent& e) {
        CHfcWindow* window = CHfcWindow::FromPlatWindow(w);
        // A platform window need not belong to a framework window; such a drag is left with its
        // effect unchanged.
        if (window == nullptr)
            return;
        // The mask keeps the three lowest modifier bits, 1, 2 and 4, and drops 8.
        const int mods = CHfcMouse::MacConvertKeyModifiers(e.modifiers) & 7;
        switch (e.message) {
        case 2: window->OnHfcDragTrackingEnterWindowGlobal(nullptr, nullptr, e.x, e.y, mods, &e.effect); break;
        case 3: window->OnHfcDragTrackingInWindowGlobal(nullptr, nullptr, e.x, e.y, mods, &e.effect); break;
        case 4: window->OnHfcDragTrackingLeaveWindowGlobal(nullptr); break;
        // Any message other than 2, 3 and 4 counts as the drop; the simulated drop below uses 0.
        // The effect goes by address, so the value the layer writes becomes the platform's result.
        default: window->OnHfcDragReceiveGlobal(nullptr, nullptr, e.x, e.y, mods, &e.effect); break;
        }
    });
    m_pWindow->Show();
    EXPECT_EQ(PlatSimulateDrag(m_pWindow->GetPlatWindow(), 2, 5, 5, 0), 0);
    EXPECT_EQ(PlatSimulateDrag(m_pWindow->GetPlatWindow(), 0, 5, 5, 0), 2);  // the layer chose copy
    EXPECT_EQ(Log(), (std::vector<std::string>{"target.dragenter", "layer.dragenter", "target.receive",
                                               "target.dragleave", "layer.receive"}));
    // The handler is set for the platform as a whole, not for one window, so it is removed before
    // other tests run. Without it the same drop has no effect and returns 0.
    PlatSetWindowDragHandler(nullptr);
    EXPECT_EQ(PlatSimulateDrag(m_pWindow->GetPlatWindow(), 0, 5, 5, 0), 0);
    layer.Destroy();
}

TEST_F(LayerComposition, OnlyTheChangedAreaIsRepainted)
{
    TestLayer layer("layer", kRed);
    layer.Create(0, 0, 40, 30, m_pWindow);
    layer.Show(false);
    m_pWindow->Show();  // composes everything: nothing is left marked
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{0, 0, 0, 0}));
    // Works off the full repaint caused by showing the window. Otherwise it would merge with the
    // small change below and the measured rectangle would be the whole window.
    PlatRepaintWindowNow(m_pWindow->GetPlatWindow());
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(PlatGetLastPaintedRect(m_pWindow->GetPlatWindow(), &x, &y, &w, &h));
    layer.GetBackBuffer()->SetBrushColor(kBlue);
    // Width 5 and height 6 from 3,4 cover x 3 to 7 and y 4 to 9, which makes 8,4 the first pixel
    // to the right that must stay red.
    layer.GetBackBuffer()->FillRect(3, 4, 5, 6);
    // Drawing into the back buffer marks nothing in the window. The same area has to be copied,
    // then flushed into the window image, before the platform can paint it.
    layer.CopyToWindow(3, 4, 5, 6, false);
    m_pWindow->FlushUpdateRect();
    PlatRepaintWindowNow(m_pWindow->GetPlatWindow());
    ASSERT_TRUE(PlatGetLastPaintedRect(m_pWindow->GetPlatWindow(), &x, &y, &w, &h));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(PlatGetShownPixel(m_pWindow->GetPlatWindow(), 3, 4), kBlue);
    EXPECT_EQ(PlatGetShownPixel(m_pWindow->GetPlatWindow(), 8, 4), kRed);
    layer.Destroy();
}

// The control is at 1,1 in a layer at 2,2, so its 4 by 4 area is 3,3 to 7,7 in the window. A flush
// between the steps empties the pending rectangle, and whatever is found afterwards comes from the
// last Update alone.
TEST_F(LayerComposition, ControlsRedrawOnlyWhenDirtyOrForced)
{
    TestLayer layer("layer");
    layer.Create(2, 2, 30, 20, m_pWindow);
    layer.Show(false);
    m_pWindow->FlushUpdateRect();
    TestControl c("c", 1, 1, 4, 4);
    layer.AddControl(&c, false);
    c.Update(false, false);  // dirty after AddControl: drawn and marked
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{3, 3, 7, 7}));
    m_pWindow->FlushUpdateRect();
    c.Update(false, false);  // clean: nothing
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{0, 0, 0, 0}));
    c.Update(true, false);  // forced
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{3, 3, 7, 7}));
    m_pWindow->FlushUpdateRect();
    // Hiding makes the control dirty again without marking the window. The next Update clears its
    // place, and the one after that finds nothing left to do.
    c.Hide(false);
    c.Update(false, false);  // erases once
    EXPECT_FALSE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{0, 0, 0, 0}));
    m_pWindow->FlushUpdateRect();
    c.Update(false, false);
    EXPECT_TRUE(SameRect(m_pWindow->GetPendingUpdateRect(), tagHfcRect{0, 0, 0, 0}));
    layer.Destroy();
}
