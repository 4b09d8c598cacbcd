/*
 * Builds menus and menu bars on Qt's widgets and hands them out as plain pointers. One QMenu
 * serves the widgets of its bar together, so a change to an item needs no copying from window to
 * window. A chosen item sends its command id to one process-wide handler, except while a popup is
 * tracked, when the choice becomes the popup call's return value. The item functions find their
 * action by position through ItemAt, the bar's command functions by walking menus and submenus. A
 * menu given to a bar is deleted with it.
 */
#include "platform/qt/PlatMenu.h"

#include "platform/qt/PlatQtInternal.h"
#include "platform/qt/PlatQtString.h"
#include "platform/qt/PlatScript.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <vector>

struct PlatMenu {
    QMenu* pMenu = nullptr;
    // Set by adoption too, and not cleared again: a menu joins one bar at most, and from then on
    // its disposal is the bar's business.
    PlatMenuBar* pBar = nullptr;  // owning bar, when appended to one
};

struct PlatMenuBar {
    std::string sName;
    std::vector<PlatMenu*> apMenus;
    std::vector<PlatMenu*> apAdopted;
    // The windows may delete these widgets first; a QPointer then turns null by itself, so the
    // entries need a null check before use.
    std::vector<QPointer<QMenuBar>> apWidgets;
};

namespace {

const char* const kRefProperty = "tl2Ref";
// The text as given, since the action's own text has its ampersands doubled.
const char* const kTextProperty = "tl2Text";
// The way back from a QMenu to its PlatMenu, kept as an integer (see MenuOf).
const char* const kOwnerProperty = "tl2Menu";

std::function<void(uint32_t)> s_fnCommand;
// Above zero while a popup's exec runs. A count rather than a flag, so that the end of a nested
// popup does not end the outer one's tracking.
int s_iTracking = 0;
PlatMenuBar* s_pApplicationBar = nullptr;

bool CanMakeWidgets()
{
    QCoreApplication* app = QCoreApplication::instance();
    // A bare QCoreApplication is not enough: Qt allows widgets only with a QApplication, and only
    // on its thread.
    return app != nullptr && qobject_cast<QApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

// An item that keeps its command beside it: the menus' states are set
// command by command, over every item, at each change of page, and a
// command read as a property (looked up by its name) cost more than the
// rest of that.
class CCommandAction : public QAction {
public:
    CCommandAction(QObject* parent, uint32_t command) : QAction(parent), m_uCommand(command) {}
    uint32_t Command() const { return m_uCommand; }

private:
    const uint32_t m_uCommand;
};

}  // namespace

uint32_t PlatMenuActionCommand(const QAction* action)
{
    // The class has no Q_OBJECT macro, so qobject_cast could not tell it from a plain QAction. The
    // result 0 is also what an item inserted with id 0 gives.
    const auto* item = dynamic_cast<const CCommandAction*>(action);
    return item != nullptr ? item->Command() : 0;
}

namespace {

// Item texts are literal: '&' is no mnemonic marker.
QString Literal(const std::string& text)
{
    QString s = PlatQString(text);
    // "Cut & Paste" is stored as "Cut && Paste", which Qt draws with a single ampersand.
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    return s;
}

QAction* ItemAt(PlatMenu* menu, int32_t index)
{
    if (menu == nullptr || menu->pMenu == nullptr || index < 0)
        return nullptr;
    const QList<QAction*> actions = menu->pMenu->actions();
    // An index equal to the count gives null as well; PlatMenuInsertItem relies on that to append.
    return index < actions.size() ? actions[index] : nullptr;
}

PlatMenu* MenuOf(QMenu* qmenu)
{
    if (qmenu == nullptr)
        return nullptr;
    // A QMenu without the property gives 0, and so a null PlatMenu.
    return reinterpret_cast<PlatMenu*>(qmenu->property(kOwnerProperty).value<quintptr>());
}

// Visits an item before the items of its submenu. The submenu is read after fn returns, so fn must
// not delete the action it is given.
template <class F>
void ForEachAction(QMenu* menu, F&& fn, int depth = 0)
{
    // Submenus can be linked in a ring through several menus; the depth limit ends the recursion
    // then, though items in the ring are visited more than once.
    if (menu == nullptr || depth > 16)
        return;
    for (QAction* a : menu->actions()) {
        fn(a);
        if (QMenu* sub = a->menu<QMenu*>())
            ForEachAction(sub, fn, depth + 1);
    }
}

}  // namespace

void PlatSetMenuCommandHandler(std::function<void(uint32_t)> handler)
{
    s_fnCommand = std::move(handler);
}

bool PlatSendMenuCommand(uint32_t command)
{
    if (!s_fnCommand)
        return false;
    // Calls a copy, so a handler that installs another one while it runs does not destroy itself
    // in mid-call.
    auto fn = s_fnCommand;
    fn(command);
    return true;
}

PlatMenuRef PlatCreateMenu(const std::string& title)
{
    if (!CanMakeWidgets())
        return nullptr;
    auto* m = new PlatMenu;
    m->pMenu = new QMenu(PlatQString(title));
    m->pMenu->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(m)));
    PlatApplyMenuLook(m->pMenu);
    return m;
}

