#pragma once
// The program's own popup menu, with juce::String items, used by the pages
// and the knob-assign menu. Differs from the framework's popup in its id
// convention (InsertItemWithId stores id + 1, TrackPopupById returns it back,
// -1 for nothing) and in showing message boxes on some failures. The menu
// work itself is the framework popup's, which this class wraps.
//
// A menu loaded from the interface file keeps that convention: its items
// are stored as InsertItemWithId stores them, so TrackPopupById returns the
// Id the file gives an item.

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "framework/hfc/CHfcPopupMenu.h"

struct PlatMenu;
struct tagHfcMenuItemSpec;
struct tagHfcMenuSpec;
class CHfcWindow;

class CPopupMenu {
public:
    CPopupMenu();
    virtual ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    virtual bool Create(int32_t menuId);
    // As CHfcPopupMenu's: the menu of that id in the interface file "main",
    // or of that name in the interface file; false when already created or
    // when there is no such menu (nothing is created then).
    virtual bool Load(int32_t resourceId);
    virtual bool LoadFromNib(const char* nibName, const char* menuName);
    // Destroys the submenus a load made, too.
    virtual bool Destroy();

    // An item whose reference value is id (no command id).
    bool InsertItem(int32_t index, int32_t id, const juce::String& text);
    // An item whose reference value is id + 1.
    bool InsertItemWithId(int32_t index, int32_t id, const juce::String& text);
    bool DeleteItem(int32_t index);
    // Texts hold at most 255 characters.
    bool RenameItem(int32_t index, const juce::String& text);
    bool GetItemText(int32_t index, juce::String& text);
    bool EnableItem(int32_t index, bool enable);
    bool EnableAllItems(bool enable);
    int32_t GetNumItems();
    bool IsItemEnabled(int32_t index);
    bool CheckItem(int32_t index, bool check);
    bool CheckAllItems(bool check);
    bool IsItemChecked(int32_t index);
    int32_t GetItemId(int32_t index);
    bool SetItemId(int32_t index, int32_t id);
    CPopupMenu* GetSubMenu(int32_t index);
    bool SetSubMenu(int32_t index, CPopupMenu* sub);

    // (menu id << 16 | item number) - 1: the chosen index for a menu of id
    // 0, -1 when nothing was chosen.
    int32_t TrackPopup(int32_t x, int32_t y, CHfcWindow* window, int32_t selectedIndex);
    int32_t TrackPopup(int32_t x, int32_t y, void* screen, int32_t selectedIndex);
    // The chosen item's reference value minus 1 (also in a submenu); -1 when
    // nothing was chosen.
    int32_t TrackPopupById(int32_t x, int32_t y, CHfcWindow* window, int32_t markedItem);

    void SetBreakNumber(int32_t n)
    {
        if (n > 0)
            m_iBreakNumber = n;
    }
    int32_t GetBreakNumber() const { return m_iBreakNumber; }
    PlatMenu* GetMenuHandle() const { return m_menu.GetMenuHandle(); }

private:
    // Knows the CPopupMenu it serves, so that a submenu's handle leads back
    // to it, and a load puts items in as the CPopupMenu does.
    class CMenu : public CHfcPopupMenu {
    public:
        explicit CMenu(CPopupMenu* owner) : m_pOwner(owner) {}
        CPopupMenu* const m_pOwner;

    protected:
        bool InsertLoadedItem(int32_t index, const tagHfcMenuItemSpec& item) override;
        CHfcPopupMenu* NewLoadedSubMenu(const tagHfcMenuSpec& spec) override;
    };

    CMenu m_menu{this};
    int32_t m_iBreakNumber = 32;
    std::vector<std::unique_ptr<CPopupMenu>> m_apLoadedSubMenus;
};
