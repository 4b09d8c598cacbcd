// The common widget of the two filter response graphs: the parameter block,
// the filter type, the handle values ({a, b} = {resonance + 127, 2 x cutoff})
// and their points, the background, the overlay, the handles and the way a
// response is plotted as a filled curve; each subclass computes its own
// curve. The response maths shared by both filters are plain functions here.
//
// Every graph the pages place is a read-only display that its page refreshes
// when the filter parameters change. An editable graph lets the user drag a
// handle or step it with the arrow keys; it reports {index, a, b} and never
// moves its own handle.
//
// Threads: main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "controls/GraphDrawing.h"
#include "framework/hfc/CHfcControl.h"

class CHfcBmp;

struct tagQDCtrlFilterGraphParam {
    int32_t iX;  // the drawing area in the page; the control reaches 2 pixels
    int32_t iY;  // further up and left and 4 further down and right
    int32_t iWidth;
    int32_t iHeight;
    CHfcBmp* pBackBmp;     // null: the area is cleared
    CHfcBmp* pOverlayBmp;  // drawn over the background; null none
    int32_t iBackX;        // source point of the back and overlay images
    int32_t iBackY;
    int32_t iFilterType;
    int32_t iHandleSize;  // 0 draws no handle
    CHfcBmp* pHandleBmp;
    int32_t iMinValue;  // of the handle values
    int32_t iMaxValue;
    uint32_t uLineColor;
    uint32_t uFillColor;
    uint32_t uReserved15;
    uint32_t uReserved16;
    uint32_t uHandleFill;
    uint32_t uHandleFrame;
    float fReserved19;
    float fDragRatio;    // drag speed: at 10 a dragged handle keeps up with the pointer
    int32_t iArrowStep;  // the left arrow adds this - 2 to b, the right 2 - this
};

// One handle: a = resonance + 127, b = 2 x cutoff.
struct tagFilterValue {
    int32_t iIndex;
    int32_t iA;
    int32_t iB;
};

// A second-order section: numerator b0, b1, b2 over 1, a1, a2.
struct tagFilterSection {
    double fB0;
    double fB1;
    double fB2;
    double fA1;
    double fA2;
};

// The terms of the multimode filter at a cutoff and resonance (0..127,
// clamped): the warped cutoff G, the damping r and the section's F and Q,
// with its denominator a1, a2.
struct tagMultimodeTerms {
    double fG;
    double fR;
    double fF;
    double fQ;
    double fA1;
    double fA2;
};
tagMultimodeTerms FilterGraphMultimodeTerms(int cutoff, int resonance);

// Normalised frequency of column i of w: 0.0005 x 1000^(i / (w - 1)), from
// 0.0005 to 0.5 of the sample rate (a one-column graph samples 0.0005).
double FilterGraphColumnFrequency(int column, int width);
// 10 ln(|N|^2 / |D|^2) of the section at normalised frequency fn.
double FilterGraphSectionValue(const tagFilterSection& s, double fn);
// -10 ln |1 - fb e^(-j 2 pi fn D)| of a comb of delay D samples and feedback fb.
double FilterGraphCombValue(double delay, double feedback, double fn);

class CQDCtrlFilterGraph : public CHfcControl {
public:
    static const tagQDCtrlFilterGraphParam sm_mInitParam;
    // Room for two handles; every type shows one.
    static constexpr int kMaxHandles = 2;
    // A column below this value is a gap in the curve.
    static constexpr double kGapValue = -90.0;

    CQDCtrlFilterGraph();
    ~CQDCtrlFilterGraph() override;

    // False (nothing created) for a null block or an area below 1 x 1.
    bool Create(const tagQDCtrlFilterGraphParam* param, int index, int kind);
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // The back image over the control, when there is one.
    void Erase(CHfcDrawContext* ctx) override;

    void SetFilterType(int type, bool redraw);
    int GetFilterType() const { return m_iFilterType; }
    // Stores a and b in handle v->iIndex (or `index`), recomputes the points
    // and selects it; other indexes are ignored.
    void SetFilterValue(const tagFilterValue* v, bool redraw);
    void SetFilterValue(int index, const tagFilterValue* v, bool redraw);
    void SetPtrValue(void* value, bool redraw) override;
    // False for an index outside the handles or before Create.
    bool GetFilterValue(tagFilterValue* out, int index) const;
    // Every handle gets the a and b of `v`.
    void SetFilterAllValue(const tagFilterValue* v, bool redraw);
    // a and b of every handle into out[0 .. handle count).
    bool GetFilterAllValue(tagFilterValue* out) const;
    void CalcPoints();
    virtual int ConvertCutoffValue(int v) { return v; }

    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }
    int GetHandleCount() const { return m_iHandleCount; }
    int GetSelectedHandle() const { return m_iSelectedHandle; }
    int GetDraggedHandle() const { return m_iDragHandle; }
    // Handle point in drawing-area pixels.
    tagHfcPoint GetHandlePoint(int index) const;
    const tagQDCtrlFilterGraphParam& GetParam() const { return m_sParam; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    bool OnKeyDown(int key, int character, int modifiers) override;
    bool OnKeyRepeat(int key, int character, int modifiers) override;

    // The curve of the last Draw in the control's pixels: the line segments,
    // and the fill under them as one bar per pixel column down to h + 1.
    const std::vector<tagGraphLine>& GetFillBars() const { return m_asFillBars; }
    const std::vector<tagGraphLine>& GetCurveLines() const { return m_asCurveLines; }

protected:
    // The subclass's curve for the stored type, cutoff and resonance (0..127),
    // through PlotBegin and PlotColumn.
    virtual void BuildCurve(int cutoff, int resonance) = 0;
    // Plots one column of a curve at (x, value) relative to the control's
    // top-left corner, y = 0.6 h - yScale h x value.
    void PlotBegin();
    void PlotColumn(double x, double value, double yScale);
    // The multimode curve of a section, one column per pixel.
    void BuildSectionCurve(const tagFilterSection& s);
    // x of a column for a narrow graph (below 51 pixels), for both curves.
    double NarrowColumnX(double fn) const;
    void FillUnder(const tagGraphLine& line);

    void DrawHandle(int index);
    int HitHandle(int x, int y) const;
    void ReportHandle(int index, int a, int b);

    tagQDCtrlFilterGraphParam m_sParam;
    int m_iFilterType;
    int m_iHandleCount;
    tagFilterValue m_asHandles[kMaxHandles];
    tagHfcPoint m_asPoints[kMaxHandles];
    int m_iSelectedHandle;
    int m_iDragHandle;  // -2 none
    bool m_bReadOnly;
    float m_fDragA;  // the drag's values, moved by the pointer's motion
    float m_fDragB;
    tagHfcPoint m_sLastPoint;
    tagFilterValue m_sReport;

private:
    std::vector<tagGraphLine> m_asFillBars;
    std::vector<tagGraphLine> m_asCurveLines;
    bool m_bPlotStarted;
    bool m_bPlotGap;
    double m_fPlotX;
    double m_fPlotY;
    CGraphCanvas m_mCanvas;
};
