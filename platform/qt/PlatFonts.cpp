// The font database loaded ahead on a worker thread.
#include "platform/qt/PlatFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <system_error>
#include <thread>

#include "platform/qt/PlatEventLoop.h"

namespace {

// Joined at the latest when the process ends normally; by then the worker
// has long finished (the first window's menu bar waits for it).
struct FontWorker {
    std::thread mThread;
    bool bStarted = false;
    ~FontWorker()
    {
        if (mThread.joinable())
            mThread.join();
    }
};

FontWorker& Worker()
{
    static FontWorker s_mWorker;
    return s_mWorker;
}

}  // namespace

bool PlatLoadFontsAhead()
{
    FontWorker& w = Worker();
    if (w.bStarted)
        return true;
    if (!PlatEventLoopIsInitialised() || !PlatIsMainThread() || QCoreApplication::instance() == nullptr)
        return false;
    try {
        w.mThread = std::thread([] { (void)QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first text loads them, as without this.
        return false;
    }
    w.bStarted = true;
    return true;
}

void PlatWaitForFontsAhead()
{
    FontWorker& w = Worker();
    if (w.mThread.joinable())
        w.mThread.join();
}
