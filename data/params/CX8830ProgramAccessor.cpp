/*
 * Turns parameter ids of group, row and sub into values, limits, names, texts and enable states
 * for one program record, and writes values back. Reads and writes through GetParameter and
 * SetParameter first pass WritableRecord, then clip to limits that can themselves depend on other
 * stored values. Two oscillator control rows change meaning with the wave and modulation of the
 * same timbre, so their limits, scaling, names and string keys must agree. Group 6 rows are handed
 * to the X8830Mfx functions, and rows without a special rule fall back to CVxProgramAccessor.
 * Since limits follow the record, a wave or effect type has to be set before the values that
 * depend on it.
 */
#include "data/params/CX8830ProgramAccessor.h"

#include "data/params/CVxProgramData.h"
#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "data/params/X8830ProgramDirect.h"
#include "data/params/X8830Record.h"
#include "framework/ef/CEfStringTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Rows named by the rules below.
enum : uint32_t {
    // IsEnable compares this value: 2 enables the split key, 3 enables the MIDI channel of timbre
    // 2, and 0 disables most rows of timbre 2.
    kVoiceMode = 35,          // (0,35)
    kTimbre2MidiCh = 41,      // (0,41)
    kSplitKey = 42,           // (0,42)
    kLongRibbonScaleSw = 48,  // (0,48)
    kUnisonSw = 16,           // (1,16)
    kUnisonDetune = 17,
    kUnisonSpread = 18,
    // The rows from here to kLongRibbonFilterInt all belong to group 2 and are stored per timbre,
    // so each read needs the timbre in sub.
    kOscWave = 19,  // (2,19)
    kOscMod = 21,
    kOscCtrl1 = 22,
    kOscCtrl2 = 23,
    kOscPcmWave = 24,
    kFilterRouting = 33,
    kDriveType = 50,
    kDrivePosition = 48,
    kDriveDepth = 51,
    kLfo1Freq = 81,
    kLfo1BpmSync = 82,
    kLfo1KeySync = 83,
    kLfo1InitPhase = 84,
    kLfo1SyncNote = 85,
    kLfo2Freq = 88,
    kLfo2BpmSync = 89,
    kLfo2KeySync = 90,
    kLfo2InitPhase = 91,
    kLfo2SyncNote = 92,
    kLongRibbonFilterInt = 110,
    kEfSens = 19,         // (5,19)
    kBandHoldFirst = 53,  // (5,53..68)
    kBandHoldLast = 68,
    kTempo = 0,        // (7,0)
    kLastStep = 4,     // (8,4)
    kStepSwFirst = 9,  // (8,9..16)
    kStepSwLast = 16,
};

// The range test relies on the four timbre groups having consecutive numbers, 1 to 4. A group
// placed between them would be counted twice in the totals and held to the sub limit of 1.
bool IsPerTimbre(uint32_t group)
{
    return group >= kX8830GroupTimbreCommon && group <= kX8830GroupTimbreIfx;
}

bool IsOsc(const tagVxCommonParamId& id, uint32_t index)
{
    return id.group == kX8830GroupTimbreSynth && id.index == index;
}

bool IsFxTypeRow(const tagVxCommonParamId& id)
{
    return id.group == kX8830GroupMfx && (id.index == kX8830MfxTypeRow1 || id.index == kX8830MfxTypeRow2);
}

// Effect rows that are not effect parameters, such as the two type rows, are told apart by a
// negative parameter index.
bool IsFxParamRow(const tagVxCommonParamId& id)
{
    return id.group == kX8830GroupMfx && X8830MfxParamIndex(id.index) >= 0;
}

// The tab that keeps the phase and spread texts apart in columns: only when
// the text is shorter than 31 characters and the tab and terminator fit.
void AppendTab(char* buf, int32_t len)
{
    if (buf == nullptr || len <= 0)
        return;
    // The scan stops at index 30 at the latest, so a longer text stays as it is. "+30" ends at
    // index 3: in a 5 byte buffer the tab goes to index 3 and the terminator to 4, while in 4
    // bytes there is no room and nothing changes.
    const int32_t limit = len < 31 ? len : 31;
    for (int32_t n = 0; n < limit; ++n) {
        if (buf[n] == '\0') {
            if (n + 1 < len) {
                buf[n] = '\t';
                buf[n + 1] = '\0';
            }
            return;
        }
    }
}

}  // namespace

