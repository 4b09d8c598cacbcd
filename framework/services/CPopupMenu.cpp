/*
 * Wraps a framework popup menu so that items take juce::String texts and a chosen id comes back as
 * it was given. Insertions, state changes and tracking go through the inner m_menu, whose
 * overrides lead a load back to the owning CPopupMenu, so loaded items get the same id + 1 as
 * those added by InsertItemWithId. Submenus made by a load belong to the menu that loaded them and
 * last until its Destroy.
 */
#include "framework/services/CPopupMenu.h"

#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CAlert.h"
#include "platform/qt/PlatMenu.h"

#include <string>

namespace {

// The platform's item text holds at most 255 characters.
std::string Bounded(const juce::String& text)
{
    // The limit counts characters, not bytes, so the UTF-8 result can be longer than 255 bytes.
    return text.substring(0, 255).toStdString();
}

// Item state changes say it in a message box when there is no menu.
bool HasMenuElseAlert(const PlatMenu* menu)
{
    if (menu == nullptr)
        MessageAlert("MenuRef = 0.", "HFC Error");
    return menu != nullptr;
}

}  // namespace

CPopupMenu::CPopupMenu() = default;

CPopupMenu::~CPopupMenu()
{
    // Needed although the members clean up after themselves: m_apLoadedSubMenus is declared after
    // m_menu and would be destroyed first, taking the submenus away while the menu that opens them
    // still exists.
    Destroy();
}

bool CPopupMenu::Create(int32_t menuId)
{
    if (m_menu.GetMenuHandle() != nullptr) {
        HfcDebugPrintf("CPopupMenu::Create() - %s", "Already created.");
        return false;
    }
    if (!m_menu.Create(menuId)) {
        HfcDebugPrintf("CPopupMenu::Create() - %s", "Failed to call CreateNewMenu().");
        return false;
    }
    return true;
}

bool CPopupMenu::Load(int32_t resourceId)
{
    return m_menu.Load(resourceId);
}

bool CPopupMenu::LoadFromNib(const char* nibName, const char* menuName)
{
    return m_menu.LoadFromNib(nibName, menuName);
}

bool CPopupMenu::CMenu::InsertLoadedItem(int32_t index, const tagHfcMenuItemSpec& item)
{
    if (item.bSeparator)
        return InsertItem(index, 0, "", kItemSeparator);
    // Goes through the owner rather than this class's own InsertItem so that the id is stored as
    // id + 1. A separator skips this and keeps the plain value 0.
    if (!m_pOwner->InsertItemWithId(index, item.iId, HfcStringFromUtf8(item.sText)))
        return false;
    if (item.bDisabled)
        EnableItem(index, false);
    if (item.bChecked)
        CheckItem(index, true);
    return true;
}

CHfcPopupMenu* CPopupMenu::CMenu::NewLoadedSubMenu(const tagHfcMenuSpec& spec)
{
    auto sub = std::make_unique<CPopupMenu>();
    if (!sub->m_menu.LoadFromSpec(spec))
        return nullptr;
    // The owner keeps the submenu on the heap, so the pointer returned below stays valid when the
    // vector grows. A submenu that fails to load is freed on return and never listed.
    m_pOwner->m_apLoadedSubMenus.push_back(std::move(sub));
    return &m_pOwner->m_apLoadedSubMenus.back()->m_menu;
}

bool CPopupMenu::Destroy()
{
    const bool destroyed = m_menu.Destroy();
    // After the menu whose items opened them.
    m_apLoadedSubMenus.clear();
    return destroyed;
}

bool CPopupMenu::InsertItem(int32_t index, int32_t id, const juce::String& text)
{
    // A placeholder first: the text is set as it stands, not parsed.
    if (!m_menu.InsertItem(index, 0, " ", 0))
        return false;
    m_menu.RenameItem(index, Bounded(text).c_str());
    // Stored without the + 1: an item inserted here with id 5 comes back from TrackPopupById as 4.
    m_menu.SetItemId(index, id);
    return true;
}

// An id of -1 is stored as 0 and comes back as -1, which a caller can't tell from nothing chosen.
bool CPopupMenu::InsertItemWithId(int32_t index, int32_t id, const juce::String& text)
{
    if (!m_menu.InsertItem(index, 0, Bounded(text).c_str(), 0))
        return false;
    // Wraps rather than overflows for the largest id; TrackPopupById undoes it.
    return m_menu.SetItemId(index, static_cast<int32_t>(static_cast<uint32_t>(id) + 1u));
}

