/*
 * Keeps one program as a raw 352-byte record and moves it in and out of the 528-byte chunk or the
 * bare export form. Beside the record it holds a memory per timbre: one slot for each meaning an
 * oscillator control can take, plus the last mod. Wave and mod in the record pick the slots, so
 * loading, importing and copying replace the record first and rebuild the memory afterwards.
 * OnBeforeSetOscWaveType needs the old wave still in the record, while OnStoreOscCtrlValue needs
 * the new wave and mod already there.
 */
#include "data/params/CX8830ProgramData.h"

#include <cstring>

#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "data/params/X8830ProgramDirect.h"
#include "framework/hfc/CHfcInputStream.h"
#include "framework/hfc/CHfcOutputStream.h"
#include "framework/hfc/HfcUtility.h"

namespace {

// Oscillator rows of group 2 (per timbre).
enum : uint32_t { kRowOscWave = 19, kRowOscMod = 21, kRowOscControl1 = 22, kRowOscControl2 = 23 };

tagVxCommonParamId SynthId(uint32_t row, int32_t timbre)
{
    return tagVxCommonParamId{kX8830GroupTimbreSynth, row, static_cast<uint32_t>(timbre)};
}

// Slot defaults: the stored centre (64) of "Formant Shift", "LPF/HPF
// Balance" and the audio-input "Gain", 0 elsewhere.
int32_t DefaultSlotValue(int32_t slot)
{
    return (slot == 9 || slot == 11 || slot == 13) ? 64 : 0;
}

}  // namespace

const char* const CX8830ProgramData::kBlockId = "48200PgD";

CX8830ProgramData::CX8830ProgramData()
{
    std::memset(&m_sRecord, 0, sizeof(m_sRecord));
    std::memset(m_szName, 0, sizeof(m_szName));
}

CX8830ProgramData::~CX8830ProgramData() = default;

void CX8830ProgramData::Initialize()
{
    CVxProgramData::Initialize();
    std::memset(&m_sRecord, 0, sizeof(m_sRecord));
    CalcMd5();
}

bool CX8830ProgramData::Assign(CVxProgramData* other)
{
    // The cast comes before the base copy, so a null pointer or another kind of object returns
    // false with nothing changed yet.
    CX8830ProgramData* program = dynamic_cast<CX8830ProgramData*>(other);
    if (program == nullptr || !CVxProgramData::Assign(other))
        return false;
    // Assigning an object to itself skips the rebuild too, which would reset the remembered values
    // of the unselected slots to their defaults.
    if (program != this) {
        std::memcpy(RecordBytes(), program->GetDataPtr(), kDataSize);
        OnInitializeOscCtrlValue();
    }
    return true;
}

CX8830ProgramData& CX8830ProgramData::operator=(CX8830ProgramData& other)
{
    Assign(&other);
    return *this;
}

bool CX8830ProgramData::SaveChunk(CHfcOutputStream& stream)
{
    WriteChunk(stream, GetFileFormatVersion(), GetParameterVersion(), GetParameterMinorVersion());
    return true;
}

void CX8830ProgramData::WriteChunk(CHfcOutputStream& stream, int32_t fileFormatVersion, int32_t parameterVersion,
                                   int32_t minorVersion)
{
    // One item that fills the whole data part. The header takes 32 of the 528 bytes, so what is
    // written below must add up to 496; a change to one field has to be balanced in the fill.
    VxWriteChunkHeader(stream, kBlockId, kChunkDataSize, fileFormatVersion, parameterVersion, minorVersion, 1,
                       kChunkDataSize);
    VxWriteBytes(stream, RecordBytes(), kDataSize);
    VxWriteFill(stream, 0xFF, 16);
    VxWriteBytes(stream, GetMd5(), kMd5Size);
    // The texts: their characters, then NUL bytes up to the field's end.
    char programmer[kProgrammerNameLength] = {};
    // strnlen stops at the field's end, so a text that fills the field is written without a NUL.
    // Bytes behind an earlier NUL are left out and zeros written instead.
    std::memcpy(programmer, m_szProgrammerName, strnlen(m_szProgrammerName, sizeof(programmer)));
    VxWriteBytes(stream, programmer, kProgrammerNameLength);
    char comment[kCommentLength] = {};
    std::memcpy(comment, m_szComment, strnlen(m_szComment, sizeof(comment)));
    VxWriteBytes(stream, comment, kCommentLength);
    // Only the low byte is stored: a priority of -1 becomes 0xFF, which ReadChunkWithin turns back
    // into -1.
    VxWriteInt8(stream, m_iPriority);
    VxWriteInt8(stream, m_iCategory);
    VxWriteFill(stream, 0xFF, 22);
}

