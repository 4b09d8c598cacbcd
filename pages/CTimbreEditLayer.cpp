// The timbre synth page: its table's controls, the page's own commands, the
// label strips and LEDs that follow OSC 1 and OSC 2, the envelope curves
// and the LFO graphs.
#include "pages/CTimbreEditLayer.h"

#include "controls/CCustomEnvelopeCurve.h"
#include "controls/CCustomLed.h"
#include "controls/CCustomLfoGraph.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramRandomizer.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/HfcUtility.h"
#include "pages/TimbreEditTable.h"
#include "shell/CBaseWindow.h"

namespace {

// Edits and shows the synth parameters of one timbre. Controls are built from a table; user
// actions reach the OnHfcCtrl handlers, which write to m_pProgram through the program accessor and
// send the change on. The way back is UpdateParameter, which reads the program again and, for the
// controls handled here, sets only what differs from what is shown. Plain controls fall through to
// CEditLayerBase; the label strips, LEDs, curves and graphs need their own code because one
// control may show several parameters or several controls may share one.
constexpr uint32_t kSynth = 2;
constexpr uint32_t kOsc1Wave = 19;
constexpr uint32_t kOsc1Mod = 21;
constexpr uint32_t kOsc1PcmWave = 24;
constexpr uint32_t kOsc2Wave = 26;
constexpr uint32_t kOsc2Mod = 27;
constexpr uint32_t kFilterRouting = 33;
// Waves from Formant up have no OSC 1 Mod.
constexpr int kFirstWaveWithoutMod = 4;
// The control-name strips: a frame per wave, then one per mod of the
// basic waves (Cross, Unison, VPM).
constexpr int kOsc1ModFrameOffset = 7;

// The envelope curves' levels and times.
constexpr int kEnvelopeMin = 0;
constexpr int kEnvelopeMax = 127;
// A dragged point is filled red.
constexpr uint32_t kEnvelopeDragFill = 0xFFE61A1Au;
// The points a curve starts with {level, time, curve}: start, peak after
// Attack, Sustain after Decay, Sustain held, end after Release.
constexpr CHfcCtrlEnvelopeCurve::tagEnvelopeValue kEnvelopeStart[kTimbreEditEnvPoints] = {
    {0, 0, 0, 3}, {1, 127, 0, 2}, {2, 0, 0, 1}, {3, 0, 127, 3}, {4, 0, 0, 1}};

// The LFO graphs: two cycles across the width while synced, else 0.3 to
// 20 by the frequency.
constexpr float kLfoFixedRate = 2.0f;
constexpr float kLfoMinRate = 0.3f;
constexpr float kLfoMaxRate = 20.0f;
// A synced LFO's note spans the lower half of the frequency scale.
constexpr int kLfoSyncFrequencySpan = 64;
// The random wave is drawn as a sample-and-hold that glides.
constexpr int kLfoRandomShape = 64;

// These columns index the rows of the two tables below directly, so the enums and the order of the
// table entries must change together.
enum { kColAttack = 0, kColDecay = 1, kColSustain = 2, kColRelease = 3 };
// The columns do not follow the parameter numbers: LFO 1 has BPM Sync at 82 and Frequency at 81.
enum { kColWave = 0, kColBpmSync = 1, kColFrequency = 2, kColSyncNote = 3 };

}  // namespace

// clang-format off
const uint32_t CTimbreEditLayer::sm_aiEnvelopeTable[kEnvelopeRows][kEnvelopeColumns] = {
    {55, 56, 57, 58},  // filter EG
    {63, 64, 65, 66},  // amp EG
    {71, 72, 73, 74},  // assignable EG
};
const uint32_t CTimbreEditLayer::sm_aiLfoTable[kLfoRows][kLfoColumns] = {
    {79, 82, 81, 85},  // LFO 1
    {86, 89, 88, 92},  // LFO 2
};
// clang-format on

bool CTimbreEditLayer::Create(CHfcWindow* window)
{
    return CEditLayerBase::Create(0, 0, kWidth, kHeight, window);
}

