// The program-information dialog.
#include "shell/CProgramInfoDialog.h"

#include "framework/ef/CEfStringTable.h"

#include <cstring>

namespace {

// In UTF-8 every byte of a character outside ASCII is 0x80 or above, so one such byte is enough to
// refuse the text. The bytes are read as unsigned because a signed char would be negative there
// and slip past the comparison.
bool SingleBytes(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p >= 0x80)
            return false;
    }
    return true;
}

// Copies at most length characters and adds the terminator, so dst needs length + 1 bytes: 8 for
// the name goes with szName[9]. A longer text is cut without notice.
void CopyCut(char* dst, const char* src, size_t length)
{
    const size_t n = strnlen(src, length);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

// The record belongs to the caller and must outlive the dialog, since OK writes into it. A null
// record leaves the fields unfilled.
void CProgramInfoDialog::OnInitialize(void* userData)
{
    m_pInfo = static_cast<tagProgramInformation*>(userData);
    ClearComboItem(kItemCategory);
    CEfStringTable* table = GetStringTable();
    for (int32_t i = 0; i < kNumCategories; ++i) {
        // A missing name still adds an empty line, so that the list index stays equal to the
        // category number.
        const char* name = table != nullptr ? table->GetString("Category", i) : nullptr;
        AddComboItem(kItemCategory, name != nullptr ? name : "");
    }
    if (m_pInfo != nullptr) {
        SetItemText(kItemName, m_pInfo->bName ? m_pInfo->szName : "");
        SetItemText(kItemProgrammer, m_pInfo->bProgrammer ? m_pInfo->szProgrammer : "");
        SetItemText(kItemComment, m_pInfo->bComment ? m_pInfo->szComment : "");
        // A category that differs between the programs, or one outside 0 to 15, shows as entry 0.
        const int32_t category = m_pInfo->bCategory ? m_pInfo->iCategory : 0;
        SetComboSelected(kItemCategory, category >= 0 && category < kNumCategories ? category : 0);
    }
    SetFocus(kItemName);
}

void CProgramInfoDialog::OnEvent(uint32_t command, int32_t param, void* userData)
{
    (void)param, (void)userData;
    if (IsCancel(command)) {
        Exit(-1);
        return;
    }
    if (!IsOk(command))
        return;
    // The texts are read into local buffers first, so a refused character in any of them leaves
    // the whole record unchanged.
    char name[256];
    char programmer[256];
    char comment[256];
    GetItemText(kItemName, name, sizeof name);
    GetItemText(kItemProgrammer, programmer, sizeof programmer);
    GetItemText(kItemComment, comment, sizeof comment);
    // The instrument's texts are single bytes; the caller tells the user.
    if (!SingleBytes(name) || !SingleBytes(programmer) || !SingleBytes(comment)) {
        Exit(kResultNotSingleByte);
        return;
    }
    if (m_pInfo != nullptr) {
        CopyCut(m_pInfo->szName, name, 8);
        CopyCut(m_pInfo->szProgrammer, programmer, 24);
        CopyCut(m_pInfo->szComment, comment, 64);
        const int32_t category = GetComboSelected(kItemCategory);
        m_pInfo->iCategory = category < 0 ? 0 : category;
        // After OK each field counts as holding a value, including one that started empty because
        // the programs differed.
        m_pInfo->bName = m_pInfo->bCategory = m_pInfo->bProgrammer = m_pInfo->bComment = true;
    }
    Exit(1);
}
