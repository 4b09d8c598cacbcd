// The knob-assign menu: the root of categories and their submenus of
// assignable parameters, numbered as the knob-assign rows are.
#include "shell/CKnobAssignMenu.h"

#include <juce_core/juce_core.h>

#include "framework/ef/CEfStringTable.h"
#include "framework/hfc/HfcString.h"
#include "framework/services/CPopupMenu.h"

namespace {

// Items of each category; category 0 is the root's own "no assignment"
// item. The numbers run on from 1 across the categories in this order.
const int32_t s_aiNumCategoryItems[CKnobAssignMenu::kNumCategories] = {0, 8, 7, 3, 8, 2, 6, 2, 6, 3, 9};

// The two LFO frequencies: with tempo sync on, the same knob sets the sync
// note instead, and the menu says so.
constexpr int32_t kLfo1Frequency = 27;
constexpr int32_t kLfo2Frequency = 28;

// A missing table or entry gives an empty text, as a copy of a missing
// string is empty.
juce::String TableText(const char* key, int32_t index)
{
    CEfStringTable* table = GetStringTable();
    const char* text = table != nullptr ? table->GetString(key, index) : nullptr;
    return HfcStringFromUtf8(text);
}

}  // namespace

CKnobAssignMenu::CKnobAssignMenu(bool lfo1Sync, bool lfo2Sync) : m_bLfo1Sync(lfo1Sync), m_bLfo2Sync(lfo2Sync) {}

CKnobAssignMenu::~CKnobAssignMenu()
{
    DestroyMenu();
}

int32_t CKnobAssignMenu::GetCategoryOf(int32_t number)
{
    if (number == 0)
        return 0;
    int32_t last = 0;
    for (int32_t c = 1; c < kNumCategories; ++c) {
        last += s_aiNumCategoryItems[c];
        if (number >= 1 && number <= last)
            return c;
    }
    return -1;
}

int32_t CKnobAssignMenu::Execute(int32_t x, int32_t y, CHfcWindow* window)
{
    int32_t result = kCancelled;
    if (CreateMenu()) {
        // The pointer starts on the category of the present assignment (a
        // 1-based item of the root), so a small change is a short move.
        const int32_t category = GetCategoryOf(m_iSelectedItem);
        result = m_pRootMenu->TrackPopupById(x, y, window, category >= 0 ? category + 1 : 0);
    }
    DestroyMenu();
    return result;
}

bool CKnobAssignMenu::CreateMenu()
{
    DestroyMenu();
    m_pRootMenu = new CPopupMenu;
    if (!m_pRootMenu->Create(0) || !m_pRootMenu->InsertItemWithId(0, 0, TableText("KnobAssignCategory", 0))) {
        DestroyMenu();
        return false;
    }
    if (m_iSelectedItem == 0)
        m_pRootMenu->CheckItem(0, true);

    int32_t number = 1;
    for (int32_t c = 1; c < kNumCategories; ++c) {
        CPopupMenu* sub = new CPopupMenu;
        m_apSubMenu[c - 1] = sub;
        if (!sub->Create(c + 1)) {
            DestroyMenu();
            return false;
        }
        for (int32_t i = 0; i < s_aiNumCategoryItems[c]; ++i, ++number) {
            juce::String text = TableText("KnobAssign", number);
            if (number == kLfo1Frequency && m_bLfo1Sync)
                text = TableText("KnobAssignLfoSync", 0);
            else if (number == kLfo2Frequency && m_bLfo2Sync)
                text = TableText("KnobAssignLfoSync", 1);
            sub->InsertItemWithId(i, number, text);
            if (number == m_iSelectedItem)
                sub->CheckItem(i, true);
        }
        m_pRootMenu->InsertItemWithId(c, c, TableText("KnobAssignCategory", c));
        m_pRootMenu->SetSubMenu(c, sub);
    }
    return true;
}

void CKnobAssignMenu::DestroyMenu()
{
    // The root first: it must not point at submenus that are gone.
    delete m_pRootMenu;
    m_pRootMenu = nullptr;
    for (CPopupMenu*& sub : m_apSubMenu) {
        delete sub;
        sub = nullptr;
    }
}
