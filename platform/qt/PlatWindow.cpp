#include "platform/qt/PlatWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "platform/core/PlatDesktop.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatInput.h"
#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"

namespace {
class WindowWidget;
void LayOutMenuBar(PlatWindow* w);
void MeasureMenuBar(PlatWindow* w);
void FitFrameOnScreen(PlatWindow* w);
}  // namespace

struct PlatWindow {
    WindowWidget* widget = nullptr;
    PlatWindowClient* client = nullptr;
    bool disposed = false;
    std::string title;
    bool modified = false;
    bool collapsed = false;
    uint32_t attributes = 0;
    // What the framework believes the content rectangle is.
    int32_t left = 0, top = 0, width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    int32_t imageWidth = 0, imageHeight = 0, imageRowBytes = 0;
    QPointer<QWidget> menuBar;
    int32_t menuBarHeight = 0;
    // Given before the first showing and not measured yet (its height is 0
    // until it is).
    bool menuBarUnmeasured = false;
    bool applyingBounds = false;
    // Shown and not yet on the screen: its frame is to be fitted once it is.
    bool fitFrame = false;
    // Click counting.
    int32_t lastButton = 0;
    int32_t clickCount = 0;
    qint64 lastPressTime = 0;
    QPoint lastPressPos;
    int wheelRemainder = 0;
    // The area of the last paint, for tests.
    QRect lastPaint;
    int32_t contentPaints = 0;
};

namespace {
std::vector<PlatWindow*> s_order;  // front first
std::vector<PlatWindow*> s_all;    // every window not yet disposed of
PlatWindowDragHandler s_dragHandler;
PlatWindow* s_active = nullptr;
QPointer<QWidget> s_grab;

int32_t Send(PlatWindow* w, PlatEvent& e)
{
    if (w == nullptr || w->disposed || w->client == nullptr)
        return kPlatEventNotHandled;
    return w->client->OnPlatWindowEvent(e);
}

void SendSimple(PlatWindow* w, uint32_t cls, uint32_t kind)
{
    PlatEvent e;
    e.eventClass = cls;
    e.kind = kind;
    Send(w, e);
}

// A window of no content (the frame's strip) still needs a pixel of height.
int WidgetHeight(const PlatWindow* w)
{
    return std::max(1, w->height + w->menuBarHeight);
}

// The offscreen platform of the tests has no stacking and no pointer grab.
bool Headless()
{
    static const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    return headless;
}

void MoveToFront(PlatWindow* w)
{
    s_order.erase(std::remove(s_order.begin(), s_order.end(), w), s_order.end());
    s_order.insert(s_order.begin(), w);
}

void MakeActive(PlatWindow* w)
{
    if (w != nullptr)
        MoveToFront(w);
    if (s_active == w)
        return;
    PlatWindow* old = s_active;
    s_active = w;
    if (old != nullptr)
        SendSimple(old, kPlatClassWindow, 6);
    if (w != nullptr)
        SendSimple(w, kPlatClassWindow, 5);
}

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(PlatWindow* owner) : QWidget(nullptr, Qt::Window), m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setProperty("tl2PlatWindow", true);
    }

    void Detach() { m_owner = nullptr; }

    // The window manager's frame is known once the window is on the screen:
    // its first exposure after a show fits the frame there.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
            m_owner != nullptr && !m_owner->disposed && m_owner->fitFrame) {
            m_owner->fitFrame = false;
            // After the exposure has been handled: the move is no part of it.
            QTimer::singleShot(0, this, [this] {
                if (m_owner != nullptr && !m_owner->disposed)
                    FitFrameOnScreen(m_owner);
            });
        }
        return QWidget::eventFilter(watched, e);
    }

    QPoint ContentOrigin() const { return QPoint(0, m_owner != nullptr ? m_owner->menuBarHeight : 0); }

