/*
 * Keeps the descriptive part of a program (two fixed-width texts, priority, category) and the
 * lookup into the oscillator-control memory. The copy route runs from the generic Assign through a
 * type check to the typed Assign, which lets the base class accept the source first and only then
 * takes over texts and MD5. The chunk methods and the oscillator hooks are neutral defaults for a
 * subclass to replace.
 */
#include "data/params/CVxProgramData.h"

#include <cstring>

namespace {

// The field must have length + 1 bytes. Clearing all of them first supplies both the padding and
// the terminator, so "Bob" in a 24-character field leaves 3 letters and 22 NUL bytes. Because the
// clear comes before the read, text must not point into field.
void CopyField(char* field, int32_t length, const char* text)
{
    std::memset(field, 0, static_cast<size_t>(length) + 1);
    if (text == nullptr)
        return;
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i)
        field[i] = text[i];
}

// Slots of (wave, mod) as {control 1, control 2}; waves 4 to 7 run with mod 0.
// clang-format off
const int8_t kOscSlots[8][4][2] = {
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}},      {{0, 1}, {2, 3}, {4, 5}, {6, 7}},  {{0, 1}, {2, 3}, {4, 5}, {6, 7}},
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}},      {{8, 9}, {0, 0}, {0, 0}, {0, 0}},  {{10, 11}, {0, 0}, {0, 0}, {0, 0}},
    {{-1, 12}, {0, 0}, {0, 0}, {0, 0}},    {{13, 14}, {0, 0}, {0, 0}, {0, 0}},
};
// clang-format on

}  // namespace

// New texts are full-width blanks, not empty strings, so strlen gives the whole field length until
// a setter replaces them with NUL-padded text.
CVxProgramData::CVxProgramData()
{
    std::memset(m_szProgrammerName, ' ', kProgrammerNameLength);
    m_szProgrammerName[kProgrammerNameLength] = '\0';
    std::memset(m_szComment, ' ', kCommentLength);
    m_szComment[kCommentLength] = '\0';
    // These arrays have no initialiser in the class, unlike priority and category, so they would
    // hold indeterminate values without this.
    std::memset(m_aiOscCtrlValue, 0, sizeof(m_aiOscCtrlValue));
    std::memset(m_aiOscMod, 0, sizeof(m_aiOscMod));
}

CVxProgramData::~CVxProgramData() = default;

// Resets texts, priority and category only; the remembered oscillator values stay as they are.
void CVxProgramData::Initialize()
{
    std::memset(m_szProgrammerName, ' ', kProgrammerNameLength);
    m_szProgrammerName[kProgrammerNameLength] = '\0';
    std::memset(m_szComment, ' ', kCommentLength);
    m_szComment[kCommentLength] = '\0';
    m_iPriority = 0;
    m_iCategory = 0;
}

bool CVxProgramData::Assign(CEfData* other)
{
    CVxProgramData* program = dynamic_cast<CVxProgramData*>(other);
    // The cast gives null for a null pointer as well as for another kind of data object, so both
    // are refused before anything changes.
    if (program == nullptr)
        return false;
    return Assign(program);
}

bool CVxProgramData::Assign(CVxProgramData* other)
{
    if (other == nullptr || !CEfData::Assign(other))
        return false;
    // Self-assignment still reports success but skips the copy, since memcpy must not be given
    // overlapping memory.
    if (other != this) {
        CopyTexts(*other);
        SetMd5(other->GetMd5());
    }
    return true;
}

void CVxProgramData::CopyTexts(const CVxProgramData& other)
{
    std::memcpy(m_szProgrammerName, other.m_szProgrammerName, sizeof(m_szProgrammerName));
    std::memcpy(m_szComment, other.m_szComment, sizeof(m_szComment));
    m_iPriority = other.m_iPriority;
    m_iCategory = other.m_iCategory;
}

CVxProgramData& CVxProgramData::operator=(CVxProgramData& other)
{
    Assign(&other);
    return *this;
}

bool CVxProgramData::ImportChunk(CHfcInputStream& stream)
{
    (void)stream;
    return false;
}

bool CVxProgramData::ExportChunk(CHfcOutputStream& stream)
{
    (void)stream;
    return false;
}

int32_t CVxProgramData::GetExportChunkSize()
{
    return 0;
}

const char* CVxProgramData::GetExportChunkId()
{
    return "----";
}

const char* CVxProgramData::GetProgramNamePtr()
{
    return "";
}

const char* CVxProgramData::GetProgrammerName()
{
    return m_szProgrammerName;
}

void CVxProgramData::SetProgrammerName(const char* text)
{
    CopyField(m_szProgrammerName, kProgrammerNameLength, text);
}

const char* CVxProgramData::GetComment()
{
    return m_szComment;
}

void CVxProgramData::SetComment(const char* text)
{
    CopyField(m_szComment, kCommentLength, text);
}

int32_t CVxProgramData::GetPriority()
{
    return m_iPriority;
}

void CVxProgramData::SetPriority(int32_t priority)
{
    m_iPriority = priority;
}

int32_t CVxProgramData::GetCategory()
{
    return m_iCategory;
}

void CVxProgramData::SetCategory(int32_t category)
{
    m_iCategory = category;
}

void CVxProgramData::OnSetOscCtrlValue(int32_t, int32_t, int32_t) {}

void CVxProgramData::OnStoreOscCtrlValue(int32_t) {}

void CVxProgramData::OnBeforeSetOscWaveType(int32_t, int32_t) {}

void CVxProgramData::OnInitializeOscCtrlValue() {}

// Waves 0 to 3 share slots 0 to 7, chosen by mod alone: wave 2, mod 1, control 1 gives slot 3. For
// waves 4 to 7 the entries at mod 1 to 3 are filler zeros that read as slot 0, not -1, so pass mod
// 0 there.
int32_t CVxProgramData::GetOscControlValueTableIndex(int32_t wave, int32_t mod, int32_t control)
{
    if (wave < 0 || wave > 7 || mod < 0 || mod > 3 || control < 0 || control > 1)
        return -1;
    return kOscSlots[wave][mod][control];
}

// A slot of -1 from GetOscControlValueTableIndex may be passed straight in and reads as 0.
int32_t CVxProgramData::GetRememberedOscCtrlValue(int32_t timbre, int32_t slot) const
{
    if (timbre < 0 || timbre >= kNumTimbres || slot < 0 || slot >= kNumOscSlots)
        return 0;
    return m_aiOscCtrlValue[timbre][slot];
}

int32_t CVxProgramData::GetRememberedOscMod(int32_t timbre) const
{
    if (timbre < 0 || timbre >= kNumTimbres)
        return 0;
    return m_aiOscMod[timbre];
}
