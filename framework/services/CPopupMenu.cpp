#include "framework/services/CPopupMenu.h"

#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcRect.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CAlert.h"
#include "platform/qt/PlatMenu.h"

#include <map>
#include <string>

namespace {

std::map<PlatMenu*, CPopupMenu*>& Registry()
{
    static std::map<PlatMenu*, CPopupMenu*> s;
    return s;
}

// The platform's item text holds at most 255 characters.
std::string Bounded(const juce::String& text)
{
    return text.substring(0, 255).toStdString();
}

} // namespace

CPopupMenu::CPopupMenu() = default;

CPopupMenu::~CPopupMenu()
{
    Destroy();
}

bool CPopupMenu::Create(int32_t menuId)
{
    if (m_hMenu != nullptr) {
        HfcDebugPrintf("CPopupMenu::Create() - %s", "Already created.");
        return false;
    }
    m_hMenu = PlatCreateMenu(std::string());
    if (m_hMenu == nullptr) {
        HfcDebugPrintf("CPopupMenu::Create() - %s", "Failed to call CreateNewMenu().");
        return false;
    }
    m_iMenuId = menuId;
    Registry()[m_hMenu] = this;
    return true;
}

bool CPopupMenu::Load(int32_t /*resourceId*/)
{
    return false;
}

bool CPopupMenu::LoadFromNib(const char* /*nibName*/, const char* /*menuName*/)
{
    return false;
}

bool CPopupMenu::Destroy()
{
    if (m_hMenu == nullptr)
        return false;
    Registry().erase(m_hMenu);
    PlatDisposeMenu(m_hMenu);
    m_hMenu = nullptr;
    return true;
}

bool CPopupMenu::InsertItem(int32_t index, int32_t id, const juce::String& text)
{
    if (m_hMenu == nullptr || !PlatMenuInsertItem(m_hMenu, index, " ", 0, 0))
        return false;
    PlatMenuSetItemText(m_hMenu, index, Bounded(text));
    PlatMenuSetItemRef(m_hMenu, index, id);
    return true;
}

bool CPopupMenu::InsertItemWithId(int32_t index, int32_t id, const juce::String& text)
{
    if (m_hMenu == nullptr || !PlatMenuInsertItem(m_hMenu, index, Bounded(text), 0, 0))
        return false;
    return PlatMenuSetItemRef(m_hMenu, index, static_cast<int64_t>(id) + 1);
}

bool CPopupMenu::DeleteItem(int32_t index)
{
    if (!PlatMenuDeleteItem(m_hMenu, index)) {
        MessageAlert("Failed to remove menu item.", "CPopupMenu::DeleteItem");
        return false;
    }
    return true;
}

bool CPopupMenu::RenameItem(int32_t index, const juce::String& text)
{
    return PlatMenuSetItemText(m_hMenu, index, Bounded(text));
}

bool CPopupMenu::GetItemText(int32_t index, juce::String& text)
{
    std::string t;
    if (!PlatMenuGetItemText(m_hMenu, index, &t))
        return false;
    text = juce::String::fromUTF8(t.c_str()).substring(0, 255);
    return true;
}

bool CPopupMenu::EnableItem(int32_t index, bool enable)
{
    if (m_hMenu == nullptr) {
        MessageAlert("MenuRef = 0.", "HFC Error");
        return false;
    }
    return PlatMenuEnableItem(m_hMenu, index, enable);
}

bool CPopupMenu::EnableAllItems(bool enable)
{
    if (m_hMenu == nullptr)
        return false;
    for (int32_t i = 0; i < PlatMenuItemCount(m_hMenu); ++i)
        PlatMenuEnableItem(m_hMenu, i, enable);
    return true;
}

int32_t CPopupMenu::GetNumItems()
{
    return PlatMenuItemCount(m_hMenu);
}

bool CPopupMenu::IsItemEnabled(int32_t index)
{
    return PlatMenuIsItemEnabled(m_hMenu, index);
}

