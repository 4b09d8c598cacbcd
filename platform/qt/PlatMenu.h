#pragma once
// Menus: menu bars built at run time from the framework's description, each
// item carrying a 32-bit command id, and popup menus tracked synchronously.
// Qt-free; in scripted mode (PlatScript.h) a tracked popup takes its choice
// from the script queue.
//
// A menu bar is a model shared by every window that shows it: each window
// gets a widget of its own (PlatCreateMenuBarWidget), and enabling, marking
// or renaming a command acts on every widget at once.

#include <cstdint>
#include <functional>
#include <string>

struct PlatMenu;     // a menu (a popup, or a menu of a menu bar)
struct PlatMenuBar;  // a menu bar model

using PlatMenuRef = PlatMenu*;
using PlatMenuBarRef = PlatMenuBar*;

// Item flags.
enum : uint32_t { kPlatMenuItemSeparator = 1u, kPlatMenuItemDisabled = 2u };

// Receives every chosen menu-bar item's command id (main thread), as the
// application's command event. Null: commands go nowhere.
void PlatSetMenuCommandHandler(std::function<void(uint32_t command)> handler);
// Delivers a command as if its item had been chosen (for tests and for
// keyboard equivalents handled elsewhere). False when no handler is set.
bool PlatSendMenuCommand(uint32_t command);

// Menus. Null when no application object exists (or off the main thread).
PlatMenuRef PlatCreateMenu(const std::string& title);
void PlatDisposeMenu(PlatMenuRef menu);

int32_t PlatMenuItemCount(PlatMenuRef menu);
// Inserts before item index (index == count appends). The item's command id
// and reference value are both set to id. False without a menu or for an
// index out of range.
bool PlatMenuInsertItem(PlatMenuRef menu, int32_t index, const std::string& text, uint32_t id, uint32_t flags,
                        const std::string& shortcut = std::string());
bool PlatMenuDeleteItem(PlatMenuRef menu, int32_t index);
bool PlatMenuSetItemText(PlatMenuRef menu, int32_t index, const std::string& text);
bool PlatMenuGetItemText(PlatMenuRef menu, int32_t index, std::string* text);
bool PlatMenuEnableItem(PlatMenuRef menu, int32_t index, bool enable);
bool PlatMenuIsItemEnabled(PlatMenuRef menu, int32_t index);
bool PlatMenuCheckItem(PlatMenuRef menu, int32_t index, bool check);
bool PlatMenuIsItemChecked(PlatMenuRef menu, int32_t index);
bool PlatMenuIsSeparator(PlatMenuRef menu, int32_t index);
// Command id and reference value (separate: a popup may change either).
bool PlatMenuGetItemCommand(PlatMenuRef menu, int32_t index, uint32_t* command);
bool PlatMenuGetItemRef(PlatMenuRef menu, int32_t index, int64_t* value);
bool PlatMenuSetItemRef(PlatMenuRef menu, int32_t index, int64_t value);
// Makes sub the submenu of item index (null removes it); the menu does not
// own the submenu.
bool PlatMenuSetSubMenu(PlatMenuRef menu, int32_t index, PlatMenuRef sub);
PlatMenuRef PlatMenuGetSubMenu(PlatMenuRef menu, int32_t index);

// Runs the popup at a screen point with item `under` (or none, -1) under the
// pointer until the user chooses or dismisses it. On a choice, *chosenMenu is
// the menu holding the chosen item (the popup or one of its submenus) and
// the result is the item's index there; -1 when nothing was chosen.
int32_t PlatTrackPopupMenu(PlatMenuRef menu, int32_t screenX, int32_t screenY, int32_t under, PlatMenuRef* chosenMenu);

// Menu bars.
PlatMenuBarRef PlatCreateMenuBar(const std::string& name);
void PlatDisposeMenuBar(PlatMenuBarRef bar);
// Appends a menu; the bar takes ownership of it.
bool PlatMenuBarAppendMenu(PlatMenuBarRef bar, PlatMenuRef menu);
// Gives the bar ownership of a menu it does not show itself (a submenu).
bool PlatMenuBarAdoptMenu(PlatMenuBarRef bar, PlatMenuRef menu);
int32_t PlatMenuBarMenuCount(PlatMenuBarRef bar);
PlatMenuRef PlatMenuBarGetMenu(PlatMenuBarRef bar, int32_t index);

// A widget showing the bar, for one window (an opaque widget pointer for
// PlatSetWindowMenuBar); owned by whoever shows it, or by the bar until then.
void* PlatCreateMenuBarWidget(PlatMenuBarRef bar);
// True when widget is a live widget made for this bar.
bool PlatMenuBarHasWidget(PlatMenuBarRef bar, void* widget);
// How many widgets made for this bar are still alive.
int32_t PlatMenuBarWidgetCount(PlatMenuBarRef bar);

// ---- For tests: defined in the test support library (tl2_platform_testing).
// The colours (0xRRGGBB) a bar's widget and its first menu are drawn in.
struct PlatShownMenuColours {
    uint32_t uBar = 0, uBarText = 0;
    uint32_t uMenu = 0, uMenuHighlight = 0;
};
bool PlatInspectMenuBarColours(void* widget, PlatShownMenuColours* colours);

// The application's menu bar: the one the active window shows.
void PlatSetApplicationMenuBar(PlatMenuBarRef bar);
PlatMenuBarRef PlatGetApplicationMenuBar();

// Acts on the item(s) carrying the command anywhere in the bar, its menus
// and their submenus. False when no item carries it.
bool PlatMenuBarEnableCommand(PlatMenuBarRef bar, uint32_t command, bool enable);
bool PlatMenuBarMarkCommand(PlatMenuBarRef bar, uint32_t command, bool mark);
bool PlatMenuBarSetCommandText(PlatMenuBarRef bar, uint32_t command, const std::string& text);
// Finds the first item with the command: its menu and index.
bool PlatMenuBarFindCommand(PlatMenuBarRef bar, uint32_t command, PlatMenuRef* menu, int32_t* index);
