// One line of bitmap-font characters (6 x 9 pixels each) that a page fills
// with a text, such as a program name or a value name. Display only: a press
// is not taken. Disabled, it shows its disabled font when the page gave one
// and is hidden otherwise.
#pragma once
#include <cstdint>

#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlCharStaticText.h"

struct tagCustomStaticTextParam {
    int32_t iX, iY;
    int32_t iCharacters;
    CHfcBmp* pBmpChar;
    CHfcBmp* pBmpBack;      // null: none
    CHfcBmp* pBmpDisabled;  // null: hidden while disabled
};

class CCustomStaticText : public CHfcCtrlCharStaticText, public CCustomControl {
public:
    // The glyph cell of the page fonts.
    static constexpr int kCharWidth = 6;
    static constexpr int kCharHeight = 9;

    CCustomStaticText();

    bool Create(const tagCustomStaticTextParam* param, int id, int data);
    // Stores the value without a redraw (the text is what shows).
    void SetValue(int value) override { SetIntValue(value, false); }
    int GetValue() override { return GetIntValue(); }
    int GetMinValue() override { return GetMinIntValue(); }
    int GetMaxValue() override { return GetMaxIntValue(); }
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeStaticText; }
    // The text shown, at most size - 1 characters and a zero.
    void GetText(char* buffer, int size) override;

    // Takes a text that differs from the one shown, and marks dirty.
    void SetPtrValue(void* text, bool dirty) override;
    // With auto back offset the back image follows the text to its new place.
    bool Move(int x, int y, bool dirty) override;
    void Erase(CHfcDrawContext* ctx) override;

    const tagCustomStaticTextParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomStaticTextParam m_sCustomParam;
};