protected:
    bool event(QEvent* e) override
    {
        // The window behind the widget exists once it is shown (and is made
        // anew when its flags change).
        if (e->type() == QEvent::Show && windowHandle() != nullptr && windowHandle() != m_watched) {
            windowHandle()->installEventFilter(this);
            m_watched = windowHandle();
        }
        // A menu bar deleted with its model leaves no empty band behind.
        if (e->type() == QEvent::ChildRemoved && m_owner != nullptr && !m_owner->disposed &&
            m_owner->menuBarHeight > 0 && m_owner->menuBar.isNull()) {
            m_owner->menuBarHeight = 0;
            LayOutMenuBar(m_owner);
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (m_owner == nullptr || m_owner->pixels == nullptr) {
            p.fillRect(event->rect(), Qt::white);
            return;
        }
        const QImage image(reinterpret_cast<const uchar*>(m_owner->pixels), m_owner->imageWidth, m_owner->imageHeight,
                           m_owner->imageRowBytes, QImage::Format_ARGB32);
        const QPoint origin = ContentOrigin();
        const QRect target = event->rect().intersected(QRect(origin, image.size()));
        const QRect source = target.translated(-origin);
        // A paint of the menu bar's band alone (the bar changed) draws none
        // of the content: the content stays painted.
        if (!target.isEmpty()) {
            m_owner->lastPaint = source;
            ++m_owner->contentPaints;
            p.drawImage(target, image, source);
        }
    }

    void mousePressEvent(QMouseEvent* e) override { Press(e, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, true); }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        PlatEvent ev = MouseEvent(e, 2);
        Route(ev);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        PlatEvent ev = MouseEvent(e, e->buttons() != Qt::NoButton ? 6 : 5);
        Route(ev);
    }

    void wheelEvent(QWheelEvent* e) override
    {
        if (m_owner == nullptr)
            return;
        const QPoint angle = e->angleDelta();
        const bool horizontal = angle.y() == 0 && angle.x() != 0;
        m_owner->wheelRemainder += horizontal ? angle.x() : angle.y();
        const int steps = m_owner->wheelRemainder / 120;
        if (steps == 0)
            return;
        m_owner->wheelRemainder -= steps * 120;
        PlatEvent ev;
        ev.eventClass = kPlatClassMouse;
        ev.kind = 10;
        const QPoint global = e->globalPosition().toPoint();
        ev.x = global.x();
        ev.y = global.y();
        ev.modifiers = PlatModifiersFromQt(static_cast<uint32_t>(e->modifiers().toInt()));
        ev.wheelAxis = horizontal ? kPlatWheelAxisX : kPlatWheelAxisY;
        ev.wheelDelta = steps;
        Route(ev);
    }

    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (Drag(2, e->position().toPoint(), e->modifiers(), e->mimeData(), e))
            return;
        e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (!Drag(3, e->position().toPoint(), e->modifiers(), e->mimeData(), e))
            e->ignore();
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        PlatDragEvent ev;
        ev.message = 4;
        if (s_dragHandler && m_owner != nullptr && !m_owner->disposed)
            s_dragHandler(m_owner, ev);
        e->accept();
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!Drag(0, e->position().toPoint(), e->modifiers(), e->mimeData(), e))
            e->ignore();
        PlatSetThemeCursor(0);
    }

    void keyPressEvent(QKeyEvent* e) override { Key(e, e->isAutoRepeat() ? 2 : 1); }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!e->isAutoRepeat())
            Key(e, 3);
    }

    void closeEvent(QCloseEvent* e) override
    {
        // The window goes away only through our dispose path.
        e->ignore();
        PlatWindow* w = m_owner;
        if (w == nullptr || w->disposed)
            return;
        PlatEvent ev;
        ev.eventClass = kPlatClassWindow;
        ev.kind = 72;
        if (Send(w, ev) == kPlatEventNotHandled && !w->disposed)
            PlatDisposeWindow(w);
    }

    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        PlatWindow* w = m_owner;
        if (w == nullptr || w->disposed)
            return;
        if (e->type() == QEvent::ActivationChange) {
            if (isActiveWindow())
                MakeActive(w);
            else if (s_active == w && QApplication::activeWindow() == nullptr)
                MakeActive(nullptr);
        } else if (e->type() == QEvent::WindowStateChange) {
            const bool minimized = (windowState() & Qt::WindowMinimized) != 0;
            if (minimized != w->collapsed) {
                PlatEvent ev;
                ev.eventClass = kPlatClassWindow;
                ev.kind = minimized ? 66 : 69;
                if (Send(w, ev) == kPlatEventNotHandled)
                    w->collapsed = minimized;
                else
                    QTimer::singleShot(0, this, [this, minimized] {
                        if (minimized)
                            showNormal();
                        else
                            showMinimized();
                    });
            }
        }
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (m_owner != nullptr && m_owner->menuBar)
            m_owner->menuBar->setGeometry(0, 0, width(), m_owner->menuBarHeight);
        UserBoundsChange();
    }

    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        UserBoundsChange();
    }

