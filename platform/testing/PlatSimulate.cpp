// Synthetic input for tests: mouse, wheel, keys, drags, frame moves and
// resizes and the close box of a window, key equivalents and menu items,
// and one key stroke for the idle timers, each through the platform's real
// event path. Only the tests and their tools link this; the editor has no
// synthetic input.
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "platform/qt/PlatQtInternal.h"

// Qt's own entry for a key from the window system (what QTest drives
// windows with): the event goes through the shortcut map before it reaches
// any widget, as a key of the keyboard does.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
QT_END_NAMESPACE

namespace {

// Starts from 0, so the result is 0 if the bounds call leaves the value unwritten. Only one of the
// four bounds is asked for; ContentTop does the same for the other axis.
int32_t ContentLeft(PlatWindow* w)
{
    int32_t left = 0;
    PlatGetWindowContentBounds(w, &left, nullptr, nullptr, nullptr);
    return left;
}

int32_t ContentTop(PlatWindow* w)
{
    int32_t top = 0;
    PlatGetWindowContentBounds(w, nullptr, &top, nullptr, nullptr);
    return top;
}

}  // namespace

// x and y count from the content's top left corner. The widget also holds the menu bar above the
// content, so only the local y gets the bar's height added. With the content at (100, 150) on the
// screen and a bar of 20, the point (5, 7) becomes local (5, 27) and global (105, 157). The
// handler has run when this returns.
void PlatSimulateMouse(PlatWindow* w, int32_t type, int32_t button, int32_t x, int32_t y, uint32_t qtModifiers)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    const QPointF local(x, y + PlatGetWindowMenuBarHeight(w));
    const QPointF global(ContentLeft(w) + x, ContentTop(w) + y);
    Qt::MouseButton b = button == 1   ? Qt::LeftButton
                        : button == 2 ? Qt::RightButton
                        : button == 3 ? Qt::MiddleButton
                                      : Qt::NoButton;
    // Only 1, 2 and 4 are picked out; 3 and any other value become a move.
    QEvent::Type t = type == 1   ? QEvent::MouseButtonPress
                     : type == 2 ? QEvent::MouseButtonRelease
                     : type == 4 ? QEvent::MouseButtonDblClick
                                 : QEvent::MouseMove;
    // Qt reports the buttons still down apart from the one that changed: a release leaves none, a
    // press includes its own. This must come before the next step clears b for a move. Type 3 with
    // button 1 gives no changed button but the left one held, which a handler reads as a drag.
    Qt::MouseButtons held = (t == QEvent::MouseButtonRelease) ? Qt::NoButton : Qt::MouseButtons(b);
    if (t == QEvent::MouseMove)
        b = Qt::NoButton;
    QMouseEvent ev(t, local, local, global, b, held, Qt::KeyboardModifiers(static_cast<int>(qtModifiers)));
    QCoreApplication::sendEvent(widget, &ev);
}

// Counts the bar only while it takes room in this window: a hidden bar, or one whose parent is
// another widget, gives 0. isVisible is also false while the window itself is hidden.
int32_t PlatGetShownMenuBarHeight(PlatWindow* w)
{
    auto* bar = static_cast<QWidget*>(PlatGetWindowMenuBar(w));
    QWidget* widget = PlatWindowWidget(w);
    if (bar == nullptr || widget == nullptr || !bar->isVisible() || bar->parentWidget() != widget)
        return 0;
    return bar->height();
}

void PlatSimulateWheel(PlatWindow* w, int32_t x, int32_t y, int32_t angleDeltaY, uint32_t qtModifiers)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    const QPointF local(x, y + PlatGetWindowMenuBarHeight(w));
    const QPointF global(ContentLeft(w) + x, ContentTop(w) + y);
    // The pixel delta stays null, so a handler has to work from the angle. Qt counts it in eighths
    // of a degree: one notch of a common wheel is 120, positive when turned away from the user.
    QWheelEvent ev(local, global, QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                   Qt::KeyboardModifiers(static_cast<int>(qtModifiers)), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &ev);
}

