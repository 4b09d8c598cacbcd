#pragma once
// The timbre EQ page: the low and high shelf of one timbre (frequency index
// and gain in half decibels, {4, 48..51, timbre}) as four number fields and
// a response graph whose two points are dragged. A drag becomes the table
// frequency at or below the point and the gain truncated to half
// decibels, written and sent; the graph follows from the program.
//
// Threads: main thread only.
#include "shell/CEditLayerBase.h"

class CTimbreEqEditLayer : public CEditLayerBase {
public:
    enum : int32_t { kWidth = 342, kHeight = 166 };
    // The shown values before the first refresh: no parameter has it, so
    // the first refresh always computes.
    static constexpr int kUnshown = 255;

    // A 342 x 166 page at 0, 0.
    bool Create(CHfcWindow* window);
    using CEditLayerBase::Create;
    bool OnCreate() override;
    // The graph through UpdateEqGraph, the fields through the base.
    void UpdateParameter(int index) override;
    // Recomputes the graph when one of the four EQ values changed, then
    // selects the band dragged last.
    void UpdateEqGraph(int index);
    // A drag of a graph point (a message of kind 0).
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* message) override;
    // No pop-up for the graph.
    bool OnMessageWindowShowing(CHfcControl* control) override;

    // The largest index whose table frequency is at most f; 0 below the
    // first.
    static int GetEqLowFreqIndex(float f);
    static int GetEqHighFreqIndex(float f);

    int GetDraggedBand() const { return m_iDraggedBand; }
    int GetSelectedBand() const { return m_iSelectedBand; }

private:
    // {4, 50}, {4, 51}, {4, 48}, {4, 49} as last given to the graph.
    int m_aiShown[4] = {kUnshown, kUnshown, kUnshown, kUnshown};
    int m_iDraggedBand = 0;
    int m_iSelectedBand = kUnshown;
};