private:
    // The effect the handler chose becomes the drop action.
    bool Drag(int32_t message, QPoint local, Qt::KeyboardModifiers mods, const QMimeData* data, QDropEvent* e)
    {
        if (!s_dragHandler || m_owner == nullptr || m_owner->disposed)
            return false;
        PlatDragEvent ev;
        ev.message = message;
        const QPoint global = mapToGlobal(local);
        ev.x = global.x();
        ev.y = global.y();
        ev.modifiers = PlatModifiersFromQt(static_cast<uint32_t>(mods.toInt()));
        ev.data = data;
        s_dragHandler(m_owner, ev);
        Qt::DropAction action = Qt::IgnoreAction;
        switch (ev.effect) {
        case 1: action = Qt::MoveAction; break;
        case 2: action = Qt::CopyAction; break;
        case 3: action = Qt::LinkAction; break;
        default: break;
        }
        // While tracking the cursor shows the effect: arrow, copy or alias arrow.
        if (message != 0)
            PlatSetThemeCursor(ev.effect == 2 ? 1 : ev.effect == 3 ? 2 : 0);
        if (action == Qt::IgnoreAction || (e->possibleActions() & action) == 0) {
            // Enter must still be accepted so that moves and the drop arrive.
            if (message == 2) {
                e->setDropAction(Qt::IgnoreAction);
                e->accept();
                return true;
            }
            return false;
        }
        e->setDropAction(action);
        e->accept();
        return true;
    }

    void UserBoundsChange()
    {
        PlatWindow* w = m_owner;
        if (w == nullptr || w->disposed || w->applyingBounds || !isVisible())
            return;
        const QPoint origin = mapToGlobal(ContentOrigin());
        const int32_t cw = width(), ch = std::max(0, height() - w->menuBarHeight);
        uint32_t attrs = 0;
        if (cw != w->width || ch != w->height)
            attrs |= kPlatBoundsSizeChanged;
        if (origin.x() != w->left || origin.y() != w->top)
            attrs |= kPlatBoundsOriginChanged;
        if (attrs == 0)
            return;
        PlatEvent ev;
        ev.eventClass = kPlatClassWindow;
        ev.kind = 26;
        ev.left = origin.x();
        ev.top = origin.y();
        ev.right = origin.x() + cw;
        ev.bottom = origin.y() + ch;
        ev.attributes = attrs;
        Send(w, ev);
        w->left = ev.left;
        w->top = ev.top;
        w->width = ev.right - ev.left;
        w->height = ev.bottom - ev.top;
        if (w->width != cw || w->height != ch) {
            w->applyingBounds = true;
            resize(w->width, WidgetHeight(w));
            w->applyingBounds = false;
        }
        PlatEvent done = ev;
        done.kind = 27;
        Send(w, done);
    }

    PlatEvent MouseEvent(QMouseEvent* e, uint32_t kind)
    {
        PlatEvent ev;
        ev.eventClass = kPlatClassMouse;
        ev.kind = kind;
        const QPoint global = e->globalPosition().toPoint();
        ev.x = global.x();
        ev.y = global.y();
        ev.modifiers = PlatModifiersFromQt(static_cast<uint32_t>(e->modifiers().toInt()));
        switch (e->button()) {
        case Qt::LeftButton: ev.button = 1; break;
        case Qt::RightButton: ev.button = 2; break;
        case Qt::MiddleButton: ev.button = 3; break;
        default: ev.button = 0; break;
        }
        const QPoint local = e->position().toPoint() - ContentOrigin();
        ev.inContent = local.y() >= 0 && local.x() >= 0 && m_owner != nullptr && local.x() < m_owner->width &&
                       local.y() < m_owner->height;
        return ev;
    }

    void Press(QMouseEvent* e, bool doubleClick)
    {
        PlatWindow* w = m_owner;
        if (w == nullptr || w->disposed)
            return;
        PlatEvent ev = MouseEvent(e, 1);
        const qint64 now = e->timestamp();
        const QPoint pos = e->globalPosition().toPoint();
        const bool near = (pos - w->lastPressPos).manhattanLength() <= QApplication::startDragDistance();
        const bool inTime = now - w->lastPressTime <= QApplication::doubleClickInterval();
        if ((doubleClick || (inTime && near)) && ev.button == w->lastButton && w->clickCount > 0)
            ++w->clickCount;
        else
            w->clickCount = 1;
        w->lastButton = ev.button;
        w->lastPressTime = now;
        w->lastPressPos = pos;
        ev.clickCount = w->clickCount;
        if (s_active != w) {
            // A click on an inactive window first activates it; the press
            // itself then reaches the window as one on an inactive window.
            PlatEvent act;
            act.eventClass = kPlatClassWindow;
            act.kind = 7;
            Send(w, act);
            Route(ev);
            PlatSelectWindow(w);
            return;
        }
        Route(ev);
    }

    void Key(QKeyEvent* e, uint32_t kind)
    {
        PlatEvent ev;
        ev.eventClass = kPlatClassKeyboard;
        ev.kind = kind;
        const QString text = e->text();
        const uint32_t ch = text.isEmpty() ? 0u : text.toUcs4().value(0);
        const bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
        const PlatKeyCodes codes = PlatTranslateKey(e->key(), ch, keypad);
        ev.charCode = codes.charCode;
        ev.keyCode = codes.keyCode;
        ev.modifiers = PlatModifiersFromQt(static_cast<uint32_t>(e->modifiers().toInt()));
        if (Route(ev) == kPlatEventNotHandled)
            e->ignore();
    }

    int32_t Route(PlatEvent& ev)
    {
        // Guard against the window being disposed by its own handler.
        QPointer<WindowWidget> self(this);
        PlatWindow* w = m_owner;
        int32_t r = Send(w, ev);
        // What no window handler took goes on to the application handlers.
        if (r == kPlatEventNotHandled)
            r = PlatDispatchApplicationEvent(ev);
        (void)self;
        return r;
    }

    PlatWindow* m_owner;
    QPointer<QWindow> m_watched;
};
}  // namespace