bool CTimbreEditLayer::OnCreate()
{
    // The background comes before the controls, because CreateTableControl hands m_pBackground to
    // each curve and graph it makes.
    LoadBackground("SynthEdit");
    DrawBackground();
    CreateControlsFromTable(kTimbreEditControls);
    for (int i = 0; i < GetCustomControlCount(); ++i) {
        CCustomControl* c = GetCustomControl(i);
        if (auto* curve = dynamic_cast<CCustomEnvelopeCurve*>(c)) {
            // The starting points matter beyond the first drawing. UpdateEnvelopeGraph never sets
            // point 0, and it keeps the level of points 1 and 4 and the time of point 3, so the
            // peak of 127 and the end level of 0 come from here.
            for (int p = 0; p < kTimbreEditEnvPoints; ++p)
                curve->SetEnvelopeValue(p, &kEnvelopeStart[p], false, false);
            curve->CalcPoints();
        } else if (auto* lfo = dynamic_cast<CCustomLfoGraph*>(c)) {
            lfo->SetWave(0);
            lfo->SetShape(0);
            lfo->SetInitPhase(0);
        }
    }
    // Runs after the starting shapes are set, so that the program's values replace them; the other
    // way round the curves would open on the defaults.
    UpdateAllParameters();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

CCustomControl* CTimbreEditLayer::CreateTableControl(const tagEditControlRow& row, int index)
{
    switch (row.iClass) {
    case kEditCtlEnvelopeCurve: {
        // Starting from the class defaults means that a field not assigned below keeps its default
        // value.
        tagHfcCtrlEnvelopeCurveParam p = CHfcCtrlEnvelopeCurve::sm_mInitParam;
        p.iX = p.iBackX = row.iX;
        p.iY = p.iBackY = row.iY;
        p.iWidth = row.iWidth;
        p.iHeight = row.iHeight;
        p.pBackBmp = m_pBackground;
        // For this class the table's two free arguments are the number of points and their size.
        p.iPointCount = row.iArg;
        p.iPointSize = row.iArg2;
        p.iMinValue = kEnvelopeMin;
        p.iMaxValue = kEnvelopeMax;
        // One table colour serves the line, the point and both frames; only the fill of a dragged
        // point differs.
        p.uLineColor = p.uDragFrame = p.uPointFill = p.uPointFrame = row.uColour;
        p.uDragFill = kEnvelopeDragFill;
        auto* c = new CCustomEnvelopeCurve;
        // Create receives the table index as the control's id. OnHfcCtrlPtrValueChanged depends on
        // that when it passes GetId as an index to UpdateEnvelopeGraph.
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlLfoGraph: {
        tagHfcCtrlLfoGraphParam p = CHfcCtrlLfoGraph::sm_mInitParam;
        p.iX = p.iBackX = row.iX;
        p.iY = p.iBackY = row.iY;
        p.iWidth = row.iWidth;
        p.iHeight = row.iHeight;
        p.pBackBmp = m_pBackground;
        p.uLineColor = row.uColour;
        // The page gives a synced LFO's rate as a frequency.
        p.iSync = 0;
        p.fFixedRate = kLfoFixedRate;
        p.fMinRate = kLfoMinRate;
        p.fMaxRate = kLfoMaxRate;
        auto* c = new CCustomLfoGraph;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    default: return CEditLayerBase::CreateTableControl(row, index);
    }
}

tagVxCommonParamId CTimbreEditLayer::Id(uint32_t group, uint32_t index) const
{
    // The id starts with 0 in its third field, and ConvertControlInfoId then moves it to the
    // page's timbre. Parameters addressed by a bare table index go through here before they reach
    // the accessor.
    tagVxCommonParamId id{group, index, 0};
    ConvertControlInfoId(id);
    return id;
}

// ---------------------------------------------------------------------------
// Edits

bool CTimbreEditLayer::OnMessageWindowShowing(CHfcControl* control)
{
    switch (control->GetData()) {
    case kTimbreEditRandomize:
    case kTimbreEditPcmUp:
    case kTimbreEditPcmDown:
    case kTimbreEditKindEnvelope: return false;
    default: return true;
    }
}

void CTimbreEditLayer::OnHfcCtrlEndEdit(CHfcControl* control)
{
    if (control != nullptr && control->GetData() == kTimbreEditKindEnvelope) {
        control->SetDirty(true);
        control->Update(false, false);
        flushUpdateRect();
    }
}

void CTimbreEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    switch (control->GetData()) {
    case kTimbreEditRandomize: ExecuteRandomize(); break;
    case kTimbreEditPcmUp: StepPcmWave(1); break;
    case kTimbreEditPcmDown: StepPcmWave(-1); break;
    case kEditKindRadio: {
        auto* led = dynamic_cast<CCustomLed*>(CustomOf(control));
        // The marker in iReserved tells the two OSC 2 Mod LEDs, which switch independently, from
        // the other radio LEDs, which go to the base.
        if (led != nullptr && led->GetCustomParam().iReserved == kTimbreEditLedBits) {
            // The press carries bit 31; the release is the plain value.
            if (value < 0)
                ToggleOsc2ModBit(control);
            // Press and release both end here, and only the press flips the bit, so a click
            // changes it once.
            break;
        }
        CEditLayerBase::OnHfcCtrlIntValueChanged(control, value);
        break;
    }
    default: CEditLayerBase::OnHfcCtrlIntValueChanged(control, value); break;
    }
}

void CTimbreEditLayer::StepPcmWave(int step)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return;
    const tagVxCommonParamId id = Id(kSynth, kOsc1PcmWave);
    const int v = accessor->GetParameter(m_pProgram, id);
    // At either end of the range neither branch is taken, so nothing is written, marked as
    // modified or sent. The sign of step picks the direction; its size is not used.
    if (step > 0 && v < accessor->GetParameterMax(m_pProgram, id))
        WriteAndSend(id, v + 1);
    else if (step < 0 && v > accessor->GetParameterMin(m_pProgram, id))
        WriteAndSend(id, v - 1);
}

void CTimbreEditLayer::ToggleOsc2ModBit(CHfcControl* control)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    auto* led = dynamic_cast<CCustomLed*>(CustomOf(control));
    if (accessor == nullptr || m_pProgram == nullptr || led == nullptr)
        return;
    const tagVxCommonParamId id = Id(kSynth, kOsc2Mod);
    // Own value 0 is Ring (bit value 1), own value 1 Sync (bit value 2).
    const int bit = led->GetLedValue() == 1 ? 2 : 1;
    // The exclusive or changes this LED's bit and leaves the other alone: with both lit the
    // parameter is 3, and pressing Sync gives 3 ^ 2 = 1, so Ring stays lit.
    WriteEdit(control, id, accessor->GetParameter(m_pProgram, id) ^ bit, false);
}