void PlatDisposeMenu(PlatMenuRef menu)
{
    if (menu == nullptr)
        return;
    // Takes the item actions along, as they are its children. Submenus hung on them belong to
    // someone else and stay.
    delete menu->pMenu;
    delete menu;
}

int32_t PlatMenuItemCount(PlatMenuRef menu)
{
    return (menu != nullptr && menu->pMenu != nullptr) ? static_cast<int32_t>(menu->pMenu->actions().size()) : 0;
}

bool PlatMenuInsertItem(PlatMenuRef menu, int32_t index, const std::string& text, uint32_t id, uint32_t flags,
                        const std::string& shortcut)
{
    if (menu == nullptr || menu->pMenu == nullptr)
        return false;
    const int32_t count = PlatMenuItemCount(menu);
    if (index < 0 || index > count)
        return false;
    // The parent matters beyond ownership: PlatTrackPopupMenu and PlatMenuBarFindCommand read it
    // to learn which menu holds an item.
    auto* action = new CCommandAction(menu->pMenu, id);
    if ((flags & kPlatMenuItemSeparator) != 0) {
        // Text and shortcut are ignored here, so PlatMenuGetItemText later gives an empty text for
        // a separator.
        action->setSeparator(true);
    } else {
        action->setText(Literal(text));
        action->setProperty(kTextProperty, PlatQString(text));
        if (!shortcut.empty())
            action->setShortcut(QKeySequence(PlatQString(shortcut)));
    }
    // Widened from unsigned, so an id of 0xFFFFFFFF reads back as 4294967295 and not as -1.
    action->setProperty(kRefProperty, QVariant::fromValue(static_cast<qint64>(id)));
    action->setEnabled((flags & kPlatMenuItemDisabled) == 0);
    // The captured pointer is the sender itself, and the connection ends when the sender is
    // destroyed, so it cannot outlive the action.
    QObject::connect(action, &QAction::triggered, [action]() {
        // A choice in a tracked popup is its result, not a command.
        if (s_iTracking > 0 || !s_fnCommand)
            return;
        PlatSendMenuCommand(PlatMenuActionCommand(action));
    });
    // With three items, index 1 puts the new one before the old item 1, which becomes item 2;
    // index 3 finds null, which insertAction takes as "at the end".
    QAction* before = ItemAt(menu, index);
    menu->pMenu->insertAction(before, action);
    return true;
}

bool PlatMenuDeleteItem(PlatMenuRef menu, int32_t index)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    // removeAction only takes the action out of the menu, hence the delete after it. Later items
    // move down by one index.
    menu->pMenu->removeAction(a);
    delete a;
    return true;
}

bool PlatMenuSetItemText(PlatMenuRef menu, int32_t index, const std::string& text)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr || a->isSeparator())
        return false;
    a->setText(Literal(text));
    a->setProperty(kTextProperty, PlatQString(text));
    return true;
}

bool PlatMenuGetItemText(PlatMenuRef menu, int32_t index, std::string* text)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    // A null text pointer just asks whether the item exists.
    if (text != nullptr)
        *text = a->property(kTextProperty).toString().toStdString();
    return true;
}

