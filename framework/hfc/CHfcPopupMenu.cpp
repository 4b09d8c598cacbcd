/*
 * Wraps a platform menu handle, builds its items by hand or from a loaded description, and turns a
 * tracked choice into one integer. Create makes the handle and enters it in a shared registry,
 * which tracking uses to get from the platform menu that was chosen back to its wrapper. Loading
 * runs Create, then Fill, which recurses through NewLoadedSubMenu for nested menus. Destroy undoes
 * all of this, and a menu must be destroyed before it can be created or loaded again.
 */
#include "framework/hfc/CHfcPopupMenu.h"

#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcRect.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/core/PlatUtf8.h"
#include "platform/qt/PlatMenu.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// Maps each live handle to its wrapper without owning either. The local static is built on first
// use, so it does not depend on the order in which other globals are initialised.
std::map<PlatMenu*, CHfcPopupMenu*>& Registry()
{
    static std::map<PlatMenu*, CHfcPopupMenu*> s;
    return s;
}

// Sets one state of every item; false without a menu.
bool SetAllItems(PlatMenu* menu, bool (*set)(PlatMenu*, int32_t, bool), bool on)
{
    if (menu == nullptr)
        return false;
    // Results of the single calls are dropped, so true means that a menu was there, not that each
    // item changed. A menu without items also gives true.
    for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i)
        set(menu, i, on);
    return true;
}

}  // namespace

CHfcPopupMenu* CHfcPopupMenu::FromHandle(PlatMenu* menu)
{
    // A find rather than operator[], which would insert a null entry for an unknown handle.
    auto it = Registry().find(menu);
    return it == Registry().end() ? nullptr : it->second;
}

CHfcPopupMenu::CHfcPopupMenu() = default;

CHfcPopupMenu::~CHfcPopupMenu()
{
    // Inside a destructor the virtual call resolves to this class's Destroy, so an override in a
    // derived class does not run here.
    Destroy();
}

bool CHfcPopupMenu::Create(int32_t menuId)
{
    // Replacing a held handle would leak it and leave its registry entry behind.
    if (m_hMenu != nullptr)
        return false;
    m_hMenu = PlatCreateMenu(std::string());
    if (m_hMenu == nullptr)
        return false;
    m_iMenuId = menuId;
    Registry()[m_hMenu] = this;
    return true;
}

bool CHfcPopupMenu::Load(int32_t resourceId)
{
    tagHfcMenuSpec spec;
    if (m_hMenu != nullptr)
        return false;
    if (!HfcLoadMenuSpecById(kHfcMenuResourceNib, resourceId, &spec)) {
        HfcDebugPrintf("CHfcPopupMenu::Load() - %s", "No such menu in the interface file.");
        return false;
    }
    return LoadFromSpec(spec);
}

bool CHfcPopupMenu::LoadFromNib(const char* nibName, const char* menuName)
{
    tagHfcMenuSpec spec;
    if (m_hMenu != nullptr)
        return false;
    if (!HfcLoadMenuSpec(nibName, menuName, &spec)) {
        HfcDebugPrintf("CHfcPopupMenu::LoadFromNib() - %s", "No such menu in the interface file.");
        return false;
    }
    return LoadFromSpec(spec);
}

bool CHfcPopupMenu::LoadFromSpec(const tagHfcMenuSpec& spec)
{
    if (!Create(spec.iMenuId))
        return false;
    // A partly filled menu is torn down again, submenus included, so the object is left without a
    // handle and can be loaded anew.
    if (!Fill(spec)) {
        Destroy();
        return false;
    }
    return true;
}

bool CHfcPopupMenu::Fill(const tagHfcMenuSpec& spec)
{
    for (const tagHfcMenuItemSpec& item : spec.aItems) {
        // The count before the insertion is the index the new item gets, and the submenu below is
        // attached at that same index.
        const int32_t index = GetNumItems();
        if (!InsertLoadedItem(index, item))
            return false;
        // The list serves as an optional value: empty means no submenu, and just the first entry
        // is used.
        if (!item.aSubMenu.empty()) {
            CHfcPopupMenu* sub = NewLoadedSubMenu(item.aSubMenu.front());
            if (sub == nullptr || !SetSubMenu(index, sub))
                return false;
        }
    }
    return true;
}