namespace {
// Positions the client area (not the frame the window manager adds) so that
// the content below the menu bar starts at the recorded origin.
void PlaceContent(PlatWindow* w)
{
    w->widget->setGeometry(QRect(QPoint(w->left, w->top - w->menuBarHeight), w->widget->size()));
}

// Moves a window whose frame sticks out of its screen's available area
// onto it, through the move the client hears. The frame is the window
// manager's: without one (none runs, offscreen) nothing moves.
void FitFrameOnScreen(PlatWindow* w)
{
    QWindow* handle = w->widget->windowHandle();
    QScreen* screen = w->widget->screen();
    if (Headless() || handle == nullptr || screen == nullptr || !w->widget->isVisible())
        return;
    const QMargins margins = handle->frameMargins();
    if (margins.isNull())
        return;
    const QRect frame = w->widget->geometry().marginsAdded(margins);
    const QRect area = screen->availableGeometry();
    int32_t dx = 0, dy = 0;
    PlatFitFrameOnArea({frame.x(), frame.y(), frame.width(), frame.height()},
                       {area.x(), area.y(), area.width(), area.height()}, &dx, &dy);
    if (dx != 0 || dy != 0)
        PlatMoveWindowContent(w, w->left + dx, w->top + dy);
}

// Sizes the widget for its content and menu bar, keeping the content where
// it was.
void LayOutMenuBar(PlatWindow* w)
{
    w->applyingBounds = true;
    if ((w->attributes & 0x10) == 0)
        w->widget->setFixedSize(w->width, WidgetHeight(w));
    else
        w->widget->resize(w->width, WidgetHeight(w));
    PlaceContent(w);
    w->applyingBounds = false;
    w->widget->update();
}

// Measuring a bar's text is what waits for the installed fonts (the first
// window's bar waits while they load): a window not shown yet measures its
// bar when it is shown, or when its height is asked for.
void MeasureMenuBar(PlatWindow* w)
{
    if (!w->menuBarUnmeasured)
        return;
    w->menuBarUnmeasured = false;
    QWidget* bar = w->menuBar;
    if (bar == nullptr)
        return;
    w->menuBarHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, w->width, w->menuBarHeight);
    bar->show();
    LayOutMenuBar(w);
}

