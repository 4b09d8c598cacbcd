#pragma once
// The timbre synth page: the synthesis parameters of one timbre (voice
// assignment and unison, the oscillators and noise, filter routing and the
// two filters, drive and wave shaper, amplifier, three envelopes with their
// curves, two LFOs with their wave graphs and five virtual patches). Every
// binding of the table is rebound to the page's timbre. Beyond the
// edit-page base's flow the page has the randomise button (Shift: the
// simple randomiser; then the whole program goes to the instrument), the
// arrows that step OSC 1's PCM wave, the picture strips whose press pops up
// the value names, the two OSC 2 Mod LEDs that each flip one bit, the
// envelope curves whose dragged points become Attack, Decay, Sustain and
// Release, and the LFO graphs that follow wave, sync and frequency.
//
// Threads: main thread only.
#include "shell/CEditLayerBase.h"

class CTimbreEditLayer : public CEditLayerBase {
public:
    enum : int32_t { kWidth = 794, kHeight = 600 };
    // The rows of the envelope table: Attack, Decay, Sustain, Release.
    enum : int32_t { kEnvelopeRows = 3, kEnvelopeColumns = 4 };
    // The rows of the LFO table: Wave, BPM Sync, Frequency, Sync Note.
    enum : int32_t { kLfoRows = 2, kLfoColumns = 4 };
    // Timbre-synth indexes by envelope: filter EG, amp EG, assignable EG;
    // a curve's row is the one whose Attack its binding names.
    static const uint32_t sm_aiEnvelopeTable[kEnvelopeRows][kEnvelopeColumns];
    // By LFO; the LFO 2 row for a graph bound to LFO 2 Frequency.
    static const uint32_t sm_aiLfoTable[kLfoRows][kLfoColumns];

    // A 794 x 600 page at 0, 0.
    bool Create(CHfcWindow* window);
    using CEditLayerBase::Create;
    bool OnCreate() override;
    // No pop-up for the randomise button, the PCM arrows and the curves.
    bool OnMessageWindowShowing(CHfcControl* control) override;
    // An envelope curve's drag ended: it is drawn again.
    void OnHfcCtrlEndEdit(CHfcControl* control) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    // A dragged envelope point written as its envelope's parameters.
    void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
    // The picture strips of OSC 1 Wave, OSC 2 Wave and Filter Routing pop
    // up their value names.
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags) override;
    void UpdateParameter(int index) override;
    // The curve's points from its envelope's parameters, recomputed only
    // when one changed.
    void UpdateEnvelopeGraph(int index, CHfcControl* control);
    // The graph's wave, shape and rate from its LFO's parameters,
    // recomputed only when one changed.
    void UpdateLfoGraph(int index, CHfcControl* control);
    // With Shift the simple randomiser, else the full one, on the page's
    // timbre; the whole program then goes to the instrument.
    void ExecuteRandomize();

    // The row of the envelope table for a curve bound to `index`; 0 for
    // the filter EG and any index not in the table.
    static int EnvelopeRow(uint32_t index);
    // The frame of OSC 1's control-name strips for a wave and a mod.
    static int Osc1ControlLabelFrame(int wave, int mod);
    // The graph wave and shape of an LFO's wave parameter.
    static void LfoGraphWave(int lfoRow, int wave, int* graphWave, int* shape);
    // The graph frequency of an LFO synced to the tempo.
    static int LfoSyncFrequency(int syncNote, int syncNoteMax);

    // The page's CreateTableControl: the envelope curves and LFO graphs.
    CCustomControl* CreateTableControl(const tagEditControlRow& row, int index) override;

private:
    // The parameter of the page's timbre.
    tagVxCommonParamId Id(uint32_t group, uint32_t index) const;
    // Written, then modified, message 7 and the change sent.
    void WriteAndSend(const tagVxCommonParamId& id, int value);
    // The PCM wave one up or down, within its range.
    void StepPcmWave(int step);
    // An OSC 2 Mod LED pressed: its bit flipped.
    void ToggleOsc2ModBit(CHfcControl* control);
};