// Sent straight to the window's widget, whichever child has the focus, and without passing the
// shortcut map. PlatSimulateKeyEquivalent is the way to test a shortcut.
void PlatSimulateKey(PlatWindow* w, bool press, int32_t qtKey, uint32_t qtModifiers, const char* textUtf8,
                     bool autoRepeat)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    QKeyEvent ev(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                 Qt::KeyboardModifiers(static_cast<int>(qtModifiers)),
                 textUtf8 != nullptr ? QString::fromUtf8(textUtf8) : QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &ev);
}

// message is 2 for enter, 3 for move, 4 for leave, anything else a drop. Returns 1 for move, 2 for
// copy, 3 for link, and 0 when the widget refuses; a leave has no answer and gives 0 too.
int32_t PlatSimulateDrag(PlatWindow* w, int32_t message, int32_t x, int32_t y, uint32_t qtModifiers)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return 0;
    // Offers no formats and lives only for this call, so a handler must not keep the pointer.
    // PlatDragSimulate carries real data.
    QMimeData data;
    const QPoint local(x, y + PlatGetWindowMenuBarHeight(w));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const auto mods = Qt::KeyboardModifiers(static_cast<int>(qtModifiers));
    Qt::DropAction result = Qt::IgnoreAction;
    if (message == 2 || message == 3) {
        QDragMoveEvent probe(local, actions, &data, Qt::LeftButton, mods);
        if (message == 2) {
            QDragEnterEvent ev(local, actions, &data, Qt::LeftButton, mods);
            QCoreApplication::sendEvent(widget, &ev);
            result = ev.isAccepted() ? ev.dropAction() : Qt::IgnoreAction;
        } else {
            QCoreApplication::sendEvent(widget, &probe);
            result = probe.isAccepted() ? probe.dropAction() : Qt::IgnoreAction;
        }
    } else if (message == 4) {
        QDragLeaveEvent ev;
        QCoreApplication::sendEvent(widget, &ev);
    } else {
        QDropEvent ev(QPointF(local), actions, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(widget, &ev);
        result = ev.isAccepted() ? ev.dropAction() : Qt::IgnoreAction;
    }
    switch (result) {
    case Qt::MoveAction: return 1;
    case Qt::CopyAction: return 2;
    case Qt::LinkAction: return 3;
    default: return 0;
    }
}

void PlatSimulateUserResize(PlatWindow* w, int32_t width, int32_t height)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    // resize() is held within the widget's size limits, so both are lifted first; they are not put
    // back here.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The height given is the content's: 400 with a bar of 20 makes a widget 420 high.
    widget->resize(width, height + PlatGetWindowMenuBarHeight(w));
    QCoreApplication::processEvents();
}

void PlatSimulateUserMove(PlatWindow* w, int32_t left, int32_t top)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    // setGeometry places the widget without its window frame, where move() would count the frame
    // in. The content's top is given, so a top of 150 under a bar of 20 puts the widget at 130.
    widget->setGeometry(QRect(QPoint(left, top - PlatGetWindowMenuBarHeight(w)), widget->size()));
    QCoreApplication::processEvents();
}

// Runs the close handler only. QWidget::close() would also hide the window once the event is
// accepted; here that is left to the handler.
void PlatSimulateCloseBox(PlatWindow* w)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr)
        return;
    QCloseEvent ev;
    QCoreApplication::sendEvent(widget, &ev);
}