void CTimbreEditLayer::WriteAndSend(const tagVxCommonParamId& id, int value)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return;
    // The program is written before anyone is told, because a refresh takes its values from the
    // program.
    accessor->SetParameter(m_pProgram, id, value);
    Modified();
    SendChangeParameterMessage(false);
    SendParameterChange(id, value);
}

void CTimbreEditLayer::ExecuteRandomize()
{
    // A negative timbre must be turned away before the cast below, which would make a huge
    // unsigned number of it.
    if (m_pProgram == nullptr || m_iTimbre < 0)
        return;
    const uint32_t timbre = static_cast<uint32_t>(m_iTimbre);
    CProgramRandomizer randomizer;
    if ((GetKeyModifiers() & 1) != 0) {
        HfcDebugPrintf("SimpleRandomize");
        randomizer.ExecuteSimpleRandomize(m_pProgram, timbre);
    } else {
        randomizer.Execute(m_pProgram, 0, timbre);
    }
    Modified();
    SendChangeParameterMessage(false);
    // The randomizer writes straight into the program and gives no list of what it changed, so the
    // whole program is sent instead of single parameter changes.
    TransmitCurrentProgram();
}

// A point reports both a time and a level, but only the parts that have a parameter are used. If
// point 2 of the amp EG is dragged to time 40 and level 90, Decay (64) becomes 40 and Sustain (65)
// becomes 90; for point 1 the level is ignored and only Attack is written.
void CTimbreEditLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (control == nullptr || value == nullptr || control->GetData() != kTimbreEditKindEnvelope ||
        accessor == nullptr || m_pProgram == nullptr)
        return;
    const auto* v = static_cast<const CHfcCtrlEnvelopeCurve::tagEnvelopeValue*>(value);
    const uint32_t* row = sm_aiEnvelopeTable[EnvelopeRow(GetControlCommonId(CustomOf(control)).index)];
    // {column, value} of the writes of the point, in order.
    struct tagWrite {
        int column;
        int value;
    };
    // Two entries are enough, since point 2 writes the most: Decay and Sustain.
    tagWrite writes[2] = {};
    int count = 0;
    switch (v->iIndex) {
    case 1: writes[count++] = {kColAttack, v->iTime}; break;
    case 2:
        writes[count++] = {kColDecay, v->iTime};
        writes[count++] = {kColSustain, v->iLevel};
        break;
    case 3: writes[count++] = {kColSustain, v->iLevel}; break;
    case 4: writes[count++] = {kColRelease, v->iTime}; break;
    // The start point has no parameter, so it leaves before anything is written or marked as
    // modified.
    default: return;
    }
    for (int i = 0; i < count; ++i) {
        const tagVxCommonParamId id = Id(kSynth, row[writes[i].column]);
        accessor->SetParameter(m_pProgram, id, writes[i].value);
        // The page is marked and the message sent once per report, after the last write, so a
        // refresh finds Decay and Sustain both up to date. Each value still goes to the instrument
        // on its own.
        if (i == count - 1) {
            Modified();
            SendChangeParameterMessage(false);
        }
        SendParameterChange(id, writes[i].value);
    }
    // The curve takes the written values at once: its last report, when the
    // mouse is let go, repeats what it holds, and must not bring back the
    // values from before the drag while message 7 is still on its way.
    UpdateEnvelopeGraph(control->GetId(), control);
}

