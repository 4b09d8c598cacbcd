/*
 * Turns one status number into the enabled state and the wording of the main menu items. A table
 * of command groups, each with a bit mask over the statuses 1 to 15, decides what is enabled:
 * SetMenuStatus renames the status-dependent items and then walks the table, while
 * IsEnabledForStatus answers from the same table without touching a menu. Changes reach
 * CHfcMenuBar by command id through EnableItem, CheckItem and RenameItem, using the handle given
 * to Create. Before Create those three only log and return false, but the status is still stored.
 */
#include "shell/CCustomMenu.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CTNWResource.h"
#include "platform/core/PlatBytes.h"
#include "shell/AppGlobal.h"

namespace {

// The parameter takes exactly five characters, terminator included, so an id that is not four
// characters long does not compile. That is why "cut " carries a space.
constexpr uint32_t Cmd(const char (&s)[5])
{
    return PlatFourCC(s);
}

// The commands of a group switch together. A mask of 0x405 has bits 0, 2 and 10 set and so enables
// its group for statuses 1, 3 and 11. iCount must match the ids filled in, since the rest of
// aCommands is zero.
struct tagMenuGroup {
    uint32_t aCommands[4];
    int32_t iCount;
    uint32_t uMask;    // bit (status - 1) enables the group for status 1 to 15
    bool bOutOfRange;  // enabled for a status below 1 or above 15
};

// In the order they are applied.
const tagMenuGroup s_asGroup[] = {
    {{Cmd("EdRs")}, 1, 0x405, false},
    {{Cmd("MdRA"), Cmd("MdTA"), Cmd("MRAD"), Cmd("MWAD")}, 4, 0x2c05, false},
    // Status 11 disables receiving the current program but not sending it.
    {{Cmd("MdRC")}, 1, 0x23ff, true},
    {{Cmd("MdTC")}, 1, 0x27ff, true},
    {{Cmd("cut "), Cmd("copy"), Cmd("past"), Cmd("clea")}, 4, 0x6405, false},
    {{Cmd("PrPg"), Cmd("NxPg")}, 2, 0x3fa, true},
    {{Cmd("new "), Cmd("open")}, 2, 0x3fff, true},
    {{Cmd("save"), Cmd("svas")}, 2, 0x2fff, true},
};

bool GroupEnabled(const tagMenuGroup& g, int32_t status)
{
    // Tested first because status - 1 becomes a shift count, and a negative count is undefined.
    // Status 2 then looks at bit 1, which 0x3fa has and 0x405 lacks.
    if (status < 1 || status > 15)
        return g.bOutOfRange;
    return (g.uMask & (1u << (status - 1))) != 0;
}

juce::String Localized(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

// Spells the id for the debug lines, highest byte first: 0x63757420 becomes "cut ".
void IdText(uint32_t command, char out[5])
{
    out[0] = static_cast<char>((command >> 24) & 0xFF);
    out[1] = static_cast<char>((command >> 16) & 0xFF);
    out[2] = static_cast<char>((command >> 8) & 0xFF);
    out[3] = static_cast<char>(command & 0xFF);
    out[4] = '\0';
}

}  // namespace

bool CCustomMenu::Create(PlatMenuBar* menuBar)
{
    // A second call is refused and the first handle stays, as Destroy does not clear it.
    if (m_hMenu != nullptr)
        return false;
    m_hMenu = menuBar;
    return true;
}

bool CCustomMenu::IsEnabledForStatus(uint32_t command, int32_t status)
{
    // Each command stands in one group of the table, so the first match decides; a command in no
    // group counts as disabled.
    for (const tagMenuGroup& g : s_asGroup) {
        for (int32_t i = 0; i < g.iCount; ++i) {
            if (g.aCommands[i] == command)
                return GroupEnabled(g, status);
        }
    }
    return false;
}

void CCustomMenu::SetMenuStatus(int32_t status)
{
    const juce::String prev = Localized("MenuItemPrevItem");
    const juce::String next = Localized("MenuItemNextItem");
    m_iStatus = status;

    // The keys are in the order MdRA, MdTA, MdRC, MdTC, which the four RenameItem calls below rely
    // on.
    const char* suffix[4];
    if (status == 1) {
        suffix[0] = "MenuItemReceiveAllPrograms";
        suffix[1] = "MenuItemWriteAllPrograms";
        suffix[2] = "MenuItemReceiveProgram";
        suffix[3] = "MenuItemTransmitProgram";
    } else if (status == 12) {
        suffix[0] = "MenuItemReceiveGlobal";
        suffix[1] = "MenuItemWriteGlobal";
        suffix[2] = "MenuItemReceiveCurrent";
        suffix[3] = "MenuItemTransmitCurrent";
    } else {
        suffix[0] = "MenuItemReceiveAllItems";
        suffix[1] = "MenuItemTransmitAllItems";
        suffix[2] = "MenuItemReceiveCurrent";
        suffix[3] = "MenuItemTransmitCurrent";
    }
    RenameItem(Cmd("MdRA"), 0, Localized(suffix[0]));
    RenameItem(Cmd("MdTA"), 0, Localized(suffix[1]));
    RenameItem(Cmd("MdRC"), 0, Localized(suffix[2]));
    RenameItem(Cmd("MdTC"), 0, Localized(suffix[3]));

    if (status == 2) {
        RenameItem(Cmd("PrPg"), 0, Localized("MenuItemPrevProgram"));
        RenameItem(Cmd("NxPg"), 0, Localized("MenuItemNextProgram"));
    } else {
        RenameItem(Cmd("PrPg"), 0, prev);
        RenameItem(Cmd("NxPg"), 0, next);
    }

    // Results are ignored on purpose of the loop: a command that no item carries costs a debug
    // line and the remaining ones are still set.
    for (const tagMenuGroup& g : s_asGroup) {
        const bool enable = GroupEnabled(g, status);
        for (int32_t i = 0; i < g.iCount; ++i)
            EnableItem(g.aCommands[i], 0, enable);
    }
}

bool CCustomMenu::EnableItem(uint32_t command, int32_t /*item*/, bool enable)
{
    char id[5];
    IdText(command, id);
    if (m_hMenu == nullptr) {
        HfcDebugPrintf("CCustomMenu::EnableItem() - Not created (%4.4s)", id);
        return false;
    }
    if (!CHfcMenuBar::EnableCommand(m_hMenu, command, enable)) {
        HfcDebugPrintf("Failed to get item index (%4.4s)", id);
        return false;
    }
    return true;
}

bool CCustomMenu::CheckItem(uint32_t command, int32_t /*item*/, bool checked)
{
    char id[5];
    IdText(command, id);
    if (m_hMenu == nullptr) {
        HfcDebugPrintf("CCustomMenu::CheckItem() - Not created (%4.4s)", id);
        return false;
    }
    if (!CHfcMenuBar::CheckCommand(m_hMenu, command, checked)) {
        HfcDebugPrintf("Failed to get item index (%4.4s)", id);
        return false;
    }
    return true;
}

bool CCustomMenu::RenameItem(uint32_t command, int32_t /*item*/, const juce::String& text)
{
    char id[5];
    IdText(command, id);
    if (m_hMenu == nullptr) {
        HfcDebugPrintf("CCustomMenu::RenameItem() - Not created (%4.4s)", id);
        return false;
    }
    if (!CHfcMenuBar::SetCommandText(m_hMenu, command, text.toStdString())) {
        HfcDebugPrintf("Failed to get item index (%4.4s)", id);
        return false;
    }
    return true;
}