bool PlatMenuEnableItem(PlatMenuRef menu, int32_t index, bool enable)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    a->setEnabled(enable);
    return true;
}

bool PlatMenuIsItemEnabled(PlatMenuRef menu, int32_t index)
{
    QAction* a = ItemAt(menu, index);
    return a != nullptr && a->isEnabled();
}

bool PlatMenuCheckItem(PlatMenuRef menu, int32_t index, bool check)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    // Qt shows a check only on a checkable action, so this comes first. Unchecking leaves a plain
    // item plain and a checkable one checkable.
    a->setCheckable(check || a->isCheckable());
    a->setChecked(check);
    return true;
}

bool PlatMenuIsItemChecked(PlatMenuRef menu, int32_t index)
{
    QAction* a = ItemAt(menu, index);
    return a != nullptr && a->isChecked();
}

bool PlatMenuIsSeparator(PlatMenuRef menu, int32_t index)
{
    QAction* a = ItemAt(menu, index);
    return a != nullptr && a->isSeparator();
}

bool PlatMenuGetItemCommand(PlatMenuRef menu, int32_t index, uint32_t* command)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    if (command != nullptr)
        *command = PlatMenuActionCommand(a);
    return true;
}

bool PlatMenuGetItemRef(PlatMenuRef menu, int32_t index, int64_t* value)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    if (value != nullptr)
        *value = a->property(kRefProperty).value<qint64>();
    return true;
}

bool PlatMenuSetItemRef(PlatMenuRef menu, int32_t index, int64_t value)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr)
        return false;
    // Changes the reference value alone; the command id is fixed when the item is made.
    a->setProperty(kRefProperty, QVariant::fromValue(static_cast<qint64>(value)));
    return true;
}

bool PlatMenuSetSubMenu(PlatMenuRef menu, int32_t index, PlatMenuRef sub)
{
    QAction* a = ItemAt(menu, index);
    if (a == nullptr || a->isSeparator() || sub == menu)
        return false;
    // Ownership of sub does not move: give it to a bar with PlatMenuBarAdoptMenu, or dispose of it
    // separately.
    a->setMenu(sub != nullptr ? sub->pMenu : static_cast<QMenu*>(nullptr));
    return true;
}

PlatMenuRef PlatMenuGetSubMenu(PlatMenuRef menu, int32_t index)
{
    QAction* a = ItemAt(menu, index);
    return a != nullptr ? MenuOf(a->menu<QMenu*>()) : nullptr;
}

int32_t PlatTrackPopupMenu(PlatMenuRef menu, int32_t screenX, int32_t screenY, int32_t under, PlatMenuRef* chosenMenu)
{
    // Cleared first, so that the returns of -1 below leave no stale menu with the caller.
    if (chosenMenu != nullptr)
        *chosenMenu = nullptr;
    if (menu == nullptr || menu->pMenu == nullptr)
        return -1;

    if (PlatScriptIsEnabled()) {
        PlatScriptPrompt prompt;
        prompt.sTitle = menu->pMenu->title().toStdString();
        // Separators go in as empty texts, which keeps each button's position equal to its item
        // index.
        for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
            std::string t;
            PlatMenuGetItemText(menu, i, &t);
            prompt.asButtons.push_back(t);
        }
        PlatScriptAnswer answer;
        if (!PlatScriptTake(PlatScriptKind::PopupMenu, prompt, &answer))
            return -1;
        // Runs before the item is looked up, so the choice is checked against the menu as the
        // callback leaves it.
        if (answer.fnWhileShown)
            answer.fnWhileShown(menu);
        PlatMenu* holder = menu;
        int32_t index = answer.iValue;
        // Value 2 with sub-index 0 means the first item of item 2's submenu. If item 2 has no
        // submenu, holder is null, ItemAt finds nothing and the result is -1.
        if (answer.iSubIndex >= 0) {
            holder = PlatMenuGetSubMenu(menu, index);
            index = answer.iSubIndex;
        }
        QAction* a = ItemAt(holder, index);
        // The user cannot choose what is not there, a separator, a
        // disabled item, or an item that opens a submenu.
        if (a == nullptr || a->isSeparator() || !a->isEnabled() || a->menu<QMenu*>() != nullptr)
            return -1;
        if (chosenMenu != nullptr)
            *chosenMenu = holder;
        return index;
    }

    if (!CanMakeWidgets())
        return -1;
    // exec runs its own event loop and the triggered signal arrives inside it; the raised count
    // keeps that choice from also going out as a command.
    ++s_iTracking;
    QAction* chosen = menu->pMenu->exec(QPoint(screenX, screenY), ItemAt(menu, under));
    --s_iTracking;
    if (chosen == nullptr)
        return -1;
    // The chosen action may sit in a submenu, so the index is taken in its parent menu and not in
    // the popup.
    PlatMenu* holder = MenuOf(qobject_cast<QMenu*>(chosen->parent()));
    if (holder == nullptr)
        return -1;
    const int32_t index = static_cast<int32_t>(holder->pMenu->actions().indexOf(chosen));
    if (index < 0)
        return -1;
    if (chosenMenu != nullptr)
        *chosenMenu = holder;
    return index;
}

