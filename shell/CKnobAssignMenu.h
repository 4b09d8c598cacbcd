#pragma once
// The knob-assign menu: what a knob of the instrument controls, chosen from
// a two-level pop-up. The root holds "no assignment" first, then ten
// categories, each a submenu of the synthesis parameters a knob can take
// (54 in all). An item's identifier is its assignment number, the number
// the knob-assign rows of the parameter tables carry: 0 for none, 1 to 54
// across the categories in order. Texts come from the keyword string table
// ("KnobAssignCategory", "KnobAssign", and "KnobAssignLfoSync" for an LFO
// whose frequency follows the tempo, where the knob sets the sync note).
//
// Threads: main thread only (menus are platform widgets). The menus exist
// only from CreateMenu to DestroyMenu; Execute builds, tracks and frees them
// in one call. Nothing here throws.

#include <cstdint>

class CHfcWindow;
class CPopupMenu;

class CKnobAssignMenu {
public:
    enum : int32_t {
        kNumCategories = 11,  // category 0 is the "no assignment" root item
        kNumAssignments = 54,
        kCancelled = -1,
    };

    CKnobAssignMenu(bool lfo1Sync, bool lfo2Sync);
    virtual ~CKnobAssignMenu();
    CKnobAssignMenu(const CKnobAssignMenu&) = delete;
    CKnobAssignMenu& operator=(const CKnobAssignMenu&) = delete;

    // The assignment number that gets the check mark (0 after construction).
    void SetSelectedItem(int32_t number) { m_iSelectedItem = number; }
    int32_t GetSelectedItem() const { return m_iSelectedItem; }

    // Builds the menus, tracks them at (x, y) of the window (screen
    // coordinates without one) with the current category under the pointer,
    // frees them. Returns the chosen assignment number (0 for the first root
    // item), or kCancelled when the menu was dismissed or could not be shown.
    int32_t Execute(int32_t x, int32_t y, CHfcWindow* window);

    // Builds the root and its ten submenus from the string table (a menu
    // built earlier is freed first); false when the platform gives no menu.
    bool CreateMenu();
    // Frees the submenus and the root; nothing when none is built.
    void DestroyMenu();

    // The root while built, else null.
    CPopupMenu* GetMenu() const { return m_pRootMenu; }

    // The category that holds an assignment number: 0 for 0, 1 to 10 for
    // 1 to 54, -1 outside.
    static int32_t GetCategoryOf(int32_t number);

private:
    int32_t m_iSelectedItem = 0;
    bool m_bLfo1Sync;
    bool m_bLfo2Sync;
    CPopupMenu* m_pRootMenu = nullptr;
    CPopupMenu* m_apSubMenu[kNumCategories - 1] = {};
};