// Both tables are owned by this object and freed in the destructor.
CX8830ProgramAccessor::CX8830ProgramAccessor()
{
    m_pParameterTable = new CX8830ParameterTable();
    m_pFxParameterTable = new CX8830FxParameterTable();
}

CX8830ProgramAccessor::~CX8830ProgramAccessor()
{
    // The pointers are cleared after the delete, so whatever runs later in destruction finds null
    // and not a freed table.
    delete m_pParameterTable;
    m_pParameterTable = nullptr;
    delete m_pFxParameterTable;
    m_pFxParameterTable = nullptr;
}

// --- raw access ---------------------------------------------------------------

int32_t CX8830ProgramAccessor::GetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id)
{
    // Gives the value as stored: no clipping, no check of bSupported and no oscillator scaling.
    // GetParameter adds those.
    return X8830GetProgramParameterDirect(RecordOf(data), id);
}

void CX8830ProgramAccessor::SetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    X8830SetProgramParameterDirect(RecordOf(data), id, value);
}

// Shorthand for the rules that depend on another row, such as the wave or a sync switch. It reads
// the stored value, so these rules don't go through GetParameter and its limits.
int32_t CX8830ProgramAccessor::Direct(CVxProgramData* data, uint32_t group, uint32_t index, uint32_t sub)
{
    tagVxCommonParamId id{group, index, sub};
    return X8830GetProgramParameterDirect(RecordOf(data), id);
}

// The gate for both GetParameter and SetParameter. It gives null for a missing record, a timbre
// above 1 in a per-timbre group, a row outside the table or a row not marked as supported. In the
// other groups sub is not checked.
unsigned char* CX8830ProgramAccessor::WritableRecord(CVxProgramData* data, const tagVxCommonParamId& id)
{
    unsigned char* record = RecordOf(data);
    if (record == nullptr)
        return nullptr;
    if (IsPerTimbre(id.group) && id.sub > 1)
        return nullptr;
    const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(id.group, id.index);
    if (d == nullptr || !d->bSupported)
        return nullptr;
    return record;
}

int32_t CX8830ProgramAccessor::OscWave(CVxProgramData* data, uint32_t t)
{
    return Direct(data, kX8830GroupTimbreSynth, kOscWave, t);
}

int32_t CX8830ProgramAccessor::OscMod(CVxProgramData* data, uint32_t t)
{
    return Direct(data, kX8830GroupTimbreSynth, kOscMod, t);
}

int32_t CX8830ProgramAccessor::OscCtrlStored(CVxProgramData* data, const tagVxCommonParamId& id)
{
    return X8830GetProgramParameterDirect(RecordOf(data), id);
}

// Maps a shown value to the stored one and must stay the exact inverse of OscCtrlFromStored. It
// reads the wave and modulation from the record, so both must be current when it is called.
int32_t CX8830ProgramAccessor::OscCtrlToStored(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    const int32_t w = OscWave(data, id.sub);
    // With wave 7, control 1 is signed and stored around 64: -63 becomes 1, 0 becomes 64 and 63
    // becomes 127. Other waves store control 1 unchanged.
    if (id.index == kOscCtrl1)
        return w == 7 ? value + 64 : value;
    // Modulation 3 on waves 0 to 3 offers 32 steps, spread over the stored range: 0 stays 0, 10
    // becomes 40 and 31 becomes 124.
    if (w >= 0 && w <= 3 && OscMod(data, id.sub) == 3)
        return value * 4;
    if (w == 4 || w == 5 || w == 7)
        return value + 64;
    return value;
}

int32_t CX8830ProgramAccessor::OscCtrlFromStored(CVxProgramData* data, const tagVxCommonParamId& id, int32_t stored)
{
    const int32_t w = OscWave(data, id.sub);
    if (id.index == kOscCtrl1)
        return w == 7 ? stored - 64 : stored;
    // The division drops the remainder, so stored 124 to 127 all read as 31. Writing such a value
    // back stores 124.
    if (w >= 0 && w <= 3 && OscMod(data, id.sub) == 3)
        return stored / 4;
    if (w == 4 || w == 5 || w == 7)
        return stored - 64;
    return stored;
}