// A dialog parented to a window goes with it when the window's widget is
// deleted; one still up (a message box of a handler that closed its own
// window) is handed to no parent instead, so that its loop can still end.
void KeepDialogsOf(PlatWindow* w)
{
    // A copy: each dialog handed on leaves the widget's own list.
    const QObjectList children = w->widget->children();
    for (QObject* child : children) {
        auto* top = qobject_cast<QWidget*>(child);
        if (top == nullptr || !top->isWindow())
            continue;
        const bool shown = top->isVisible();
        top->setParent(nullptr, top->windowFlags());
        if (shown)
            top->show();
    }
}

PlatWindow* FrontVisibleWindow()
{
    if (s_active != nullptr && !s_active->disposed && s_active->widget->isVisible())
        return s_active;
    for (PlatWindow* w : s_order) {
        if (!w->disposed && w->widget->isVisible())
            return w;
    }
    return nullptr;
}

}  // namespace

QWidget* PlatDialogParentWidget(PlatWindow* requested)
{
    // A dialog opened from a dialog belongs over that one.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (requested != nullptr && std::find(s_all.begin(), s_all.end(), requested) != s_all.end() &&
        requested->widget->isVisible())
        return requested->widget;
    PlatWindow* front = FrontVisibleWindow();
    return front != nullptr ? front->widget : nullptr;
}

void PlatReactivateDialogParent(QWidget* parent)
{
    PlatWindow* owner = nullptr;
    for (PlatWindow* w : s_all) {
        if (w->widget == parent)
            owner = w;
    }
    if (parent != nullptr && owner == nullptr && parent->isVisible()) {
        // A dialog under the one that closed.
        if (!Headless()) {
            parent->raise();
            parent->activateWindow();
        }
        return;
    }
    if (owner == nullptr || !owner->widget->isVisible())
        owner = FrontVisibleWindow();
    // Ours still counts as active while a dialog is up, but the display's
    // focus went with the dialog: without a window manager nothing gives it
    // back, and menu keys would reach no window.
    if (owner != nullptr)
        PlatSelectWindow(owner);
}

void PlatSetWindowDragHandler(PlatWindowDragHandler handler)
{
    s_dragHandler = std::move(handler);
    for (PlatWindow* w : s_all)
        w->widget->setAcceptDrops(static_cast<bool>(s_dragHandler));
}

PlatWindow* PlatCreateWindow(PlatWindowClient* client, int32_t left, int32_t top, int32_t width, int32_t height,
                             uint32_t attributes)
{
    if (QApplication::instance() == nullptr || width < 0 || height < 0)
        return nullptr;
    static const bool providers = (PlatInstallWindowingDesktopProviders(), true);
    (void)providers;
    auto* w = new PlatWindow;
    w->client = client;
    w->attributes = attributes;
    w->left = left;
    w->top = top;
    w->width = width;
    w->height = height;
    w->widget = new WindowWidget(w);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (attributes & 0x1)
        flags |= Qt::WindowCloseButtonHint;
    if (attributes & 0x6)
        flags |= Qt::WindowMaximizeButtonHint;
    if (attributes & 0x8)
        flags |= Qt::WindowMinimizeButtonHint;
    if (attributes & kPlatWindowAttrNoTitleBar)
        flags = Qt::Window | Qt::FramelessWindowHint;
    w->widget->setWindowFlags(flags);
    w->widget->setAcceptDrops(static_cast<bool>(s_dragHandler));
    s_all.push_back(w);
    if ((attributes & 0x10) == 0)
        w->widget->setFixedSize(width, WidgetHeight(w));
    else
        w->widget->resize(width, WidgetHeight(w));
    PlaceContent(w);
    return w;
}

void PlatDetachWindowClient(PlatWindow* w)
{
    if (w != nullptr)
        w->client = nullptr;
}

bool PlatHasWindowTitleBar(PlatWindow* w)
{
    return w != nullptr && !w->disposed && !w->widget->windowFlags().testFlag(Qt::FramelessWindowHint);
}

PlatWindowClient* PlatGetWindowClient(PlatWindow* w)
{
    return w != nullptr && !w->disposed ? w->client : nullptr;
}

