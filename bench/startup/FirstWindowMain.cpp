// Start-up benchmark program: the editor as it starts (every service, the
// device search, the first library window with the editor's pages behind
// it), ended the moment that window has been painted on the screen. Timed from outside as a whole process,
// against the plain window of PlainWindowMain.cpp started the same way; it
// also prints the time from main to that first paint. Runs offscreen unless
// QT_QPA_PLATFORM asks for a platform (xcb under a virtual X display), with
// no MIDI ports unless TL2_MIDI_BACKEND asks for some, the build's
// resources and a preferences folder of its own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMain.h"
#include "shell/CBaseWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/LibraryPageFactory.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point s_start;
std::string s_sConfigFolder;

class CFirstWindowApp : public CAppMain {
public:
    bool InitInstance() override
    {
        if (!CAppMain::InitInstance())
            return false;
        // Looked at after every pass of the loop's timers: cheap.
        PlatInstallLoopTimer(1, 1, [] { CheckPainted(); });
        return true;
    }

private:
    static void CheckPainted()
    {
        CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
        CBaseWindow* library = frame != nullptr ? frame->GetLibraryWindow(0) : nullptr;
        int32_t x = 0, y = 0, w = 0, h = 0;
        if (library == nullptr || library->GetPlatWindow() == nullptr ||
            !PlatGetLastPaintedRect(library->GetPlatWindow(), &x, &y, &w, &h))
            return;
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - s_start).count();
        std::printf("first library window painted %.1f ms after main\n", ms);
        std::fflush(stdout);
        // The measured part ends here; the shut-down is another figure. The
        // preferences folder made for the run goes (nothing was written).
        if (!s_sConfigFolder.empty())
            rmdir(s_sConfigFolder.c_str());
        _exit(0);
    }
};

CFirstWindowApp s_mApp;

}  // namespace

int main()
{
    s_start = Clock::now();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TL2_RESOURCE_DIR", TL2_BENCH_RESOURCE_DIR, 0);
    setenv("TL2_MIDI_BACKEND", "none", 0);
    if (std::getenv("XDG_CONFIG_HOME") == nullptr) {
        char folder[] = "/tmp/tl2firstwindowXXXXXX";
        if (mkdtemp(folder) != nullptr) {
            s_sConfigFolder = folder;
            setenv("XDG_CONFIG_HOME", folder, 1);
        }
    }
    // The library windows open the editor's pages, as in the editor itself.
    static tagLibraryPageFactory s_sPages{};
    FillEditorPageFactory(&s_sPages);
    SetLibraryPageFactory(&s_sPages);
    return s_mApp.Run();
}
