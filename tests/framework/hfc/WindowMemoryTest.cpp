// What a window keeps in memory for its picture: the composed image, the
// back buffers of its layers and what the platform holds to show it.
#include "tests/framework/hfc/WindowTestSupport.h"
#include "tests/support/HeapBytes.h"

using namespace hfctest;

namespace {

constexpr int kSide = 1024;
// One picture of a window kSide x kSide.
constexpr double kPicture = 4.0 * kSide * kSide;

class WindowMemory : public WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        if (!testheap::Known())
            GTEST_SKIP() << "the sanitizers' allocator is not weighed";
    }
};

}  // namespace

TEST_F(WindowMemory, APaintedWindowIsHeldOnceByThePlatform)
{
    auto* window = new TestWindow;
    ASSERT_TRUE(window->Create("Memory", 10, 10, kSide, kSide, 1, nullptr, nullptr, nullptr));
    const double before = testheap::InUse();
    window->Show();
    PlatRepaintWindowNow(window->GetPlatWindow());
    // Qt's buffer of the window, and nothing of that size besides.
    const double painted = testheap::InUse() - before;
    EXPECT_GT(painted, 0.9 * kPicture);
    EXPECT_LT(painted, 1.5 * kPicture);
    window->Destroy();
}

TEST_F(WindowMemory, ALayerAloneOverTheWindowKeepsNoPictureOfItsOwn)
{
    auto* window = new TestWindow;
    ASSERT_TRUE(window->Create("Memory", 10, 10, kSide, kSide, 1, nullptr, nullptr, nullptr));
    window->Show();
    const double before = testheap::InUse();
    TestLayer layer("page", Solid(255, 20, 40, 60));
    ASSERT_TRUE(layer.Create(0, 0, kSide, kSide, window));
    layer.Show(true);
    EXPECT_EQ(layer.GetPictureHolder(), window);
    EXPECT_LT(testheap::InUse() - before, 0.1 * kPicture);
    layer.Destroy();
    window->Destroy();
}

TEST_F(WindowMemory, HiddenLayersRedrawnWhenShownShareOnePicture)
{
    const double before = testheap::InUse();
    TestWindow* windows[3] = {};
    TestLayer* layers[3] = {};
    for (int i = 0; i < 3; ++i) {
        windows[i] = new TestWindow;
        ASSERT_TRUE(windows[i]->Create("Memory", 10, 10, 16, 16, 1, nullptr, nullptr, nullptr));
        layers[i] = new TestLayer("page", Solid(255, 20, 40, 60));
        layers[i]->SetRedrawnWhenShown(true);
        ASSERT_TRUE(layers[i]->Create(0, 0, kSide, kSide, windows[i]));
    }
    // The scratch, at most (an earlier test may have made it).
    EXPECT_LT(testheap::InUse() - before, 1.1 * kPicture);
    for (int i = 0; i < 3; ++i) {
        layers[i]->Destroy();
        delete layers[i];
        windows[i]->Destroy();
    }
}