void PlatDisposeWindow(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return;
    if (s_grab == w->widget)
        PlatReleaseMouse();
    // Asked before hiding: hiding the active window clears Qt's activation,
    // and ours with it, so nothing would be handed on.
    const bool wasActive = s_active == w;
    s_all.erase(std::remove(s_all.begin(), s_all.end(), w), s_all.end());
    s_order.erase(std::remove(s_order.begin(), s_order.end(), w), s_order.end());
    PlatWindow* next = nullptr;
    if (wasActive) {
        for (PlatWindow* candidate : s_order) {
            if (candidate->widget->isVisible()) {
                next = candidate;
                break;
            }
        }
    }
    // The display's focus goes to the next window while this one still has
    // it: without a window manager nobody else hands it on, and the next
    // click there would only activate the window, keys would reach nothing.
    if (next != nullptr && !Headless()) {
        next->widget->raise();
        next->widget->activateWindow();
    }
    KeepDialogsOf(w);
    w->widget->hide();
    if (wasActive) {
        s_active = nullptr;
        SendSimple(w, kPlatClassWindow, 6);
    }
    SendSimple(w, kPlatClassWindow, 73);
    SendSimple(w, kPlatClassWindow, 1005);
    w->disposed = true;
    w->client = nullptr;
    w->pixels = nullptr;
    w->widget->Detach();
    w->widget->deleteLater();
    // The record may still be referenced by a handler on the stack.
    QTimer::singleShot(0, [w] { delete w; });
    // Looked for again: the dispose handlers may have closed it meanwhile.
    if (next != nullptr && std::find(s_order.begin(), s_order.end(), next) != s_order.end() &&
        next->widget->isVisible())
        PlatSelectWindow(next);
}

bool PlatShowWindow(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return false;
    MeasureMenuBar(w);
    // Minimum and maximum sizes come from the client when it gives them.
    PlatEvent minEv;
    minEv.eventClass = kPlatClassWindow;
    minEv.kind = 81;
    if (Send(w, minEv) != kPlatEventNotHandled)
        w->widget->setMinimumSize(minEv.sizeX, minEv.sizeY + w->menuBarHeight);
    PlatEvent maxEv;
    maxEv.eventClass = kPlatClassWindow;
    maxEv.kind = 82;
    if (Send(w, maxEv) != kPlatEventNotHandled)
        w->widget->setMaximumSize(maxEv.sizeX, maxEv.sizeY + w->menuBarHeight);
    if (!w->widget->isVisible())
        w->fitFrame = true;
    w->applyingBounds = true;
    w->widget->show();
    w->applyingBounds = false;
    // Each widget shown posts a repaint of itself for later. A window shown
    // from inside an event (a new library window is) is exposed, and painted
    // whole, before they come, and they painted it whole a second time:
    // they are marked now, and the exposure paints them with the rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    if (std::find(s_order.begin(), s_order.end(), w) == s_order.end())
        s_order.push_back(w);
    return true;
}

bool PlatHideWindow(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return false;
    w->widget->hide();
    s_order.erase(std::remove(s_order.begin(), s_order.end(), w), s_order.end());
    if (s_active == w)
        MakeActive(nullptr);
    return true;
}

bool PlatIsWindowVisible(PlatWindow* w)
{
    return w != nullptr && !w->disposed && w->widget->isVisible();
}

void PlatSelectWindow(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return;
    if (!w->widget->isVisible())
        PlatShowWindow(w);
    // Minimised (here or by the window manager), it cannot be in front; the
    // state change tells the client, as the window manager's would.
    if (w->collapsed || w->widget->isMinimized())
        w->widget->setWindowState(w->widget->windowState() & ~Qt::WindowMinimized);
    if (!Headless()) {
        w->widget->raise();
        w->widget->activateWindow();
    }
    MakeActive(w);
}

bool PlatIsWindowActive(PlatWindow* w)
{
    return w != nullptr && s_active == w;
}

bool PlatCollapseWindow(PlatWindow* w, bool collapse)
{
    if (w == nullptr || w->disposed)
        return false;
    w->collapsed = collapse;
    // Either shows a window not shown yet.
    MeasureMenuBar(w);
    if (collapse)
        w->widget->showMinimized();
    else
        w->widget->showNormal();
    return true;
}

bool PlatIsWindowCollapsed(PlatWindow* w)
{
    return w != nullptr && w->collapsed;
}