PlatMenuBarRef PlatCreateMenuBar(const std::string& name)
{
    auto* bar = new PlatMenuBar;
    bar->sName = name;
    return bar;
}

void PlatDisposeMenuBar(PlatMenuBarRef bar)
{
    if (bar == nullptr)
        return;
    if (s_pApplicationBar == bar)
        s_pApplicationBar = nullptr;
    // Widgets go before the menus they show, including those still in a window.
    for (auto& w : bar->apWidgets) {
        if (!w.isNull())
            delete w.data();
    }
    for (PlatMenu* m : bar->apMenus)
        PlatDisposeMenu(m);
    for (PlatMenu* m : bar->apAdopted)
        PlatDisposeMenu(m);
    delete bar;
}

bool PlatMenuBarAppendMenu(PlatMenuBarRef bar, PlatMenuRef menu)
{
    // A menu in two bars, or twice in one, would be deleted twice.
    if (bar == nullptr || menu == nullptr || menu->pBar != nullptr)
        return false;
    menu->pBar = bar;
    bar->apMenus.push_back(menu);
    // Widgets already made get the menu here; later ones pick it up from apMenus when they are
    // created.
    for (auto& w : bar->apWidgets) {
        if (!w.isNull())
            w->addMenu(menu->pMenu);
    }
    return true;
}

bool PlatMenuBarAdoptMenu(PlatMenuBarRef bar, PlatMenuRef menu)
{
    if (bar == nullptr || menu == nullptr || menu->pBar != nullptr)
        return false;
    menu->pBar = bar;
    // Held for disposal only: an adopted menu is not counted or shown as a bar menu, and a command
    // search reaches it only as a submenu of one that is.
    bar->apAdopted.push_back(menu);
    return true;
}

int32_t PlatMenuBarMenuCount(PlatMenuBarRef bar)
{
    return bar != nullptr ? static_cast<int32_t>(bar->apMenus.size()) : 0;
}

PlatMenuRef PlatMenuBarGetMenu(PlatMenuBarRef bar, int32_t index)
{
    if (bar == nullptr || index < 0 || index >= PlatMenuBarMenuCount(bar))
        return nullptr;
    return bar->apMenus[static_cast<size_t>(index)];
}

void* PlatCreateMenuBarWidget(PlatMenuBarRef bar)
{
    if (bar == nullptr || !CanMakeWidgets())
        return nullptr;
    // Forget widgets that their windows have deleted meanwhile.
    bar->apWidgets.erase(std::remove_if(bar->apWidgets.begin(), bar->apWidgets.end(),
                                        [](const QPointer<QMenuBar>& p) { return p.isNull(); }),
                         bar->apWidgets.end());
    auto* w = new QMenuBar();
    // Keeps the bar inside its window on systems such as macOS, where Qt would otherwise move it
    // to the system's menu bar.
    w->setNativeMenuBar(false);
    PlatApplyMenuLook(w);
    for (PlatMenu* m : bar->apMenus)
        w->addMenu(m->pMenu);
    bar->apWidgets.emplace_back(w);
    // Converted to QWidget* before it becomes void*, because the pointer must be cast back to the
    // very type it came from, as PlatMenuBarHasWidget does.
    return static_cast<QWidget*>(w);
}

