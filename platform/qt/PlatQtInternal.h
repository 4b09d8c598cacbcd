#pragma once
// The Qt objects behind the platform's opaque handles, for the platform's
// own Qt code and for its test support (platform/testing), which drives
// windows, drags and the event loop through them. Includes Qt: nothing
// outside platform/ includes this header.

#include <cstdint>
#include <string>

#include <QtCore/qnamespace.h>

class QAction;
class QMimeData;
class QObject;
class QWidget;
struct PlatDragSession;
struct PlatWindow;

// The window's widget; null once the window is disposed of (or for null).
QWidget* PlatWindowWidget(PlatWindow* window);

// The object that receives the loop's posted events, on the main thread
// while the loop is initialised; null otherwise.
QObject* PlatEventLoopReceiver();

// A drag session's data; null for a session without data (or for null).
QMimeData* PlatDragSessionMime(PlatDragSession* session);
// The visible framework widget that shows the window, as a drop target
// finds it; null when there is none.
QWidget* PlatDragTargetWidget(PlatWindow* window);
// Drop actions: our kPlatDrop* bits and Qt's, both ways.
Qt::DropActions PlatDropActionsToQt(uint32_t actions);
uint32_t PlatDropActionsFromQt(Qt::DropActions actions);
// The command of a menu item made by PlatMenuInsertItem (0 for any other
// action).
uint32_t PlatMenuActionCommand(const QAction* action);
// A QApplication (not only a core application) exists.
bool PlatHaveWidgetApplication();

// The parent of a dialog, alert or file dialog: the modal dialog up now
// (one opened from a dialog belongs over it), else the window asked for
// while it is shown, else the active or front window; null when no window
// is shown. Dialogs parented so open over their window and centred on it.
QWidget* PlatDialogParentWidget(PlatWindow* requested);
// Once a dialog has closed: gives the activation and the display's focus
// back to its parent (or, when that is gone, to the front window).
void PlatReactivateDialogParent(QWidget* parent);
// Gives a dialog, alert or file dialog, once its items are made, the
// colours handed to PlatSetDialogPalette (PlatDialogLook.h), and the
// windows it opens over itself too; nothing without them.
void PlatApplyDialogLook(QWidget* dialog);
// The same colours for a menu bar or a menu, so that a light bar does not
// stand over a dark page; nothing without them.
void PlatApplyMenuLook(QWidget* menu);
// Nobody can ever see a window here: Qt's platforms without a screen
// (offscreen, minimal). A box or dialog that waits for an answer answers
// at once there, unless a test script answers it.
bool PlatNobodyCanSee();
// Says on the standard error, in one line whatever its texts hold, what a
// box or dialog that nobody could see said and how it answered itself.
void PlatTellUnseenAnswer(const char* kind, const std::string& title, const std::string& text,
                          const std::string& answer);
// A dialog's window widget; null once it is gone (or for null).
struct PlatDialog;
QWidget* PlatDialogWidget(PlatDialog* dialog);