// --- reads and writes -------------------------------------------------------

int32_t CX8830ProgramAccessor::GetParameter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    // A rejected id reads as 0, even where 0 lies outside the limits of the row.
    if (WritableRecord(data, id) == nullptr)
        return 0;
    int32_t value = 0;
    if (id.group == kX8830GroupMfx)
        value = GetFxParameter(data, id);
    else if (IsOsc(id, kOscCtrl1) || IsOsc(id, kOscCtrl2))
        value = OscCtrlFromStored(data, id, OscCtrlStored(data, id));
    else
        value = GetParameterDirect(data, id);
    // Stored bytes can lie outside the current limits. With wave 7, a stored 0 for control 1
    // becomes -64 and is raised to -63.
    return Clip(value, GetParameterMin(data, id), GetParameterMax(data, id));
}

void CX8830ProgramAccessor::SetParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    unsigned char* record = WritableRecord(data, id);
    if (record == nullptr)
        return;
    // The value is clipped in shown units, before any scaling, against the wave and modulation now
    // in the record. A control 2 value of -20 is kept with wave 4 and stored as 44, but with wave
    // 0 it is cut to 0.
    value = Clip(value, GetParameterMin(data, id), GetParameterMax(data, id));
    const int32_t t = static_cast<int32_t>(id.sub);

    if (IsOsc(id, kOscWave)) {
        // This call has to come before the write: the record still holds the old wave and
        // modulation here, and the new wave is passed as an argument.
        data->OnBeforeSetOscWaveType(t, value);
        SetParameterDirect(data, id, value);
        // Waves 4 and above allow only modulation 0, as GetParameterMax shows, so an older setting
        // must not remain. It is written directly to avoid running the modulation branch and its
        // notification as well.
        if (value >= 4) {
            tagVxCommonParamId mod{kX8830GroupTimbreSynth, kOscMod, id.sub};
            SetParameterDirect(data, mod, 0);
        }
        // Only the timbre is passed, so the new wave and the cleared modulation must already be in
        // the record.
        data->OnStoreOscCtrlValue(t);
    } else if (IsOsc(id, kOscMod)) {
        SetParameterDirect(data, id, value);
        data->OnStoreOscCtrlValue(t);
    } else if (IsOsc(id, kOscCtrl1) || IsOsc(id, kOscCtrl2)) {
        const int32_t stored = OscCtrlToStored(data, id, value);
        SetParameterDirect(data, id, stored);
        // Controls are numbered 0 and 1 here, and the value passed on is the stored one, not the
        // shown one.
        data->OnSetOscCtrlValue(t, id.index == kOscCtrl1 ? 0 : 1, stored);
    } else if (IsOsc(id, kLongRibbonFilterInt)) {
        // One ribbon drives both filters, so both timbres hold the same value.
        for (uint32_t sub = 0; sub < 2; ++sub) {
            tagVxCommonParamId both{kX8830GroupTimbreSynth, kLongRibbonFilterInt, sub};
            SetParameterDirect(data, both, value);
        }
    } else if (IsFxTypeRow(id)) {
        // The type is written first because the initialisation receives only the record and the
        // row, and can learn the new type from the record alone.
        SetParameterDirect(data, id, value);
        InitializeFxParameters(data, id);
    } else if (id.group == kX8830GroupMfx) {
        SetFxParameter(data, id, value);
    } else {
        SetParameterDirect(data, id, value);
    }
}

// --- limits, names, keys ------------------------------------------------------

int32_t CX8830ProgramAccessor::GetParameterMin(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetMin(RecordOf(data), id.index);
    if (IsOsc(id, kOscCtrl1)) {
        const int32_t w = OscWave(data, id.sub);
        if (w == 7)
            return -63;
        if (w >= 0 && w <= 6)
            return 0;
    } else if (IsOsc(id, kOscCtrl2)) {
        const int32_t w = OscWave(data, id.sub);
        if (w == 4 || w == 5)
            return -63;
        if (w >= 0 && w <= 7)
            return 0;
    }
    return CVxProgramAccessor::GetParameterMin(data, id);
}