bool CTimbreEditLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags)
{
    CCustomControl* custom = CustomOf(control);
    if (custom == nullptr || control->GetData() != kTimbreEditKindList)
        return CEditLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, flags);
    const tagVxCommonParamId id = GetControlCommonId(custom);
    // Only these three parameters are chosen from a list of names; other strips of the same kind
    // keep the base's mouse handling.
    if (id.index != kOsc1Wave && id.index != kOsc2Wave && id.index != kFilterRouting)
        return CEditLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, flags);
    RecordPress(control, x, y);
    const int choice = TrackValueNames(control, id);
    // A negative choice means that no name was picked, and the program stays as it is. The press
    // counts as handled either way.
    if (choice >= 0)
        WriteEdit(control, id, choice, false);
    return true;
}

// ---------------------------------------------------------------------------
// Refresh

int CTimbreEditLayer::Osc1ControlLabelFrame(int wave, int mod)
{
    // Wave 2 with mod 3 gives frame 3 + 7 = 10. Wave 5 with mod 3 gives frame 5, since the mod
    // does not apply there, and mod 0 also leaves the frame to the wave.
    return wave < kFirstWaveWithoutMod && mod >= 1 && mod <= 3 ? mod + kOsc1ModFrameOffset : wave;
}

void CTimbreEditLayer::UpdateParameter(int index)
{
    CCustomControl* c = GetCustomControl(index);
    CHfcControl* w = GetControl(index);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (c == nullptr || w == nullptr || accessor == nullptr || m_pProgram == nullptr)
        return;
    auto get = [&](uint32_t i) { return accessor->GetParameter(m_pProgram, Id(kSynth, i)); };
    switch (w->GetData()) {
    case kTimbreEditPcmUp:
    case kTimbreEditPcmDown: {
        // The arrows have no value to show; they are enabled exactly while the PCM wave parameter
        // is.
        const bool enabled = accessor->IsEnable(m_pProgram, Id(kSynth, kOsc1PcmWave));
        if (c->GetEnabled() != enabled)
            c->SetEnabled(enabled);
        return;
    }
    case kTimbreEditOsc1CtrlLabel: {
        const int frame = Osc1ControlLabelFrame(get(kOsc1Wave), get(kOsc1Mod));
        if (c->GetValue() != frame)
            c->SetValue(frame);
        return;
    }
    case kEditKindRadio: {
        auto* led = dynamic_cast<CCustomLed*>(c);
        if (led == nullptr)
            break;
        const int own = led->GetLedValue();
        if (led->GetCustomParam().iReserved == kTimbreEditLedBits) {
            // Here the LED's own value is a bit number: a parameter of 2 lights own value 1, as (2
            // >> 1) & 1 is 1, and leaves own value 0 dark. This must agree with the bits that
            // ToggleOsc2ModBit flips.
            const int lit = (get(kOsc2Mod) >> own) & 1;
            if (c->GetValue() != lit)
                c->SetValue(lit);
            return;
        }
        // Own values 1 to 3 are choices of OSC 1 Mod, so the LED compares for equality instead of
        // testing a bit. Radio LEDs with other own values leave the switch and are refreshed by
        // the base.
        if (own >= 1 && own <= 3) {
            const bool enabled = get(kOsc1Wave) < kFirstWaveWithoutMod;
            if (c->GetEnabled() != enabled)
                c->SetEnabled(enabled);
            // The lit state follows the parameter even while the wave disables the LED, so the
            // choice is shown correctly once the LED is enabled again.
            const int lit = get(kOsc1Mod) == own ? 1 : 0;
            if (c->GetValue() != lit)
                c->SetValue(lit);
            return;
        }
        break;
    }
    case kTimbreEditKindEnvelope: UpdateEnvelopeGraph(index, w); return;
    case kTimbreEditKindLfo: UpdateLfoGraph(index, w); return;
    default: break;
    }
    CEditLayerBase::UpdateParameter(index);
}

