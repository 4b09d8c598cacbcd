// The binding of a graph widget that only displays or reports (the envelope
// curve, the LFO wave): the widget with the binding mix-in, a copy of the
// block the page created it with, and an erase that leaves the page's
// background (or a cleared area) behind. Enabling stores the mix-in's flag
// only: the page decides what a disabled graph means.
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"

class CHfcDrawContext;

template <class TWidget, class TParam, int kType>
class CCustomWidgetGraph : public TWidget, public CCustomControl {
public:
    CCustomWidgetGraph() : m_sCustomParam(TWidget::sm_mInitParam) {}

    bool Create(const TParam* param, int index, int kind)
    {
        if (param != nullptr)
            m_sCustomParam = *param;
        return TWidget::Create(param, index, kind);
    }
    void Erase(CHfcDrawContext* ctx) override
    {
        const TParam& p = this->GetParam();
        this->DrawBackOrClear(ctx, p.pBackBmp, p.iBackX, p.iBackY);
    }
    int GetControlType() override { return kType; }
    // The block as the page gave it.
    const TParam& GetCustomParam() const { return m_sCustomParam; }

private:
    TParam m_sCustomParam;
};