bool CPopupMenu::CheckItem(int32_t index, bool check)
{
    if (m_hMenu == nullptr) {
        MessageAlert("MenuRef = 0.", "HFC Error");
        return false;
    }
    return PlatMenuCheckItem(m_hMenu, index, check);
}

bool CPopupMenu::CheckAllItems(bool check)
{
    if (m_hMenu == nullptr)
        return false;
    for (int32_t i = 0; i < PlatMenuItemCount(m_hMenu); ++i)
        PlatMenuCheckItem(m_hMenu, i, check);
    return true;
}

bool CPopupMenu::IsItemChecked(int32_t index)
{
    return PlatMenuIsItemChecked(m_hMenu, index);
}

int32_t CPopupMenu::GetItemId(int32_t index)
{
    int64_t v = 0;
    return PlatMenuGetItemRef(m_hMenu, index, &v) ? static_cast<int32_t>(v) : 0;
}

bool CPopupMenu::SetItemId(int32_t index, int32_t id)
{
    return PlatMenuSetItemRef(m_hMenu, index, id);
}

CPopupMenu* CPopupMenu::GetSubMenu(int32_t index)
{
    PlatMenu* sub = PlatMenuGetSubMenu(m_hMenu, index);
    auto it = Registry().find(sub);
    return it == Registry().end() ? nullptr : it->second;
}

bool CPopupMenu::SetSubMenu(int32_t index, CPopupMenu* sub)
{
    if (m_hMenu == nullptr || sub == nullptr || sub->m_hMenu == nullptr ||
        !PlatMenuSetSubMenu(m_hMenu, index, sub->m_hMenu)) {
        HfcDebugPrintf("CPopupMenu::SetSubMenu() - %s", "Failed to call SetMenuItemData().");
        return false;
    }
    return true;
}

int32_t CPopupMenu::Track(int32_t x, int32_t y, CHfcWindow* window, int32_t under, PlatMenu** chosen)
{
    *chosen = nullptr;
    tagHfcPoint p{x, y};
    if (window != nullptr)
        window->LocalToGlobal(&p);
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->ReleaseCapture();
    return PlatTrackPopupMenu(m_hMenu, p.x, p.y, under, chosen);
}

int32_t CPopupMenu::TrackPopup(int32_t x, int32_t y, CHfcWindow* window, int32_t selectedIndex)
{
    m_bCancel = false;
    if (m_hMenu == nullptr)
        return 0;
    PlatMenu* chosen = nullptr;
    const int32_t index = Track(x, y, window, selectedIndex, &chosen);
    if (index < 0 || chosen == nullptr)
        return -1;
    int32_t menuId = 0;
    if (chosen != m_hMenu) {
        auto it = Registry().find(chosen);
        menuId = it != Registry().end() ? it->second->m_iMenuId : 0;
    }
    const uint32_t combined = (static_cast<uint32_t>(menuId & 0xFFFF) << 16) |
                              static_cast<uint32_t>((index + 1) & 0xFFFF);
    return static_cast<int32_t>(combined) - 1;
}

int32_t CPopupMenu::TrackPopup(int32_t x, int32_t y, void* /*screen*/, int32_t selectedIndex)
{
    return TrackPopup(x, y, static_cast<CHfcWindow*>(nullptr), selectedIndex);
}

int32_t CPopupMenu::TrackPopupById(int32_t x, int32_t y, CHfcWindow* window, int32_t markedItem)
{
    m_bCancel = false;
    if (m_hMenu == nullptr)
        return -1;
    PlatMenu* chosen = nullptr;
    const int32_t index = Track(x, y, window, markedItem - 1, &chosen);
    int64_t v = 0;
    if (index < 0 || chosen == nullptr || !PlatMenuGetItemRef(chosen, index, &v))
        return -1;
    return static_cast<int32_t>(v - 1);
}
