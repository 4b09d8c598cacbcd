// The CC-map value dialog.
#include "pages/CGlobalMapValueDialog.h"

#include <cstdio>

#include "framework/hfc/HfcUtility.h"
#include "pages/CGlobalEditCcMapPageLayer.h"

// Shows the block its caller passes in as a pop-up of CC assignments and hands the answer back
// through that same block. OnInitialize keeps the pointer and fills the list; OnEvent stores the
// chosen position on OK, or leaves the block unchanged on cancel, and ends the dialog. The block
// must therefore outlive the dialog.
const char* const CGlobalMapValueDialog::sm_pMacNibName = "main";
const char* const CGlobalMapValueDialog::sm_pDialogName = "DialogMapValue";

namespace {

void AddCcNumber(CGlobalMapValueDialog* dialog, int number)
{
    char text[32];
    // Pads to two digits: 7 becomes "CC# 07", 102 stays "CC# 102".
    std::snprintf(text, sizeof text, "CC# %02d", number);
    dialog->AddComboItem(CGlobalMapValueDialog::kItemValue, text);
}

}  // namespace

void CGlobalMapValueDialog::OnInitialize(void* userData)
{
    m_pBlock = static_cast<tagGlobalMapValueBlock*>(userData);
    ClearComboItem(kItemValue);
    if (m_pBlock == nullptr)
        return;
    SetDialogTitle(m_pBlock->szTitle);
    SetItemText(kItemName, m_pBlock->szName);
    if (m_pBlock->iKind == CGlobalEditCcMapPageLayer::kMapValueKind) {
        for (int i = 0; i < CGlobalEditCcMapPageLayer::kCcNumberCount; ++i) {
            const int number = CGlobalEditCcMapPageLayer::sm_aiCcNumberTable[i];
            if (number < 0)
                AddComboItem(kItemValue, "Off");
            else
                AddCcNumber(this, number);
        }
        // A stored assignment the table does not offer stays choosable.
        if (m_pBlock->iIndex == CGlobalEditCcMapPageLayer::kCcNumberCount)
            AddCcNumber(this, m_pBlock->iValue);
    } else {
        HfcDebugPrintf("Internal Error...\n");
    }
    // Selects by position, so the items must be in the list first.
    SetComboSelected(kItemValue, m_pBlock->iIndex);
    SetFocus(kItemValue);
}

void CGlobalMapValueDialog::OnEvent(uint32_t command, int32_t, void*)
{
    if (IsOk(command)) {
        // This is a list position, not a CC number; it has to be translated through the number
        // table.
        if (m_pBlock != nullptr)
            m_pBlock->iIndex = GetComboSelected(kItemValue);
        Exit(1);
    } else if (IsCancel(command)) {
        Exit(-1);
    }
}