bool CPopupMenu::DeleteItem(int32_t index)
{
    if (!m_menu.DeleteItem(index)) {
        MessageAlert("Failed to remove menu item.", "CPopupMenu::DeleteItem");
        return false;
    }
    return true;
}

bool CPopupMenu::RenameItem(int32_t index, const juce::String& text)
{
    return m_menu.RenameItem(index, Bounded(text).c_str());
}

bool CPopupMenu::GetItemText(int32_t index, juce::String& text)
{
    std::string t;
    if (!PlatMenuGetItemText(m_menu.GetMenuHandle(), index, &t))
        return false;
    text = HfcStringFromUtf8(t).substring(0, 255);
    return true;
}

bool CPopupMenu::EnableItem(int32_t index, bool enable)
{
    // The check comes first, so without a menu the user sees the message box and the framework is
    // not called. EnableAllItems shows no box of its own.
    return HasMenuElseAlert(m_menu.GetMenuHandle()) && m_menu.EnableItem(index, enable);
}

bool CPopupMenu::EnableAllItems(bool enable)
{
    return m_menu.EnableAllItems(enable);
}

int32_t CPopupMenu::GetNumItems()
{
    return m_menu.GetNumItems();
}

bool CPopupMenu::IsItemEnabled(int32_t index)
{
    return m_menu.IsItemEnabled(index);
}

bool CPopupMenu::CheckItem(int32_t index, bool check)
{
    return HasMenuElseAlert(m_menu.GetMenuHandle()) && m_menu.CheckItem(index, check);
}

bool CPopupMenu::CheckAllItems(bool check)
{
    return m_menu.CheckAllItems(check);
}

bool CPopupMenu::IsItemChecked(int32_t index)
{
    return m_menu.IsItemChecked(index);
}

// Gives the stored value, which is id + 1 for an item from InsertItemWithId. SetItemId likewise
// stores what it is given, so pass id + 1 there if TrackPopupById is to return id.
int32_t CPopupMenu::GetItemId(int32_t index)
{
    return m_menu.GetItemId(index);
}

bool CPopupMenu::SetItemId(int32_t index, int32_t id)
{
    return m_menu.SetItemId(index, id);
}

CPopupMenu* CPopupMenu::GetSubMenu(int32_t index)
{
    PlatMenu* handle = PlatMenuGetSubMenu(m_menu.GetMenuHandle(), index);
    // The cast gives null for a missing submenu and for a framework popup that is not a CMenu, so
    // only submenus that belong to a CPopupMenu are found.
    auto* sub = dynamic_cast<CMenu*>(CHfcPopupMenu::FromHandle(handle));
    return sub != nullptr ? sub->m_pOwner : nullptr;
}

bool CPopupMenu::SetSubMenu(int32_t index, CPopupMenu* sub)
{
    // Only the link is made here. The submenu is not added to m_apLoadedSubMenus, so its lifetime
    // stays with the caller.
    if (sub == nullptr || !m_menu.SetSubMenu(index, &sub->m_menu)) {
        HfcDebugPrintf("CPopupMenu::SetSubMenu() - %s", "Failed to call SetMenuItemData().");
        return false;
    }
    return true;
}

int32_t CPopupMenu::TrackPopup(int32_t x, int32_t y, CHfcWindow* window, int32_t selectedIndex)
{
    return m_menu.TrackPopup(x, y, window, selectedIndex);
}

int32_t CPopupMenu::TrackPopup(int32_t x, int32_t y, void* screen, int32_t selectedIndex)
{
    return m_menu.TrackPopup(x, y, screen, selectedIndex);
}

int32_t CPopupMenu::TrackPopupById(int32_t x, int32_t y, CHfcWindow* window, int32_t markedItem)
{
    // The framework's 0 for nothing (or an unreadable value) becomes -1;
    // modulo 2^32, like the id + 1 stored by InsertItemWithId.
    const int32_t value = m_menu.TrackPopupById(x, y, window, markedItem);
    // A stored 8 gives 7 and 0 gives -1. The unsigned step lets the largest id, stored as
    // INT32_MIN, come back as INT32_MAX without signed overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
}