void PlatSetWindowTitle(PlatWindow* w, const std::string& title)
{
    if (w == nullptr || w->disposed)
        return;
    w->title = title;
    w->widget->setWindowTitle(PlatQString(title) + "[*]");
}

std::string PlatGetWindowTitle(PlatWindow* w)
{
    return w != nullptr ? w->title : std::string();
}

void PlatSetWindowModified(PlatWindow* w, bool modified)
{
    if (w == nullptr || w->disposed)
        return;
    w->modified = modified;
    w->widget->setWindowModified(modified);
}

bool PlatIsWindowModified(PlatWindow* w)
{
    return w != nullptr && w->modified;
}

void PlatGetWindowContentBounds(PlatWindow* w, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (w != nullptr) {
        l = w->left;
        t = w->top;
        r = w->left + w->width;
        b = w->top + w->height;
    }
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
}

bool PlatSetWindowContentSize(PlatWindow* w, int32_t width, int32_t height)
{
    if (w == nullptr || w->disposed || width < 0 || height < 0)
        return false;
    PlatEvent ev;
    ev.eventClass = kPlatClassWindow;
    ev.kind = 26;
    ev.left = w->left;
    ev.top = w->top;
    ev.right = w->left + width;
    ev.bottom = w->top + height;
    ev.attributes = kPlatBoundsSizeChanged;
    Send(w, ev);
    w->width = std::max(0, ev.right - ev.left);
    w->height = std::max(0, ev.bottom - ev.top);
    w->applyingBounds = true;
    if ((w->attributes & 0x10) == 0)
        w->widget->setFixedSize(w->width, WidgetHeight(w));
    else
        w->widget->resize(w->width, WidgetHeight(w));
    w->applyingBounds = false;
    PlatEvent done = ev;
    done.kind = 27;
    done.right = w->left + w->width;
    done.bottom = w->top + w->height;
    Send(w, done);
    return true;
}

bool PlatMoveWindowContent(PlatWindow* w, int32_t left, int32_t top)
{
    if (w == nullptr || w->disposed)
        return false;
    PlatEvent ev;
    ev.eventClass = kPlatClassWindow;
    ev.kind = 26;
    ev.left = left;
    ev.top = top;
    ev.right = left + w->width;
    ev.bottom = top + w->height;
    ev.attributes = kPlatBoundsOriginChanged;
    Send(w, ev);
    w->left = ev.left;
    w->top = ev.top;
    w->applyingBounds = true;
    PlaceContent(w);
    w->applyingBounds = false;
    PlatEvent done = ev;
    done.kind = 27;
    Send(w, done);
    return true;
}

void PlatFitFrameOnArea(const PlatScreenRect& frame, const PlatScreenRect& area, int32_t* dx, int32_t* dy)
{
    // In 64 bits: a rectangle at the ends of int cannot overflow.
    int64_t x = frame.x, y = frame.y;
    x = std::min<int64_t>(x, int64_t(area.x) + area.width - frame.width);
    y = std::min<int64_t>(y, int64_t(area.y) + area.height - frame.height);
    x = std::max<int64_t>(x, area.x);
    y = std::max<int64_t>(y, area.y);
    *dx = static_cast<int32_t>(x - frame.x);
    *dy = static_cast<int32_t>(y - frame.y);
}

void PlatSetWindowImage(PlatWindow* w, const uint32_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    if (w == nullptr || w->disposed)
        return;
    w->pixels = pixels;
    w->imageWidth = pixels != nullptr ? width : 0;
    w->imageHeight = pixels != nullptr ? height : 0;
    w->imageRowBytes = rowBytes;
}

void PlatInvalidateWindow(PlatWindow* w, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (w == nullptr || w->disposed || width <= 0 || height <= 0)
        return;
    w->widget->update(QRect(x, y + w->menuBarHeight, width, height));
}