bool CHfcPopupMenu::InsertLoadedItem(int32_t index, const tagHfcMenuItemSpec& item)
{
    const uint32_t flags = (item.bSeparator ? kItemSeparator : 0u) | (item.bDisabled ? kItemDisabled : 0u);
    if (!InsertItem(index, item.iId, item.sText.c_str(), flags))
        return false;
    // The check mark is applied after the insertion because InsertItem has no flag for it. Its
    // result is ignored, so a failed check mark does not fail the load.
    if (item.bChecked && !item.bSeparator)
        CheckItem(index, true);
    return true;
}

CHfcPopupMenu* CHfcPopupMenu::NewLoadedSubMenu(const tagHfcMenuSpec& spec)
{
    // The submenu stays in a local owner until it has loaded, so a failure frees it. Once stored,
    // its address remains valid while the vector grows, since the vector moves the owning pointers
    // and not the menus.
    auto sub = std::make_unique<CHfcPopupMenu>();
    if (!sub->LoadFromSpec(spec))
        return nullptr;
    m_apLoadedSubMenus.push_back(std::move(sub));
    return m_apLoadedSubMenus.back().get();
}

bool CHfcPopupMenu::Destroy()
{
    if (m_hMenu == nullptr)
        return false;
    // The entry goes while the handle is still valid, so FromHandle cannot return a wrapper for a
    // disposed menu.
    Registry().erase(m_hMenu);
    PlatDisposeMenu(m_hMenu);
    m_hMenu = nullptr;
    // After the menu whose items opened them.
    m_apLoadedSubMenus.clear();
    return true;
}

bool CHfcPopupMenu::InsertItem(int32_t index, int32_t id, const char* text, uint32_t flags)
{
    if (m_hMenu == nullptr)
        return false;
    uint32_t f = 0;
    if ((flags & kItemSeparator) != 0)
        f |= kPlatMenuItemSeparator;
    if ((flags & kItemDisabled) != 0)
        f |= kPlatMenuItemDisabled;
    return PlatMenuInsertItem(m_hMenu, index, text != nullptr ? text : "", static_cast<uint32_t>(id), f);
}

bool CHfcPopupMenu::DeleteItem(int32_t index)
{
    return PlatMenuDeleteItem(m_hMenu, index);
}

bool CHfcPopupMenu::RenameItem(int32_t index, const char* text)
{
    return PlatMenuSetItemText(m_hMenu, index, text != nullptr ? text : "");
}