int CTimbreEditLayer::EnvelopeRow(uint32_t index)
{
    // Only the Attack column is compared: 71 finds row 2, but 72, the Decay of the same envelope,
    // finds nothing and falls back to row 0. A curve must therefore be bound to its Attack.
    for (int r = 0; r < kEnvelopeRows; ++r)
        if (sm_aiEnvelopeTable[r][kColAttack] == index)
            return r;
    return 0;
}

void CTimbreEditLayer::UpdateEnvelopeGraph(int index, CHfcControl* control)
{
    auto* curve = dynamic_cast<CCustomEnvelopeCurve*>(control);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (curve == nullptr || accessor == nullptr || m_pProgram == nullptr)
        return;
    // The binding is looked up by index while the points go to the control, so both arguments must
    // mean the same curve.
    const uint32_t* row = sm_aiEnvelopeTable[EnvelopeRow(GetControlCommonId(GetCustomControl(index)).index)];
    auto get = [&](int column) { return accessor->GetParameter(m_pProgram, Id(kSynth, row[column])); };
    const int attack = get(kColAttack);
    const int decay = get(kColDecay);
    const int sustain = get(kColSustain);
    const int release = get(kColRelease);
    // {point, level (-1: kept), time (-1: kept)}
    struct tagPoint {
        int point, level, time;
    };
    // Sustain feeds points 2 and 3 together, which keeps the held stretch flat: dragging point 2
    // to level 90 lifts point 3 to 90 as well. The -1 entries are safe markers only because
    // parameter values shown here count from 0.
    const tagPoint points[4] = {{1, -1, attack}, {2, sustain, decay}, {3, sustain, -1}, {4, -1, release}};
    bool changed = false;
    for (const tagPoint& p : points) {
        CHfcCtrlEnvelopeCurve::tagEnvelopeValue v{};
        if (!curve->GetEnvelopeValue(&v, p.point))
            continue;
        const CHfcCtrlEnvelopeCurve::tagEnvelopeValue was = v;
        if (p.level >= 0)
            v.iLevel = p.level;
        if (p.time >= 0)
            v.iTime = p.time;
        // The comparison also ends the round trip of a drag: when the message arrives after the
        // curve has taken the values, nothing differs and nothing is computed again.
        if (v.iLevel != was.iLevel || v.iTime != was.iTime) {
            curve->SetEnvelopeValue(p.point, &v, false, false);
            changed = true;
        }
    }
    // However many points moved, the curve is computed and marked for drawing once.
    if (changed) {
        curve->CalcPoints();
        curve->SetDirty(true);
    }
}