void PlatRepaintWindowNow(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return;
    if (!w->widget->isVisible())
        return;
    // The loop exposes a newly shown window and paints the marked region.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(w->widget, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

void PlatSetWindowMenuBar(PlatWindow* w, void* menuBar)
{
    if (w == nullptr || w->disposed)
        return;
    auto* bar = static_cast<QWidget*>(menuBar);
    if (w->menuBar == bar)
        return;
    if (w->menuBar) {
        w->menuBar->hide();
        w->menuBar->deleteLater();
    }
    w->menuBar = bar;
    w->menuBarHeight = 0;
    w->menuBarUnmeasured = false;
    if (bar != nullptr) {
        bar->setParent(w->widget);
        w->menuBarUnmeasured = true;
        if (w->widget->isVisible()) {
            MeasureMenuBar(w);
            return;
        }
    }
    LayOutMenuBar(w);
}

void* PlatGetWindowMenuBar(PlatWindow* w)
{
    return w != nullptr && !w->disposed ? static_cast<QWidget*>(w->menuBar.data()) : nullptr;
}

int32_t PlatGetWindowMenuBarHeight(PlatWindow* w)
{
    if (w == nullptr)
        return 0;
    if (!w->disposed)
        MeasureMenuBar(w);
    return w->menuBarHeight;
}

std::vector<PlatWindow*> PlatGetWindowsFrontToBack()
{
    std::vector<PlatWindow*> out;
    for (PlatWindow* w : s_order) {
        if (!w->disposed && w->widget->isVisible())
            out.push_back(w);
    }
    return out;
}

PlatWindow* PlatGetActiveWindow()
{
    return s_active;
}

void PlatGrabMouse(PlatWindow* w)
{
    if (w == nullptr || w->disposed)
        return;
    if (s_grab == w->widget)
        return;
    PlatReleaseMouse();
    // An explicit grab needs a visible window; a hidden one is followed by
    // Qt's implicit grab while a button is held.
    if (w->widget->isVisible() && !Headless()) {
        w->widget->grabMouse();
        s_grab = w->widget;
    }
}

void PlatReleaseMouse()
{
    if (s_grab)
        s_grab->releaseMouse();
    s_grab = nullptr;
}

bool PlatGetMousePosition(int32_t* x, int32_t* y)
{
    if (QGuiApplication::instance() == nullptr) {
        *x = 0;
        *y = 0;
        return false;
    }
    const QPoint p = QCursor::pos();
    *x = p.x();
    *y = p.y();
    return true;
}

namespace {
int32_t DesktopKeyModifiers()
{
    const uint32_t m = PlatQueryKeyModifiers();
    return ((m & kPlatModShift) ? 1 : 0) | ((m & kPlatModCommand) ? 2 : 0) | ((m & kPlatModOption) ? 4 : 0) |
           ((m & kPlatModControl) ? 8 : 0);
}

bool DesktopDisplayBounds(int32_t* left, int32_t* top, int32_t* width, int32_t* height)
{
    if (QGuiApplication::instance() == nullptr || QGuiApplication::primaryScreen() == nullptr)
        return false;
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    *left = r.left();
    *top = r.top();
    *width = r.width();
    *height = r.height();
    return true;
}
}  // namespace

void PlatInstallWindowingDesktopProviders()
{
    PlatDesktopProviders providers;
    providers.pfnKeyModifiers = DesktopKeyModifiers;
    providers.pfnMainDisplayBounds = DesktopDisplayBounds;
    PlatSetDesktopProviders(providers);
}

QWidget* PlatWindowWidget(PlatWindow* w)
{
    return w != nullptr && !w->disposed ? w->widget : nullptr;
}

bool PlatGetLastPaintedRect(PlatWindow* w, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    if (w == nullptr || w->lastPaint.isEmpty())
        return false;
    *x = w->lastPaint.x();
    *y = w->lastPaint.y();
    *width = w->lastPaint.width();
    *height = w->lastPaint.height();
    return true;
}

int32_t PlatGetContentPaintCount(PlatWindow* w)
{
    return w != nullptr ? w->contentPaints : 0;
}

uint32_t PlatGetShownPixel(PlatWindow* w, int32_t x, int32_t y)
{
    if (w == nullptr || w->disposed || !w->widget->isVisible() || x < 0 || y < 0 || x >= w->imageWidth ||
        y >= w->imageHeight)
        return 0;
    // What paint drew stays in Qt's own buffer of the window: on the
    // offscreen platform an image, read here, so that no second copy of
    // every window's picture is kept for the tests.
    QBackingStore* store = w->widget->backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image)
        return 0;
    const auto* shown = static_cast<const QImage*>(device);
    const QPoint at = QPoint(x, y) + w->widget->ContentOrigin();
    return shown->rect().contains(at) ? shown->pixel(at) : 0;
}
