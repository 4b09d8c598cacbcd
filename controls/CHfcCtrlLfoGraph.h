// A few cycles of a low-frequency oscillator's wave, drawn as a polyline with
// one point per pixel column, from the wave, shape, start phase and rate the
// page sets from the LFO parameters. A display: it takes no mouse input and
// reports nothing.
//
// The setters only store; the page calls them and then Calc, which computes
// the points once, so a tick redraws the stored points and computes nothing.
// The wave values are plain functions (LfoGraphWaveValue), in single
// precision.
//
// Threads: main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "controls/GraphDrawing.h"
#include "framework/hfc/CHfcControl.h"

class CHfcBmp;

struct tagHfcCtrlLfoGraphParam {
    int32_t iX;
    int32_t iY;
    int32_t iWidth;
    int32_t iHeight;
    CHfcBmp* pBackBmp;  // null: the area is cleared
    int32_t iBackX;     // source point of the back image
    int32_t iBackY;
    uint32_t uLineColor;
    int32_t iSync;     // non-zero: the fixed rate, whatever the frequency
    float fFixedRate;  // cycles across the width
    float fMinRate;    // cycles across the width at frequency 0
    float fMaxRate;    // and at 127
};

// The waves the graph draws.
enum : int {
    kLfoGraphSaw = 0,
    kLfoGraphSquare = 1,
    kLfoGraphSquarePlus = 2,  // the square's upper half: 1 then 0
    kLfoGraphTriangle = 3,
    kLfoGraphSine = 4,
    kLfoGraphSampleHold = 5,
    kLfoGraphNone = 7,  // after Create: nothing is drawn
};

// The value in [-1, 1] of a wave at phase p (0 <= p < 1) with shape factor s
// (-1 to 1). The triangle's phase is taken as given (the graph shifts it by a
// quarter cycle); the sample-and-hold wave needs its levels and is not here.
float LfoGraphWaveValue(int wave, float p, float s);
// The sample-and-hold value at phase p in hold period k (counted in wraps of
// the phase): level k, gliding toward level k + 1 by the shape factor s.
float LfoGraphHoldValue(int k, float p, float s);

class CHfcCtrlLfoGraph : public CHfcControl {
public:
    static const tagHfcCtrlLfoGraphParam sm_mInitParam;
    // The levels the sample-and-hold wave steps through, in order.
    static const float sm_afHoldValueTable[9];

    CHfcCtrlLfoGraph();
    ~CHfcCtrlLfoGraph() override;

    // False (nothing created) for a null block or an area below 1 x 1.
    bool Create(const tagHfcCtrlLfoGraphParam* param, int index, int kind);
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // The back image over the rectangle, when there is one.
    void Erase(CHfcDrawContext* ctx) override;

    // 0 to 5; other values are ignored.
    void SetWave(int wave);
    // Shape factor v / 63.
    void SetShape(int v);
    // Start phase v / 127.
    void SetInitPhase(int v);
    // The rate: the fixed rate with the sync flag, else 0 to 127 across the
    // rate range; the phase step per column is the rate over the width.
    void SetFrequency(int v);
    void SetIntValue(int value, bool dirty) override;
    // Computes the points for the current settings; marks dirty with `redraw`.
    void Calc(bool redraw);

    int GetWave() const { return m_iWave; }
    float GetShapeFactor() const { return m_fShape; }
    float GetInitPhase() const { return m_fInitPhase; }
    float GetPhaseStep() const { return m_fStep; }
    int GetFrequencyValue() const { return m_iFrequency; }
    int GetShapeValue() const { return m_iShape; }
    int GetInitPhaseValue() const { return m_iInitPhase; }
    // The points in page pixels, one per column from the left edge.
    const std::vector<tagHfcPoint>& GetPoints() const { return m_asPoints; }
    const tagHfcCtrlLfoGraphParam& GetParam() const { return m_sParam; }

private:
    void CalcPoints();

    tagHfcCtrlLfoGraphParam m_sParam;
    int m_iWave;
    int m_iShape;
    float m_fShape;
    int m_iFrequency;
    int m_iInitPhase;
    float m_fInitPhase;
    float m_fStep;
    std::vector<tagHfcPoint> m_asPoints;
    std::vector<tagGraphLine> m_asLines;  // the polyline in control pixels
    CGraphCanvas m_mCanvas;
};
