// A display-only grid of characters (lines x columns) drawn from a 128-glyph
// bitmap font; character code c is the band at y = c x glyph height. The
// control owns its text buffer, line after line; a byte of 128 or more
// draws nothing, a zero byte draws glyph 0. Takes no input.
//
// Threads: main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlCharStaticTextParam {
    int32_t iX, iY;
    int32_t iWidth;     // 0: advance x columns
    int32_t iHeight;    // 0: glyph height x lines
    CHfcBmp* pBmpChar;  // required
    CHfcBmp* pBmpBack;  // null: none
    int32_t iBackX, iBackY;
    int32_t iAdvance;     // 0: the strip's width
    int32_t iCharHeight;  // 0: the strip's height / 128
    int32_t iLines;
    int32_t iColumns;
};

class CHfcCtrlCharStaticText : public CHfcControl {
public:
    CHfcCtrlCharStaticText();
    ~CHfcCtrlCharStaticText() override;

    // False, with the buffer freed, without a record or font or with fewer
    // than one line or column (the reason goes to the debug output).
    bool Create(const tagHfcCtrlCharStaticTextParam* param, int id, int data);
    // Frees the buffer, restores the default record, then the base.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // Copies at most `columns` characters of the text into the first line
    // and fills the rest of that line with zeros; null counts as empty.
    void SetPtrValue(void* text, bool dirty) override;

    // The font shown (an adapter swaps in its disabled font).
    void SetFont(CHfcBmp* font) { m_sParam.pBmpChar = font; }
    CHfcBmp* GetFont() const { return m_sParam.pBmpChar; }
    // The text buffer (lines x columns bytes, not zero-terminated when full).
    const char* GetTextBuffer() const { return m_pText.get(); }
    int GetColumns() const { return m_sParam.iColumns; }
    int GetLines() const { return m_sParam.iLines; }
    const tagHfcCtrlCharStaticTextParam& GetParam() const { return m_sParam; }

    static const tagHfcCtrlCharStaticTextParam sm_mDefaultParam;

protected:
    tagHfcCtrlCharStaticTextParam m_sParam;
    std::unique_ptr<char[]> m_pText;
};
