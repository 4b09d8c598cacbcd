// Waiting for a window to reach the screen, for test programs under a real
// display, where mapping, exposing and focusing a window take round trips
// to the server.
#include "platform/qt/PlatWindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/qt/PlatQtInternal.h"

namespace {
bool Shown(PlatWindow* window, bool active)
{
    QWidget* widget = PlatWindowWidget(window);
    if (widget == nullptr || !widget->isVisible() || widget->windowHandle() == nullptr ||
        !widget->windowHandle()->isExposed())
        return false;
    if (!active)
        return true;
    return PlatIsWindowActive(window) && QGuiApplication::focusWindow() == widget->windowHandle();
}
}  // namespace

bool PlatWaitForWindowShown(PlatWindow* window, bool active, int32_t timeoutMs)
{
    if (QCoreApplication::instance() == nullptr)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (!Shown(window, active)) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        // A short loop of its own sleeps until the server answers, and
        // handles what it sends meanwhile.
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::min<qint64>(left, 10)), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
