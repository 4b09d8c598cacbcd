// What the bound push button, on/off LED and switch share: a widget drawn
// from an image strip, its value forwarded only when it changes, and its
// disabled state: the disabled image swapped in when the page gave one,
// else the control hidden; a press while disabled is taken and ignored.
// Hidden, the control restores its back image (or clears its rectangle).
#pragma once
#include "controls/CCustomControl.h"

class CHfcBmp;
class CHfcDrawContext;
class CHfcMouse;

template <class Widget>
class CCustomImageAdapter : public Widget, public CCustomControl {
public:
    void SetValue(int value) override
    {
        if (value != this->GetIntValue())
            this->SetIntValue(value, true);
    }
    int GetValue() override { return this->GetIntValue(); }
    void SetEnabled(bool enabled) override
    {
        const bool swaps = m_pDisabledStrip != nullptr;
        if (ChangeEnabled(this, enabled, swaps) && swaps)
            this->SetStrip(enabled ? m_pStrip : m_pDisabledStrip);
    }
    void Erase(CHfcDrawContext* ctx) override
    {
        this->DrawBackOrClear(ctx, this->GetParam().pBmpBack, this->GetParam().iBackX, this->GetParam().iBackY);
    }
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override
    {
        if (!CCustomControl::GetEnabled())
            return true;
        return Widget::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    }

protected:
    // The normal and the disabled image (null: hidden while disabled), kept
    // by the adapter's Create.
    void SetImages(CHfcBmp* strip, CHfcBmp* disabledStrip)
    {
        m_pStrip = strip;
        m_pDisabledStrip = disabledStrip;
    }

private:
    CHfcBmp* m_pStrip = nullptr;
    CHfcBmp* m_pDisabledStrip = nullptr;
};