// True means the keys were sent, not that anything answered them. The window needs its native
// handle, so it must have been created on the platform first.
bool PlatSimulateKeyEquivalent(PlatWindow* w, const char* sequence)
{
    QWidget* widget = PlatWindowWidget(w);
    if (widget == nullptr || widget->windowHandle() == nullptr || sequence == nullptr)
        return false;
    const QKeySequence keys = QKeySequence::fromString(QString::fromUtf8(sequence), QKeySequence::PortableText);
    // One chord only: "Ctrl+S" passes, "Ctrl+K, Ctrl+S" counts two and is refused.
    if (keys.count() != 1)
        return false;
    const QKeyCombination combination = keys[0];
    QWindow* window = widget->windowHandle();
    // The keyboard speaks to the active window only: this one becomes it,
    // as the user's click on it would make it.
    if (QApplication::activeWindow() != widget) {
        QApplication::setActiveWindow(widget);
        // Lets the handlers of the activation finish before the key arrives.
        QCoreApplication::processEvents();
    }
    qt_handleKeyEvent(window, QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    qt_handleKeyEvent(window, QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::processEvents();
    return true;
}

bool PlatSimulateMenuItem(PlatWindow* w, uint32_t command)
{
    QWidget* widget = PlatWindowWidget(w);
    QMenuBar* bar = widget != nullptr ? widget->findChild<QMenuBar*>() : nullptr;
    if (bar == nullptr)
        return false;
    const QList<QAction*> top = bar->actions();
    std::vector<QAction*> pending(top.begin(), top.end());
    // Goes through the menus level by level, adding each submenu's items at the end. The loop uses
    // an index because push_back may move the vector's storage and would leave iterators dangling.
    for (size_t i = 0; i < pending.size(); ++i) {
        QAction* action = pending[i];
        if (QMenu* sub = action->menu<QMenu*>()) {
            for (QAction* a : sub->actions())
                pending.push_back(a);
            continue;
        }
        if (action->isSeparator() || PlatMenuActionCommand(action) != command)
            continue;
        // The first item with the command decides: if it is disabled the search ends, even if a
        // later item carries the same command.
        if (!action->isEnabled())
            return false;
        // What a click on the item does; a disabled item ignores it.
        action->activate(QAction::Trigger);
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

void PlatSimulateKeyInput()
{
    QObject* receiver = PlatEventLoopReceiver();
    if (receiver == nullptr)
        return;
    // Shift alone types no text. The release follows at once, so the stroke is complete.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &release);
}

void PlatDragSessionAddFormat(PlatDragSession* session, const std::string& mimeType, const std::vector<uint8_t>& bytes)
{
    if (PlatDragSessionMime(session) == nullptr)
        return;
    // The bytes are copied with their length, so zeros inside them survive and the caller's vector
    // may go afterwards.
    PlatDragSessionMime(session)->setData(
        QString::fromStdString(mimeType),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

// Plays one step of a drag with the session's data and returns the accepted action in the
// platform's own flags, 0 for a refusal. Qt passes moves, leaves and drops to the widget that
// accepted the enter, so an accepted Enter has to come first.
uint32_t PlatDragSimulate(PlatDragSession* session, PlatWindow* window, PlatDragStep step, int32_t x, int32_t y,
                          uint32_t qtModifiers, uint32_t allowed)
{
    if (PlatDragSessionMime(session) == nullptr || window == nullptr || !PlatHaveWidgetApplication())
        return 0;
    QWidget* widget = PlatDragTargetWidget(window);
    if (widget == nullptr)
        return 0;
    const QPoint point(x, y + PlatGetWindowMenuBarHeight(window));
    const Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(qtModifiers));
    const Qt::DropActions actions = PlatDropActionsToQt(allowed);
    const QMimeData* mime = PlatDragSessionMime(session);
    switch (step) {
    case PlatDragStep::Enter: {
        QDragEnterEvent enter(point, actions, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(widget, &enter);
        // A refused enter ends the step with no move sent. An accepted one goes on into Move, as
        // Qt follows an enter with a move at once, and the move's answer is the one returned.
        if (!enter.isAccepted())
            return 0;
        [[fallthrough]];
    }
    case PlatDragStep::Move: {
        QDragMoveEvent move(point, actions, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(widget, &move);
        return move.isAccepted() ? PlatDropActionsFromQt(move.dropAction()) : 0;
    }
    case PlatDragStep::Leave: {
        QDragLeaveEvent leave;
        QApplication::sendEvent(widget, &leave);
        return 0;
    }
    case PlatDragStep::Drop: {
        // Qt builds drop events as ignored, so a handler that accepts nothing counts as a refusal.
        QDropEvent drop(QPointF(point), actions, mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(widget, &drop);
        return drop.isAccepted() ? PlatDropActionsFromQt(drop.dropAction()) : 0;
    }
    }
    // Each case above returns, so only a step value without a case gets here.
    return 0;
}
