// What each further library window costs in memory: its picture composed
// once and held once more by the platform to show it, the library's data
// and the small picture of its tabs; nothing for the program list while it
// is hidden behind the global page.
#include "shell/LibraryWindowLayout.h"
#include "tests/support/HeapBytes.h"
#include "tests/support/LibraryWindowEnv.h"

using namespace shelltest;

namespace {

// One picture of a library window.
constexpr double kPicture = 4.0 * kLibraryWindowWidth * kLibraryWindowHeight;
// The library's data, its window's objects and the tabs' picture.
constexpr double kBesides = 1.0 * testheap::kMiB;
constexpr int kFurther = 3;

class LibraryWindowMemory : public LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        if (!testheap::Known())
            GTEST_SKIP() << "the sanitizers' allocator is not weighed";
    }
    // A new library window, drawn and painted.
    CLibraryWindow* OpenPainted()
    {
        CLibraryWindow* window = OpenNew();
        Settle();
        PlatRepaintWindowNow(window->GetPlatWindow());
        return window;
    }
    // The heap bytes each of kFurther windows added, opened after a first
    // one (which takes the bitmaps and fonts for the run) and each made
    // ready by `ready`.
    template <class Ready>
    double EachFurther(Ready ready)
    {
        std::vector<CLibraryWindow*> windows{OpenPainted()};
        ready(windows.back());
        const double before = testheap::InUse();
        for (int i = 0; i < kFurther; ++i) {
            windows.push_back(OpenPainted());
            ready(windows.back());
        }
        const double each = (testheap::InUse() - before) / kFurther;
        for (CLibraryWindow* window : windows)
            window->CHfcWindow::Destroy();
        Deliver();
        return each;
    }
};

}  // namespace

TEST_F(LibraryWindowMemory, AFurtherWindowHoldsItsPictureTwiceAtMost)
{
    const double each = EachFurther([](CLibraryWindow*) {});
    EXPECT_LT(each, 2 * kPicture + kBesides) << each / testheap::kMiB << " MiB";
}

TEST_F(LibraryWindowMemory, TheListHiddenBehindTheGlobalPageKeepsNoPicture)
{
    // The global page without its sheets draws into the window's image as
    // the list does: the hidden list must not keep its picture besides.
    const double each = EachFurther([this](CLibraryWindow* window) {
        window->ChangeCurrentPage(1, false);
        Settle();
        PlatRepaintWindowNow(window->GetPlatWindow());
        ASSERT_EQ(window->GetCurrentPage(), 1);
    });
    EXPECT_LT(each, 2 * kPicture + kBesides) << each / testheap::kMiB << " MiB";
}
