#pragma once
// The framework's popup menu with C-string items: built at run time or
// loaded from the interface file (HfcInterfaceFile.h), tracked
// synchronously. Items are addressed by a 0-based index and carry a 32-bit
// id as command id and reference value.

#include <cstdint>
#include <memory>
#include <vector>

struct PlatMenu;
struct tagHfcMenuItemSpec;
struct tagHfcMenuSpec;
class CHfcWindow;

class CHfcPopupMenu {
public:
    enum : uint32_t { kItemSeparator = 1u, kItemDisabled = 2u };

    CHfcPopupMenu();
    virtual ~CHfcPopupMenu();  // destroys the menu when still held

    CHfcPopupMenu(const CHfcPopupMenu&) = delete;
    CHfcPopupMenu& operator=(const CHfcPopupMenu&) = delete;

    // An empty menu with the menu id (a non-zero id lets it serve as a
    // submenu whose choices report that id); false when already created.
    virtual bool Create(int32_t menuId);
    // The menu whose id is resourceId in the interface file "main", with
    // that menu id. False when already created, or when the file or the
    // menu is missing or malformed; nothing is created then.
    virtual bool Load(int32_t resourceId);
    // The popup menu of that name in the interface file; false as Load.
    virtual bool LoadFromNib(const char* nibName, const char* menuName);
    // Destroys the submenus a load made, too.
    virtual bool Destroy();
    // Builds the menu a description gives, its submenus owned by it.
    bool LoadFromSpec(const tagHfcMenuSpec& spec);

    // Inserts so that the new item gets the index (the count appends); the
    // text is literal. Flags: bit 0 separator, bit 1 disabled.
    bool InsertItem(int32_t index, int32_t id, const char* text, uint32_t flags);
    bool DeleteItem(int32_t index);
    bool RenameItem(int32_t index, const char* text);
    // At most size bytes with the terminator.
    bool GetItemText(int32_t index, char* buffer, int32_t size);
    bool EnableItem(int32_t index, bool enable);
    bool EnableAllItems(bool enable);
    int32_t GetNumItems();
    bool IsItemEnabled(int32_t index);
    bool CheckItem(int32_t index, bool check);
    bool CheckAllItems(bool check);
    bool IsItemChecked(int32_t index);
    // The reference value; 0 when unreadable.
    int32_t GetItemId(int32_t index);
    bool SetItemId(int32_t index, int32_t id);
    bool SetSubMenu(int32_t index, CHfcPopupMenu* sub);

    // Shows the menu at (x, y) of the window (screen coordinates without
    // one) with the selected item under the pointer, after the mouse
    // capture is released. Returns (menu id << 16 | item number) - 1: the
    // chosen index for a menu of id 0, -1 when nothing was chosen.
    int32_t TrackPopup(int32_t x, int32_t y, CHfcWindow* window, int32_t selectedIndex);
    int32_t TrackPopup(int32_t x, int32_t y, void* screen, int32_t selectedIndex);
    // The same with the marked item (1-based, 0 none) under the pointer;
    // returns the chosen item's id (also in a submenu), 0 when nothing.
    int32_t TrackPopupById(int32_t x, int32_t y, CHfcWindow* window, int32_t markedItem);

    PlatMenu* GetMenuHandle() const { return m_hMenu; }
    int32_t GetMenuId() const { return m_iMenuId; }
    bool IsCancelled() const { return m_bCancel; }

    // The popup menu that holds a platform menu, or null.
    static CHfcPopupMenu* FromHandle(PlatMenu* menu);

protected:
    // How a load puts in an item of the file, and makes the menu for a
    // submenu of it (kept until Destroy, null when it fails): a class with
    // an id convention of its own puts its own here.
    virtual bool InsertLoadedItem(int32_t index, const tagHfcMenuItemSpec& item);
    virtual CHfcPopupMenu* NewLoadedSubMenu(const tagHfcMenuSpec& spec);

private:
    int32_t Track(int32_t x, int32_t y, CHfcWindow* window, int32_t under, PlatMenu** chosenMenu);
    bool Fill(const tagHfcMenuSpec& spec);

    PlatMenu* m_hMenu = nullptr;
    std::vector<std::unique_ptr<CHfcPopupMenu>> m_apLoadedSubMenus;
    int32_t m_iMenuId = 0;
    bool m_bCancel = false;
};