int32_t CX8830ProgramAccessor::GetParameterMax(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetMax(RecordOf(data), id.index);
    // A maximum of 0 locks the modulation for waves above 3, which matches the reset in
    // SetParameter.
    if (IsOsc(id, kOscMod))
        return OscWave(data, id.sub) > 3 ? 0 : 3;
    if (IsOsc(id, kOscCtrl1)) {
        const int32_t w = OscWave(data, id.sub);
        if (w >= 0 && w <= 3)
            return OscMod(data, id.sub) <= 3 ? 127 : 0;
        if (w == 4 || w == 5)
            return 127;
        if (w == 6)
            return 0;
        if (w == 7)
            return 63;
    } else if (IsOsc(id, kOscCtrl2)) {
        const int32_t w = OscWave(data, id.sub);
        if (w >= 0 && w <= 3) {
            const int32_t m = OscMod(data, id.sub);
            if (m <= 2)
                return 127;
            // 31 is the largest step that still fits after the scaling by 4 in OscCtrlToStored: 31
            // * 4 is 124, while 32 * 4 would be 128.
            return m == 3 ? 31 : 0;
        }
        if (w == 4 || w == 5)
            return 63;
        // Minimum and maximum are both 0 here, so control 2 is fixed. With wave 7 that 0 is stored
        // as 64 and reads back as 0.
        if (w == 6 || w == 7)
            return 0;
    }
    return CVxProgramAccessor::GetParameterMax(data, id);
}

int32_t CX8830ProgramAccessor::GetParameterCenter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetCenter(RecordOf(data), id.index);
    return CVxProgramAccessor::GetParameterCenter(data, id);
}

int32_t CX8830ProgramAccessor::GetParameterType(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetKind(RecordOf(data), id.index);
    return CVxProgramAccessor::GetParameterType(data, id);
}

// The names of the two control rows follow the current wave and modulation, so a caller must ask
// again after either changes. The result is null when the wave is outside 0 to 7 or, for waves 0
// to 3, the modulation is outside 0 to 3.
const char* CX8830ProgramAccessor::GetParameterName(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetName(RecordOf(data), id.index);
    if (IsOsc(id, kOscCtrl1) || IsOsc(id, kOscCtrl2)) {
        const bool first = id.index == kOscCtrl1;
        const int32_t w = OscWave(data, id.sub);
        if (w >= 0 && w <= 3) {
            // For waves 0 to 3 the modulation decides first, and the wave matters only with
            // modulation 0. Wave 3 gives "Wave Shape" with modulation 0 but "Detune" with
            // modulation 2.
            switch (OscMod(data, id.sub)) {
            case 0:
                if (w == 1)
                    return first ? "Pulse Width" : "LFO 1 Mod Int";
                if (w == 3)
                    return first ? "Wave Shape" : "Wave Shape Mod Int";
                return first ? "Waveform" : "LFO 1 Mod Int";
            case 1: return first ? "Mod.Depth" : "LFO 1 Mod Int";
            case 2: return first ? "Detune" : "Unison Phase";
            case 3: return first ? "Mod.Depth" : "Mod.Harmonics";
            default: return nullptr;
            }
        }
        switch (w) {
        case 4: return first ? "Formant Width" : "Formant Shift";
        case 5: return first ? "Resonance" : "LPF/HPF Balance";
        case 6: return "---";
        case 7: return first ? "Gain" : "---";
        default: return nullptr;
        }
    }
    return CVxProgramAccessor::GetParameterName(data, id);
}

const char* CX8830ProgramAccessor::GetStringTableKey(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxGetKey(RecordOf(data), id.index);
    if (IsOsc(id, kOscCtrl2)) {
        const int32_t w = OscWave(data, id.sub);
        if (w == 5)
            return "NoiseFltBalance";
        // The condition is the same as for the scaling by 4. The key makes GetParameterValueString
        // count from 1, so a stored 124 is read as 31 and shown as 32.
        if (w >= 0 && w <= 3 && OscMod(data, id.sub) == 3)
            return "VpmHarmonics";
    }
    return CVxProgramAccessor::GetStringTableKey(data, id);
}

bool CX8830ProgramAccessor::IsVisible(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxIsVisible(RecordOf(data), id.index);
    return CVxProgramAccessor::IsVisible(data, id);
}

