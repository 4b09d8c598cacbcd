// The EQ response graph: the magnitude response of a chain of second-order
// sections drawn on a logarithmic frequency axis, with one point per band
// that the user drags to change the band's frequency and gain.
//
// It computes no coefficients. The page sends each band's frequency, gain
// and coefficients, and the sample rate, as tagEqGraphMessage records through
// SetPtrValue; a drag is reported back as a message with the frequency and
// gain under the pointer (or, with Option, a Q value). The graph never moves
// its own point: the page writes the parameters and sends the new values
// back, and only then does the point move. A drag that hits a point is
// bracketed by OnHfcCtrlBeginEdit and OnHfcCtrlEndEdit, the end coming from
// the loss of the capture however it is lost.
//
// A read-only graph (the program page's) draws no points and ignores presses;
// double clicks are still offered to the listener.
//
// Threads: main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "controls/CCustomControl.h"
#include "controls/GraphDrawing.h"
#include "framework/hfc/CHfcControl.h"

class CHfcBmp;

// The graph's block: geometry, axes, drag limits and colours (0xAARRGGBB).
struct tagHfcCtrlEqGraphParam {
    int32_t iX;
    int32_t iY;
    int32_t iWidth;
    int32_t iHeight;
    int32_t iReserved4;
    CHfcBmp* pBackBmp;  // drawn under the curve; null: the area is cleared
    int32_t iBackX;     // source point of the back image
    int32_t iBackY;
    int32_t iReserved8;
    int32_t iBandCount;
    float fMinFreq;  // the frequency axis, Hz
    float fMaxFreq;
    float fMinDragFreq;  // what a drag may report, Hz
    float fMaxDragFreq;
    float fMinGain;  // the gain axis, dB
    float fMaxGain;
    float fMinDragGain;  // what a drag may report, dB
    float fMaxDragGain;
    uint32_t uCurveColor;
    uint32_t uSelectedFill;
    uint32_t uSelectedFrame;
    uint32_t uPointFill;
    uint32_t uPointFrame;
};

// Kinds of tagEqGraphMessage. Into the graph each sets what it names; out of
// a drag, kind 0 carries the frequency and gain of the dragged point's new
// place and kind 1 a Q value.
enum : int32_t {
    kEqGraphFrequency = 0,     // afValue[0] Hz (out: afValue[1] the gain in dB)
    kEqGraphQ = 1,             // afValue[0]
    kEqGraphGain = 2,          // afValue[0] dB
    kEqGraphCoefficients = 3,  // b0, b1, b2, a1, a2
    kEqGraphSampleRate = 4,    // afValue[0] Hz; any valid band index
    kEqGraphSelect = 5,        // the band's point is drawn in the selected colours
};

struct tagEqGraphMessage {
    int32_t iKind;
    int32_t iBand;
    float afValue[5];
};

// One band: where its point stands and its second-order section.
struct tagEqGraphBand {
    float fFrequency;
    float fQ;
    float fGain;
    float fB0;
    float fB1;
    float fB2;
    float fA1;
    float fA2;
};

// The magnitude in dB of the chain of `count` sections at `frequency` for
// `sampleRate`: the sum of 10 log10(|N|^2 / |D|^2) over the sections, in
// single precision apart from the sine, cosine and logarithm.
float EqGraphResponse(const tagEqGraphBand* bands, int count, float frequency, float sampleRate);

class CCustomEqGraph : public CHfcControl, public CCustomControl {
public:
    // The defaults: 120 x 61, four bands, 16 Hz to 24 kHz, +-18 dB.
    static const tagHfcCtrlEqGraphParam sm_mInitParam;
    // A flat section at 1 kHz.
    static const tagEqGraphBand sm_mInitEqCoef;
    // The sample rate until the page sets one.
    static constexpr float kInitialSampleRate = 44100.0f;
    // Half the side of the hit box around a point, in pixels.
    static constexpr int kHitRadius = 4;
    static constexpr int kPointSize = 5;

    CCustomEqGraph();
    ~CCustomEqGraph() override;

    // False (nothing created) for a null block or an empty area. Every band
    // starts flat.
    bool Create(const tagHfcCtrlEqGraphParam* param, int index, int kind);
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    void Erase(CHfcDrawContext* ctx) override;

    // A tagEqGraphMessage; ignored for a kind above 5 or a band outside the
    // graph. Marks the graph dirty when `redraw` is set.
    void SetPtrValue(void* message, bool redraw) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // The mix-in: enabling also enables the widget (a disabled graph is drawn
    // dimmed and takes no presses); read-only shows or hides the points.
    void SetEnabled(bool enabled) override;
    void SetControlReadOnly(bool readOnly) override;
    int GetControlType() override { return kCustomTypeEqGraph; }

    // The axes, in pixels local to the graph. X and Y give -1 outside the
    // axis; the frequency at x is 0.0001 where the axis exponent is not
    // positive.
    float GetX(float frequency) const;
    float GetY(float gain) const;
    float GetFrequency(float x) const;
    float GetGainAt(float y) const;
    // The response at `frequency`, limited to the gain axis with `clamp`.
    float GetGain(float frequency, bool clamp) const;
    // The curve as drawn, in the graph's pixels: a segment between each two
    // neighbouring columns that both lie on the gain axis, up to the column
    // before half the sample rate.
    std::vector<tagGraphLine> GetCurveLines() const;

    const tagHfcCtrlEqGraphParam& GetParam() const { return m_sParam; }
    int GetBandCount() const { return static_cast<int>(m_asBands.size()); }
    // Null outside the graph's bands.
    const tagEqGraphBand* GetBand(int band) const;
    float GetSampleRate() const { return m_fSampleRate; }
    int GetSelectedBand() const { return m_iSelectedBand; }
    int GetDraggedBand() const { return m_iDragBand; }

private:
    // The band whose point lies within kHitRadius of (x, y), -1 none.
    int HitBand(int x, int y) const;
    // The point of a band in whole pixels; false when it is off the axes.
    bool BandPoint(int band, int* x, int* y) const;
    void ReportDrag(int kind, float a, float b);

    tagHfcCtrlEqGraphParam m_sParam;
    float m_fLogMinFreq;
    float m_fLogMaxFreq;
    int m_iWidth;
    int m_iHeight;
    std::vector<tagEqGraphBand> m_asBands;
    float m_fSampleRate;
    int m_iDragBand;
    int m_iSelectedBand;
    float m_fDragX;  // the drag's position, moved by the pointer's motion
    float m_fDragY;
    float m_fDragQ;
    tagHfcPoint m_sLastPoint;
    tagEqGraphMessage m_sReport;  // what the listener is handed
    CGraphCanvas m_mCanvas;
};