bool CX8830ProgramData::LoadChunk(CHfcInputStream& stream)
{
    // A failed read throws out of here before the memory and the digest are rebuilt, so they still
    // match the unchanged record. The result is therefore true or an exception, not false.
    ReadChunkWithin(stream, stream.GetTotalLength());
    OnInitializeOscCtrlValue();
    CalcMd5();
    return true;
}

void CX8830ProgramData::ReadChunkWithin(CHfcInputStream& stream, uint64_t limit)
{
    static const tagVxChunkRule rule = {kBlockId, kChunkDataSize};
    const tagVxChunkHeader header = VxReadChunkHeader(stream, limit, rule);
    const uint64_t end = header.End();
    uint8_t record[kDataSize];
    unsigned char md5[kMd5Size];
    // One byte longer than the field and zeroed, so a text without a NUL in the file is still
    // terminated.
    char programmer[kProgrammerNameLength + 1] = {};
    char comment[kCommentLength + 1] = {};
    VxReadExact(stream, end, record, kDataSize);
    VxSkip(stream, 16, end);
    VxReadExact(stream, end, md5, kMd5Size);  // not compared: the callers recompute it
    VxReadExact(stream, end, programmer, kProgrammerNameLength);
    VxReadExact(stream, end, comment, kCommentLength);
    const int32_t priority = static_cast<int8_t>(VxReadByte(stream, end));
    const int32_t category = VxReadByte(stream, end);
    VxSkip(stream, 22, end);
    // Data beyond the known fields is passed over, which leaves the stream at the chunk's end,
    // where a following chunk would start.
    VxSeek(stream, end, limit);

    // Everything was read: only now does the object change.
    std::memcpy(RecordBytes(), record, kDataSize);
    SetProgrammerName(programmer);
    SetComment(comment);
    m_iPriority = priority;
    // The byte was read unsigned, so 128 to 255, the negative values of a signed byte, fall back
    // to category 0.
    m_iCategory = category >= 128 ? 0 : category;
    SetFileFormatVersion(header.iFileFormatVersion);
    SetParameterVersion(header.iParameterVersion);
    SetParameterMinorVersion(header.iParameterMinorVersion);
}

bool CX8830ProgramData::ExportChunk(CHfcOutputStream& stream)
{
    VxWriteBytes(stream, RecordBytes(), kDataSize);
    return true;
}

// The bare record carries no texts, so both are emptied; priority, category and versions keep
// their previous values. Reading into a local buffer first means a short stream throws without
// touching the object.
bool CX8830ProgramData::ImportChunk(CHfcInputStream& stream)
{
    uint8_t record[kDataSize];
    VxReadExact(stream, stream.GetTotalLength(), record, kDataSize);
    std::memcpy(RecordBytes(), record, kDataSize);
    SetProgrammerName("");
    SetComment("");
    OnInitializeOscCtrlValue();
    CalcMd5();
    return true;
}

// The record's name has no terminator, so it is copied out on each call. The pointer leads into
// this object, and a later call overwrites the text behind it.
const char* CX8830ProgramData::GetProgramNamePtr()
{
    std::memcpy(m_szName, RecordBytes(), kNameLength);
    m_szName[kNameLength] = '\0';
    return m_szName;
}

int32_t CX8830ProgramData::ReadOscWave(int32_t timbre)
{
    return ClipInt(X8830GetProgramParameterDirect(RecordBytes(), SynthId(kRowOscWave, timbre)), 0, 7);
}

int32_t CX8830ProgramData::ReadOscMod(int32_t timbre)
{
    // Waves above 3 have no mod, so whatever byte the record holds must not influence the slot
    // choice.
    if (ReadOscWave(timbre) > 3)
        return 0;
    return ClipInt(X8830GetProgramParameterDirect(RecordBytes(), SynthId(kRowOscMod, timbre)), 0, 3);
}

