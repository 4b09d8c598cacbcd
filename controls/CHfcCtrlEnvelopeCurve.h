// An envelope drawn as N points joined by straight or curved segments, whose
// points the user drags. Each point has a level (its height) and a time (how
// far it stands from the point before it, as a share of one equal slot per
// segment), and the shape of the segment that ends at it.
//
// The widget never moves its points from the mouse: a drag reports the value
// the dragged point would take, bracketed by OnHfcCtrlBeginEdit and
// OnHfcCtrlEndEdit (the end comes with the loss of the capture, however it is
// lost); the page writes the envelope parameters and sends the points back.
//
// Threads: main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "controls/GraphDrawing.h"
#include "framework/hfc/CHfcControl.h"

class CHfcBmp;

struct tagHfcCtrlEnvelopeCurveParam {
    int32_t iX;
    int32_t iY;
    int32_t iWidth;
    int32_t iHeight;
    CHfcBmp* pBackBmp;  // null: the area is cleared
    int32_t iBackX;     // source point of the back image
    int32_t iBackY;
    int32_t iPointCount;  // at least 2
    int32_t iPointSize;   // side of a point's square, pixels
    int32_t iMinValue;    // of levels and times
    int32_t iMaxValue;
    uint32_t uLineColor;
    uint32_t uDragFill;  // the dragged point
    uint32_t uDragFrame;
    uint32_t uPointFill;  // the others
    uint32_t uPointFrame;
};

class CHfcCtrlEnvelopeCurve : public CHfcControl {
public:
    // One point. The time of point 0 is not used; curve is the shape of the
    // segment from the point before: 0, 1, 2 convex of decreasing strength,
    // 4 concave, 3 and any other value straight.
    struct tagEnvelopeValue {
        int32_t iIndex;
        int32_t iLevel;
        int32_t iTime;
        int32_t iCurve;
    };

    static constexpr int kCurveRows = 5;
    static constexpr int kCurveSamples = 256;
    static constexpr int kStraight = 3;
    // The segment shapes sampled at u = j / 255, each rising from 0 to 1:
    // (1 - e^(-a u)) / (1 - e^(-a)); row 3 (straight) is zeros, never read.
    static const std::array<std::array<double, kCurveSamples>, kCurveRows> sm_afCurveTable;
    static const tagHfcCtrlEnvelopeCurveParam sm_mInitParam;

    CHfcCtrlEnvelopeCurve();
    ~CHfcCtrlEnvelopeCurve() override;

    // False (nothing created) for a null block, an area below 1 x 1 or fewer
    // than two points. Every point starts as {i, 0, 0, straight}.
    bool Create(const tagHfcCtrlEnvelopeCurveParam* param, int index, int kind);
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // The back image over the rectangle, when there is one.
    void Erase(CHfcDrawContext* ctx) override;

    // Point v->iIndex: level, time and curve; recomputes the points.
    void SetEnvelopeValue(const tagEnvelopeValue* v, bool redraw);
    // Point `index` (v->iIndex is not read); recomputes with `recalc`.
    void SetEnvelopeValue(int index, const tagEnvelopeValue* v, bool redraw, bool recalc);
    void SetPtrValue(void* value, bool redraw) override;
    // False for an index outside the points or before Create.
    bool GetEnvelopeValue(tagEnvelopeValue* out, int index) const;
    // Every point gets the level, time and curve of `v`.
    void SetEnvelopeAllValue(const tagEnvelopeValue* v, bool redraw);
    // All points into out[0 .. N); false before Create.
    bool GetEnvelopeAllValue(tagEnvelopeValue* out) const;
    void CalcPoints();

    int GetPointCount() const { return static_cast<int>(m_asValues.size()); }
    // Point in control pixels ({0, 0} outside the points).
    tagHfcPoint GetPoint(int index) const;
    int GetDraggedPoint() const { return m_iDragPoint; }
    // The segment that ends at point i (1 .. N - 1) as drawn, in control
    // pixels: one step per pixel column along its shape, or one straight line.
    std::vector<tagGraphLine> GetSegmentLines(int i) const;
    const tagHfcCtrlEnvelopeCurveParam& GetParam() const { return m_sParam; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

private:
    // The highest-numbered point whose hit box holds (x, y), -1 none.
    int HitPoint(int x, int y) const;

    tagHfcCtrlEnvelopeCurveParam m_sParam;
    std::vector<tagEnvelopeValue> m_asValues;
    std::vector<tagHfcPoint> m_asPoints;
    int m_iDragPoint;  // -2 none
    tagEnvelopeValue m_sReport;
    CGraphCanvas m_mCanvas;
};
