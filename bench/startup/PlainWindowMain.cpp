// The baseline of the start-up benchmark: the smallest program of ours on
// the same platform layer (Qt) that shows a window of the library window's
// size with the editor's menu bar, ended the moment it has been painted.
// Started the same way as FirstWindowMain.cpp, it is what any Qt window of
// ours costs; the difference is the editor's own start.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "framework/hfc/CHfcMenuBar.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"

namespace {

constexpr int32_t kWidth = 982;
constexpr int32_t kHeight = 667;

class CPlainClient : public PlatWindowClient {
public:
    int32_t OnPlatWindowEvent(PlatEvent&) override { return kPlatEventNotHandled; }
};

}  // namespace

int main()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TL2_RESOURCE_DIR", TL2_BENCH_RESOURCE_DIR, 0);
    if (!PlatEventLoopInitialise())
        return 1;
    CPlainClient client;
    PlatWindow* window = PlatCreateWindow(&client, 0, 0, kWidth, kHeight, 0x1 | 0x8);
    if (window == nullptr)
        return 1;
    CHfcMenuBar bar;
    if (bar.LoadFromNib("main", "MainMenuBar"))
        PlatSetWindowMenuBar(window, bar.CreateWindowWidget());
    std::vector<uint32_t> image(static_cast<size_t>(kWidth) * kHeight, 0xFF2B2E33u);
    PlatSetWindowImage(window, image.data(), kWidth, kHeight, kWidth * 4);
    PlatShowWindow(window);
    PlatInstallLoopTimer(1, 1, [window] {
        int32_t x = 0, y = 0, w = 0, h = 0;
        if (PlatGetLastPaintedRect(window, &x, &y, &w, &h))
            _exit(0);
    });
    return PlatEventLoopRun();
}