bool CHfcPopupMenu::GetItemText(int32_t index, char* buffer, int32_t size)
{
    std::string t;
    if (buffer == nullptr || size < 1 || !PlatMenuGetItemText(m_hMenu, index, &t))
        return false;
    // One byte is kept for the terminator: a size of 8 leaves at most 7 bytes of text, and a size
    // of 1 gives an empty string.
    const size_t n = PlatUtf8CutLength(t.data(), t.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
    return true;
}

bool CHfcPopupMenu::EnableItem(int32_t index, bool enable)
{
    return PlatMenuEnableItem(m_hMenu, index, enable);
}

bool CHfcPopupMenu::EnableAllItems(bool enable)
{
    return SetAllItems(m_hMenu, &PlatMenuEnableItem, enable);
}

int32_t CHfcPopupMenu::GetNumItems()
{
    return PlatMenuItemCount(m_hMenu);
}

bool CHfcPopupMenu::IsItemEnabled(int32_t index)
{
    return PlatMenuIsItemEnabled(m_hMenu, index);
}

bool CHfcPopupMenu::CheckItem(int32_t index, bool check)
{
    return PlatMenuCheckItem(m_hMenu, index, check);
}

bool CHfcPopupMenu::CheckAllItems(bool check)
{
    return SetAllItems(m_hMenu, &PlatMenuCheckItem, check);
}

bool CHfcPopupMenu::IsItemChecked(int32_t index)
{
    return PlatMenuIsItemChecked(m_hMenu, index);
}

int32_t CHfcPopupMenu::GetItemId(int32_t index)
{
    int64_t v = 0;
    // An item whose stored id is 0 looks the same as one that cannot be read.
    return PlatMenuGetItemRef(m_hMenu, index, &v) ? static_cast<int32_t>(v) : 0;
}

bool CHfcPopupMenu::SetItemId(int32_t index, int32_t id)
{
    return PlatMenuSetItemRef(m_hMenu, index, id);
}

bool CHfcPopupMenu::SetSubMenu(int32_t index, CHfcPopupMenu* sub)
{
    if (m_hMenu == nullptr || sub == nullptr || sub->m_hMenu == nullptr)
        return false;
    // Links the handles without taking ownership of sub; the menus held in m_apLoadedSubMenus are
    // those made by a load.
    return PlatMenuSetSubMenu(m_hMenu, index, sub->m_hMenu);
}

int32_t CHfcPopupMenu::Track(int32_t x, int32_t y, CHfcWindow* window, int32_t under, PlatMenu** chosenMenu)
{
    *chosenMenu = nullptr;
    // Window coordinates are converted in place to global ones before tracking; without a window
    // they pass through unchanged.
    tagHfcPoint p{x, y};
    if (window != nullptr)
        window->LocalToGlobal(&p);
    // The control that opened the menu hears that it lost the mouse first.
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->ReleaseCapture();
    return PlatTrackPopupMenu(m_hMenu, p.x, p.y, under, chosenMenu);
}

int32_t CHfcPopupMenu::TrackPopup(int32_t x, int32_t y, CHfcWindow* window, int32_t selectedIndex)
{
    m_bCancel = false;
    if (m_hMenu == nullptr)
        return 0;
    PlatMenu* chosen = nullptr;
    const int32_t index = Track(x, y, window, selectedIndex, &chosen);
    if (index < 0 || chosen == nullptr)
        return -1;
    // The id of the menu the choice is in: this one's own, or a submenu's.
    int32_t menuId = m_iMenuId;
    if (chosen != m_hMenu) {
        // A submenu that has no registered wrapper reports menu id 0.
        CHfcPopupMenu* sub = FromHandle(chosen);
        menuId = sub != nullptr ? sub->m_iMenuId : 0;
    }
    // Menu id 5 and index 2 give (5 << 16 | 3) - 1 = 327682, while menu id 0 and index 2 give 2.
    // Both parts keep just their low 16 bits, and the unsigned shift avoids signed overflow for
    // ids from 0x8000 up.
    const uint32_t combined =
        (static_cast<uint32_t>(menuId & 0xFFFF) << 16) | static_cast<uint32_t>((index + 1) & 0xFFFF);
    return static_cast<int32_t>(combined) - 1;
}

int32_t CHfcPopupMenu::TrackPopup(int32_t x, int32_t y, void* /*screen*/, int32_t selectedIndex)
{
    // The typed null selects the window overload; passing a void pointer would call this function
    // again.
    return TrackPopup(x, y, static_cast<CHfcWindow*>(nullptr), selectedIndex);
}

int32_t CHfcPopupMenu::TrackPopupById(int32_t x, int32_t y, CHfcWindow* window, int32_t markedItem)
{
    m_bCancel = false;
    if (m_hMenu == nullptr)
        return 0;
    PlatMenu* chosen = nullptr;
    // Turns the 1-based mark into a 0-based index, so 0 for no mark becomes -1.
    const int32_t index = Track(x, y, window, markedItem - 1, &chosen);
    if (index < 0 || chosen == nullptr)
        return 0;
    int64_t v = 0;
    // The id is read from the menu the choice was made in, so a submenu needs no registry lookup
    // here.
    return PlatMenuGetItemRef(chosen, index, &v) ? static_cast<int32_t>(v) : 0;
}