bool PlatMenuBarHasWidget(PlatMenuBarRef bar, void* widget)
{
    if (bar == nullptr || widget == nullptr)
        return false;
    return std::any_of(bar->apWidgets.begin(), bar->apWidgets.end(), [widget](const QPointer<QMenuBar>& p) {
        // Compares addresses without reading through widget, so the pointer of a deleted widget
        // may be passed.
        return !p.isNull() && static_cast<QWidget*>(p.data()) == static_cast<QWidget*>(widget);
    });
}

int32_t PlatMenuBarWidgetCount(PlatMenuBarRef bar)
{
    if (bar == nullptr)
        return 0;
    // Entries of deleted widgets stay in the list until the next widget is made, so its size could
    // be too high.
    return static_cast<int32_t>(std::count_if(bar->apWidgets.begin(), bar->apWidgets.end(),
                                              [](const QPointer<QMenuBar>& p) { return !p.isNull(); }));
}

void PlatSetApplicationMenuBar(PlatMenuBarRef bar)
{
    // Only remembers the bar, without owning it; PlatDisposeMenuBar resets this when the same bar
    // goes away.
    s_pApplicationBar = bar;
}

PlatMenuBarRef PlatGetApplicationMenuBar()
{
    return s_pApplicationBar;
}

namespace {

// Applies fn to each match and not just the first, as several items may share a command. The
// result tells whether an item matched, not whether anything changed.
template <class F>
bool ForEachCommand(PlatMenuBarRef bar, uint32_t command, F&& fn)
{
    if (bar == nullptr)
        return false;
    bool found = false;
    for (PlatMenu* m : bar->apMenus) {
        ForEachAction(m->pMenu, [&](QAction* a) {
            // Separators are given an id at insertion too, so they have to be left out by hand.
            if (!a->isSeparator() && PlatMenuActionCommand(a) == command) {
                fn(a);
                found = true;
            }
        });
    }
    return found;
}

}  // namespace

bool PlatMenuBarEnableCommand(PlatMenuBarRef bar, uint32_t command, bool enable)
{
    return ForEachCommand(bar, command, [&](QAction* a) { a->setEnabled(enable); });
}

bool PlatMenuBarMarkCommand(PlatMenuBarRef bar, uint32_t command, bool mark)
{
    return ForEachCommand(bar, command, [&](QAction* a) {
        a->setCheckable(mark || a->isCheckable());
        a->setChecked(mark);
    });
}

bool PlatMenuBarSetCommandText(PlatMenuBarRef bar, uint32_t command, const std::string& text)
{
    return ForEachCommand(bar, command, [&](QAction* a) {
        a->setText(Literal(text));
        // Kept in step with the visible text, or PlatMenuGetItemText would go on returning the old
        // one.
        a->setProperty(kTextProperty, PlatQString(text));
    });
}

bool PlatMenuBarFindCommand(PlatMenuBarRef bar, uint32_t command, PlatMenuRef* menu, int32_t* index)
{
    if (bar == nullptr)
        return false;
    bool found = false;
    for (PlatMenu* m : bar->apMenus) {
        ForEachAction(m->pMenu, [&](QAction* a) {
            // The walk cannot be stopped from inside, so after the first match the remaining
            // visits do nothing. Submenu items come before the next item of the outer menu.
            if (found || a->isSeparator() || PlatMenuActionCommand(a) != command)
                return;
            PlatMenu* holder = MenuOf(qobject_cast<QMenu*>(a->parent()));
            if (holder == nullptr)
                return;
            found = true;
            if (menu != nullptr)
                *menu = holder;
            // Counted within the holder: the second item of a submenu hung on item 4 gives that
            // submenu and 1. When nothing is found, both outputs keep their old values.
            if (index != nullptr)
                *index = static_cast<int32_t>(holder->pMenu->actions().indexOf(a));
        });
        if (found)
            break;
    }
    return found;
}