bool CX8830ProgramAccessor::GetFxParamKnobAssignable(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group == kX8830GroupMfx)
        return X8830MfxIsKnobAssignable(RecordOf(data), id.index);
    return CVxProgramAccessor::GetFxParamKnobAssignable(data, id);
}

// --- value texts ----------------------------------------------------------------

void CX8830ProgramAccessor::GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value,
                                                    char* buf, int32_t len)
{
    if (buf == nullptr || len <= 0)
        return;
    // The buffer starts as an empty string. Keys without a rule here, or a rule that finds no
    // text, go on to the base class formatter at the end.
    buf[0] = '\0';
    const char* key = GetStringTableKey(data, id);
    if (key != nullptr) {
        if (std::strcmp(key, "ArpSwing") == 0) {
            // One step is two percent. The minus sign comes from the number itself, so -5 gives
            // "-10%", 5 gives "+10%" and 0 gives "+0%".
            VxFormatText(buf, len, value < 0 ? "%d%%" : "+%d%%", value * 2);
            return;
        }
        if (std::strcmp(key, "FxFineValue") == 0) {
            // Unlike the swing text, zero gets no plus sign: 0 gives "0 cent" and 5 gives "+10
            // cent".
            VxFormatText(buf, len, value < 1 ? "%d cent" : "+%d cent", value * 2);
            return;
        }
        if (std::strcmp(key, "KnobAssign") == 0) {
            int32_t entry = -1;
            // Assignments 27 and 28 have a different text while LFO 1 or LFO 2 of the same timbre
            // is synced to the tempo. Without sync, a string table or an entry, the usual text is
            // used.
            if (value == 27 && Direct(data, kX8830GroupTimbreSynth, kLfo1BpmSync, id.sub) != 0)
                entry = 0;
            else if (value == 28 && Direct(data, kX8830GroupTimbreSynth, kLfo2BpmSync, id.sub) != 0)
                entry = 1;
            CEfStringTable* table = GetStringTable();
            const char* text =
                (entry >= 0 && table != nullptr) ? table->GetString("KnobAssignLfoSync", entry) : nullptr;
            if (text != nullptr) {
                VxFormatText(buf, len, "%s", text);
                return;
            }
        } else if (std::strcmp(key, "VpmHarmonics") == 0) {
            VxFormatText(buf, len, "%d", value + 1);
            return;
        } else if (std::strcmp(key, "LfoInitPhase") == 0) {
            CVxProgramAccessor::GetParameterValueString(data, id, value, buf, len);
            AppendTab(buf, len);
            return;
        } else if (std::strcmp(key, "FxLfoSpread") == 0) {
            // The last zero is a literal digit, so 3 becomes "+30" and -3 becomes "-30". Zero
            // needs its own case, or it would come out as "00".
            if (value >= 1)
                VxFormatText(buf, len, "+%d0", value);
            else if (value < 0)
                VxFormatText(buf, len, "%d0", value);
            else
                VxFormatText(buf, len, "+0");
            AppendTab(buf, len);
            return;
        }
    }
    CVxProgramAccessor::GetParameterValueString(data, id, value, buf, len);
}

// --- enable rules -----------------------------------------------------------------