void CTimbreEditLayer::LfoGraphWave(int lfoRow, int wave, int* graphWave, int* shape)
{
    *shape = 0;
    // The two LFOs differ in waves 1 and 2: wave 2 is a triangle for LFO 1 and a sine for LFO 2.
    // Waves 3 and 4 share the sample-and-hold graph and are told apart by shape, 0 or 64. Wave 0
    // and numbers not listed draw a saw.
    switch (wave) {
    case 1: *graphWave = lfoRow == 0 ? kLfoGraphSquare : kLfoGraphSquarePlus; break;
    case 2: *graphWave = lfoRow == 0 ? kLfoGraphTriangle : kLfoGraphSine; break;
    case 3: *graphWave = kLfoGraphSampleHold; break;
    case 4:
        *graphWave = kLfoGraphSampleHold;
        *shape = kLfoRandomShape;
        break;
    default: *graphWave = kLfoGraphSaw; break;
    }
}

int CTimbreEditLayer::LfoSyncFrequency(int syncNote, int syncNoteMax)
{
    // Multiplying first keeps the integer division from losing the ratio: note 5 of 16 gives 5 *
    // 64 / 16 = 20, where 5 / 16 alone would be 0. The highest note gives 64, and a maximum of 0
    // gives 0 instead of a division by zero.
    return syncNoteMax > 0 ? syncNote * kLfoSyncFrequencySpan / syncNoteMax : 0;
}

void CTimbreEditLayer::UpdateLfoGraph(int index, CHfcControl* control)
{
    auto* graph = dynamic_cast<CCustomLfoGraph*>(control);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (graph == nullptr || accessor == nullptr || m_pProgram == nullptr)
        return;
    // A graph bound to 88, the Frequency of LFO 2, takes the second row; other bindings are
    // treated as LFO 1.
    const int lfo = GetControlCommonId(GetCustomControl(index)).index == sm_aiLfoTable[1][kColFrequency] ? 1 : 0;
    const uint32_t* row = sm_aiLfoTable[lfo];
    auto get = [&](int column) { return accessor->GetParameter(m_pProgram, Id(kSynth, row[column])); };
    int wave = 0;
    int shape = 0;
    LfoGraphWave(lfo, get(kColWave), &wave, &shape);
    const tagVxCommonParamId syncNote = Id(kSynth, row[kColSyncNote]);
    // While synced, the LFO's own Frequency parameter is not read; the position of the note within
    // its range takes its place.
    const int frequency = get(kColBpmSync) != 0 ? LfoSyncFrequency(accessor->GetParameter(m_pProgram, syncNote),
                                                                   accessor->GetParameterMax(m_pProgram, syncNote))
                                                : get(kColFrequency);
    bool recalc = false;
    if (graph->GetWave() != wave) {
        graph->SetWave(wave);
        recalc = true;
    }
    if (graph->GetFrequencyValue() != frequency) {
        graph->SetFrequency(frequency);
        recalc = true;
    }
    if (graph->GetShapeValue() != shape) {
        graph->SetShape(shape);
        recalc = true;
    }
    // Wave, frequency and shape are all set before this single calculation, and a refresh that
    // finds nothing new skips it.
    if (recalc)
        graph->Calc(true);
}
