// The bound character display.
#include "controls/CCustomStaticText.h"

#include <algorithm>
#include <cstring>

// Shows one line of text in a bitmap font and redraws it when the text changes. Create sizes the
// widget from the glyph cell and the character count. SetPtrValue compares a new text with the
// fader-free text buffer before storing it, and GetText copies that buffer out.
CCustomStaticText::CCustomStaticText() : m_sCustomParam{0, 0, 0, nullptr, nullptr, nullptr} {}

bool CCustomStaticText::Create(const tagCustomStaticTextParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    const tagHfcPoint back = GetBackSource(param->iX, param->iY);
    const tagHfcCtrlCharStaticTextParam widget = {param->iX,       param->iY,       0,      0,
                                                  param->pBmpChar, param->pBmpBack, back.x, back.y,
                                                  kCharWidth,      kCharHeight,     1,      param->iCharacters};
    return CHfcCtrlCharStaticText::Create(&widget, id, data);
}

void CCustomStaticText::SetEnabled(bool enabled)
{
    const bool swaps = m_sCustomParam.pBmpDisabled != nullptr;
    // Without a disabled font the font stays as it is.
    if (ChangeEnabled(this, enabled, swaps) && swaps)
        SetFont(enabled ? m_sCustomParam.pBmpChar : m_sCustomParam.pBmpDisabled);
}

void CCustomStaticText::GetText(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const char* text = GetTextBuffer();
    const size_t shown = text != nullptr ? strnlen(text, static_cast<size_t>(GetColumns())) : 0;
    // One byte is kept for the zero: a size of 5 copies "Pian" from "Piano", and a size of 1 gives
    // an empty string.
    const size_t n = std::min(shown, static_cast<size_t>(size - 1));
    if (n > 0)
        std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

void CCustomStaticText::SetPtrValue(void* text, bool)
{
    const char* current = GetTextBuffer();
    if (current == nullptr)
        return;
    const char* next = text != nullptr ? static_cast<const char*>(text) : "";
    // Over the longer of the two (as far as the line holds): a shorter text
    // is a change too.
    const size_t columns = static_cast<size_t>(GetColumns());
    const size_t shownLength = strnlen(current, columns);
    const size_t nextLength = strnlen(next, columns);
    // "Pad" after "Pad 2" differs in length, 3 against 5, so it is stored although its characters
    // match.
    if (shownLength == nextLength && std::memcmp(current, next, nextLength) == 0)
        return;
    CHfcCtrlCharStaticText::SetPtrValue(text, false);
    SetDirty(true);
}

bool CCustomStaticText::Move(int x, int y, bool dirty)
{
    if (GetAutoBackOffset()) {
        // Erase reads these offsets, so they must move with the text.
        m_sParam.iBackX = x;
        m_sParam.iBackY = y;
    }
    return CHfcCtrlCharStaticText::Move(x, y, dirty);
}

void CCustomStaticText::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}