bool CX8830ProgramAccessor::IsEnable(CVxProgramData* data, const tagVxCommonParamId& id)
{
    // The support flag decides only for groups without rules of their own and for group 8 rows
    // outside the step switches.
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    const bool supported = d != nullptr && d->bSupported != 0;
    const uint32_t t = id.sub;
    const uint32_t i = id.index;
    bool enabled = true;
    switch (id.group) {
    case kX8830GroupProgCommon: {
        if (i == kTimbre2MidiCh)
            enabled = Direct(data, kX8830GroupProgCommon, kVoiceMode, 0) == 3;
        else if (i == kSplitKey)
            enabled = Direct(data, kX8830GroupProgCommon, kVoiceMode, 0) == 2;
        else if (i == 44 || i == 45 || i == 46 || i == 49)
            enabled = Direct(data, kX8830GroupProgCommon, kLongRibbonScaleSw, 0) == 1;
        break;
    }
    case kX8830GroupTimbreCommon:
        if (i == kUnisonDetune || i == kUnisonSpread)
            enabled = Direct(data, kX8830GroupTimbreCommon, kUnisonSw, t) != 0;
        break;
    case kX8830GroupTimbreSynth: {
        const int32_t w = OscWave(data, t);
        if (i == kOscCtrl1)
            enabled = w != 6;
        else if (i == kOscCtrl2)
            enabled = w != 6 && w != 7;
        else if (i == kOscPcmWave)
            enabled = w == 6;
        else if (i >= 41 && i <= 46)
            enabled = Direct(data, kX8830GroupTimbreSynth, kFilterRouting, t) != 0;
        else if (i == kDrivePosition || i == kDriveDepth)
            enabled = Direct(data, kX8830GroupTimbreSynth, kDriveType, t) != 0;
        else if (i == kLfo1Freq)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo1BpmSync, t) != 1;
        else if (i == kLfo1SyncNote)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo1BpmSync, t) != 0;
        else if (i == kLfo1InitPhase)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo1KeySync, t) != 0;
        else if (i == kLfo2Freq)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo2BpmSync, t) != 1;
        else if (i == kLfo2SyncNote)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo2BpmSync, t) != 0;
        else if (i == kLfo2InitPhase)
            enabled = Direct(data, kX8830GroupTimbreSynth, kLfo2KeySync, t) != 0;
        break;
    }
    case kX8830GroupVocoder:
        // The 16 band rows are enabled only while row (5,19) is at exactly 127.
        if (i >= kBandHoldFirst && i <= kBandHoldLast)
            enabled = Direct(data, kX8830GroupVocoder, kEfSens, 0) == 127;
        break;
    case kX8830GroupMfx: enabled = IsFxParameterEnable(data, id); break;
    case kX8830GroupArpParam:
        // The last step counts from 0. With a stored 3, rows 9 to 12 are enabled and row 13 is
        // not, since 13 - 9 is 4.
        if (i >= kStepSwFirst && i <= kStepSwLast)
            enabled = static_cast<int32_t>(i - kStepSwFirst) <= Direct(data, kX8830GroupArpParam, kLastStep, 0);
        else
            enabled = supported;
        break;
    default: enabled = supported; break;
    }
    // Timbre 2 only sounds in the layer, split and multi voice modes; there is
    // no third timbre.
    if (IsPerTimbre(id.group) && id.group != kX8830GroupTimbreModSeq && t >= 1) {
        if (t > 1 || Direct(data, kX8830GroupProgCommon, kVoiceMode, 0) == 0)
            enabled = false;
    }
    return enabled;
}

// --- counts ---------------------------------------------------------------------------

int32_t CX8830ProgramAccessor::CalcNumAllParameters()
{
    int32_t total = 0;
    for (uint32_t g = 0; g < kX8830NumProgramGroups; ++g) {
        if (g == 9)
            continue;  // reserved: no rows
        const int32_t n = GetNumDescriptorsInGroup(g);
        total += IsPerTimbre(g) ? 2 * n : n;
    }
    return total;
}

// Counts like CalcNumAllParameters, but takes only rows flagged for automation. A flagged
// per-timbre row adds 2.
int32_t CX8830ProgramAccessor::CalcNumAllAutomationParameters()
{
    int32_t total = 0;
    for (uint32_t g = 0; g < kX8830NumProgramGroups; ++g) {
        if (g == 9)
            continue;
        const int32_t n = GetNumDescriptorsInGroup(g);
        int32_t flagged = 0;
        for (int32_t i = 0; i < n; ++i) {
            const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(g, static_cast<uint32_t>(i));
            if (d != nullptr && d->bAutomation)
                ++flagged;
        }
        total += IsPerTimbre(g) ? 2 * flagged : flagged;
    }
    return total;
}

// --- 16-bit fields --------------------------------------------------------------------

int32_t CX8830ProgramAccessor::GetCommonParameter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group != kX8830GroupArpCommon || id.index != kTempo)
        return 0;
    return GetParameterDirect(data, id);
}

// Ids other than the tempo row are ignored. The value is written unclipped, so the caller must
// keep it in range.
void CX8830ProgramAccessor::SetCommonParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    if (id.group != kX8830GroupArpCommon || id.index != kTempo)
        return;
    SetParameterDirect(data, id, value);
}

