// The bound filter graphs of the program page: filter A (multimode) and
// filter B (low-pass, high-pass, band-pass or comb), each its widget with the
// binding mix-in. The page creates them read-only and refreshes them with
// SetFilterType and SetFilterValue when the filter parameters change.
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"
#include "controls/CQDCtrlTorvelFilterAGraph.h"
#include "controls/CQDCtrlTorvelFilterBGraph.h"

template <class TGraph, int kType>
class CCustomFilterGraphAdapter : public TGraph, public CCustomControl {
public:
    bool Create(const tagQDCtrlFilterGraphParam* param, int index, int kind)
    {
        return TGraph::Create(param, index, kind);
    }
    // A disabled graph is drawn dimmed and takes no input.
    void SetEnabled(bool enabled) override
    {
        CCustomControl::m_bEnabled = enabled;
        if (enabled)
            this->Enable(true);
        else
            this->Disable(true);
    }
    void SetControlReadOnly(bool readOnly) override
    {
        CCustomControl::SetControlReadOnly(readOnly);
        this->SetReadOnly(readOnly);
    }
    // The back image, or a cleared rectangle without one.
    void Erase(CHfcDrawContext* ctx) override
    {
        const tagQDCtrlFilterGraphParam& p = this->GetParam();
        this->DrawBackOrClear(ctx, p.pBackBmp, p.iBackX - 2, p.iBackY - 2);
    }
    int GetControlType() override { return kType; }
};

class CCustomTorvelFilterA : public CCustomFilterGraphAdapter<CQDCtrlTorvelFilterAGraph, kCustomTypeTorvelFilterA> {};

class CCustomTorvelFilterB : public CCustomFilterGraphAdapter<CQDCtrlTorvelFilterBGraph, kCustomTypeTorvelFilterB> {};