// Remembers a raw control value under its present meaning and leaves the record alone. A negative
// slot means the control has none for this wave and mod, and the value is dropped.
void CX8830ProgramData::OnSetOscCtrlValue(int32_t timbre, int32_t control, int32_t stored)
{
    if (timbre < 0 || timbre > 1 || control < 0 || control > 1) {
        HfcDebugPrintf("illegal ctrl number.");
        return;
    }
    const int32_t slot = GetOscControlValueTableIndex(ReadOscWave(timbre), ReadOscMod(timbre), control);
    if (slot >= 0)
        m_aiOscCtrlValue[timbre][slot] = stored;
}

// The way back: copies the remembered values for the record's present wave and mod into its two
// control fields. A control without a slot keeps its stored byte.
void CX8830ProgramData::OnStoreOscCtrlValue(int32_t timbre)
{
    if (timbre < 0 || timbre > 1)
        return;
    const int32_t wave = ReadOscWave(timbre);
    const int32_t mod = ReadOscMod(timbre);
    const int32_t slot1 = GetOscControlValueTableIndex(wave, mod, 0);
    const int32_t slot2 = GetOscControlValueTableIndex(wave, mod, 1);
    if (slot1 >= 0)
        X8830SetProgramParameterDirect(RecordBytes(), SynthId(kRowOscControl1, timbre),
                                       m_aiOscCtrlValue[timbre][slot1]);
    if (slot2 >= 0)
        X8830SetProgramParameterDirect(RecordBytes(), SynthId(kRowOscControl2, timbre),
                                       m_aiOscCtrlValue[timbre][slot2]);
}

void CX8830ProgramData::OnBeforeSetOscWaveType(int32_t timbre, int32_t newWave)
{
    if (timbre < 0 || timbre > 1 || newWave < 0 || newWave > 7) {
        HfcDebugPrintf("illegal wave type.");
        return;
    }
    // Above wave 3 ReadOscMod gives 0, which must not replace the remembered mod. Going from wave
    // 2 with mod 3 to wave 5 remembers 3 and stores 0; going on to wave 1 skips this line and
    // writes the 3 back.
    if (ReadOscWave(timbre) <= 3)
        m_aiOscMod[timbre] = ReadOscMod(timbre);
    if (newWave > 3) {
        X8830SetProgramParameterDirect(RecordBytes(), SynthId(kRowOscMod, timbre), 0);
    } else {
        // Waves 0 to 3 are already in the record on return; for 4 to 7 it still holds the old
        // wave.
        X8830SetProgramParameterDirect(RecordBytes(), SynthId(kRowOscWave, timbre), newWave);
        X8830SetProgramParameterDirect(RecordBytes(), SynthId(kRowOscMod, timbre), m_aiOscMod[timbre]);
    }
}

void CX8830ProgramData::OnInitializeOscCtrlValue()
{
    for (int32_t timbre = 0; timbre < kNumTimbres; ++timbre) {
        const int32_t wave = ReadOscWave(timbre);
        const int32_t mod = ReadOscMod(timbre);
        const int32_t control1 = X8830GetProgramParameterDirect(RecordBytes(), SynthId(kRowOscControl1, timbre));
        const int32_t control2 = X8830GetProgramParameterDirect(RecordBytes(), SynthId(kRowOscControl2, timbre));
        // All slots start from defaults, then the two selected by the record take its control
        // bytes. Values remembered for other waves are lost, so this belongs after a whole-record
        // change, not after a single edit.
        for (int32_t slot = 0; slot < kNumOscSlots; ++slot)
            m_aiOscCtrlValue[timbre][slot] = DefaultSlotValue(slot);
        const int32_t slot1 = GetOscControlValueTableIndex(wave, mod, 0);
        const int32_t slot2 = GetOscControlValueTableIndex(wave, mod, 1);
        if (slot1 >= 0)
            m_aiOscCtrlValue[timbre][slot1] = control1;
        if (slot2 >= 0)
            m_aiOscCtrlValue[timbre][slot2] = control2;
        // Each timbre remembers its own current mod.
        m_aiOscMod[timbre] = mod;
    }
}