// Covers only the 16 band rows (5,53) to (5,68) and reads them as stored, without the checks and
// limits of GetParameter.
int32_t CX8830ProgramAccessor::GetVocoderParameter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group != kX8830GroupVocoder || id.index < kBandHoldFirst || id.index > kBandHoldLast)
        return 0;
    return GetParameterDirect(data, id);
}

void CX8830ProgramAccessor::SetVocoderParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    if (id.group != kX8830GroupVocoder || id.index < kBandHoldFirst || id.index > kBandHoldLast)
        return;
    SetParameterDirect(data, id, value);
}

// --- master effects --------------------------------------------------------------------

void CX8830ProgramAccessor::InitializeFxParameters(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group != kX8830GroupMfx)
        return;
    X8830MfxInitializeParameters(RecordOf(data), id.index);
}

int32_t CX8830ProgramAccessor::GetFxParameter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group != kX8830GroupMfx)
        return 0;
    return X8830MfxGetDirect(RecordOf(data), id.index);
}

// Passes the value on without clipping it here. SetParameter has already clipped it when the call
// comes from there.
void CX8830ProgramAccessor::SetFxParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    if (id.group != kX8830GroupMfx)
        return;
    X8830MfxSetParameter(RecordOf(data), id.index, value);
}

// Rows up to 23 belong to effect 0 and later ones to effect 1. For other groups effect and flag
// are left untouched, so check for a negative result before using them; a row that holds no effect
// parameter gives one too.
int32_t CX8830ProgramAccessor::FxCommonIdToParamIndex(const tagVxCommonParamId& id, int32_t& effect, bool& flag)
{
    if (id.group != kX8830GroupMfx)
        return -1;
    effect = id.index > 23 ? 1 : 0;
    flag = true;
    return X8830MfxParamIndex(id.index);
}

// For other groups type is not written, so it holds a usable value only if the caller set it
// beforehand.
const tagVxFxTypeDescriptor* CX8830ProgramAccessor::FxGetFxTypeDescriptor(CVxProgramData* data,
                                                                          const tagVxCommonParamId& id, int32_t& type)
{
    if (id.group != kX8830GroupMfx)
        return nullptr;
    return X8830MfxGetTypeDescriptor(RecordOf(data), id.index, &type);
}

void CX8830ProgramAccessor::FxSwapKnobAssign(CVxProgramData* data, const tagVxCommonParamId& id, int32_t paramOff,
                                             int32_t paramOn, bool on)
{
    unsigned char* record = RecordOf(data);
    if (id.group != kX8830GroupMfx || record == nullptr)
        return;
    X8830MfxSwapKnobAssign(record, id.index, paramOff, paramOn, on);
}

// The index is both input and output: the current row goes into the look-up and is then replaced.
// Keep a copy if the old row is still needed. Outside group 6 it becomes 0.
void CX8830ProgramAccessor::FxParamIndexToCommonId(tagVxCommonParamId& id, int32_t param)
{
    if (id.group != kX8830GroupMfx) {
        id.index = 0;
        return;
    }
    id.index = X8830MfxParamRow(id.index, param);
}

bool CX8830ProgramAccessor::IsFxParameterEnable(CVxProgramData* data, const tagVxCommonParamId& id)
{
    if (id.group != kX8830GroupMfx)
        return false;
    return X8830MfxIsEnable(RecordOf(data), id.index);
}

const tagVxFxParamDescriptor* CX8830ProgramAccessor::FxGetFxParamDescriptor(CVxProgramData* data,
                                                                            const tagVxCommonParamId& id)
{
    // Type rows and other rows without a parameter index end here with null, before the record is
    // used.
    if (!IsFxParamRow(id))
        return nullptr;
    return X8830MfxGetParamDescriptor(RecordOf(data), id.index);
}

// --- singleton ------------------------------------------------------------------------------

CVxProgramAccessor* VxCreateProgramAccessor()
{
    return CVxProgramAccessorSingleton<CX8830ProgramAccessor>::CreateInstance();
}

void VxDestroyProgramAccessor()
{
    CVxProgramAccessorSingleton<CX8830ProgramAccessor>::DestroyInstance();
}

// Returns the shared base class pointer and creates nothing itself.
CVxProgramAccessor* VxGetProgramAccessor()
{
    return CVxProgramAccessor::sm_pInstance;
}
