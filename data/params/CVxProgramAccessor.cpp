/*
 * Answers questions about program parameters from the rows of a parameter table and turns values
 * into display text. Reads and writes end in the raw field access that a concrete subclass
 * supplies, while ranges, names and keys come from the row found through GetParameterDescriptor.
 * The float functions map that range to 0..1, and the text formatter picks its format by the row's
 * string key, falling back to the string table. The subclass must set the table pointers; until
 * then the lookups give null, 0 or -1.
 */
#include "data/params/CVxProgramAccessor.h"

#include "data/params/CVxProgramData.h"
#include "data/params/VxPacking.h"
#include "framework/ef/CEfStringTable.h"
#include "framework/hfc/HfcUtility.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CVxProgramAccessor* CVxProgramAccessor::sm_pInstance = nullptr;
int32_t CVxProgramAccessor::sm_iRefCount = 0;

namespace {

// Passes the text as an argument to "%s", so a percent sign in it is copied as it stands and not
// read as a format. Longer text is cut and still terminated.
void Copy(char* buf, int32_t len, const char* text)
{
    if (buf == nullptr || len <= 0)
        return;
    std::snprintf(buf, static_cast<size_t>(len), "%s", text);
}

}  // namespace

void VxFormatText(char* buf, int32_t len, const char* format, ...)
{
    if (buf == nullptr || len <= 0)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, static_cast<size_t>(len), format, args);
    va_end(args);
}

// Splits the magnitude into whole and fraction digits and prints the sign on its own. With one
// decimal, -5 has a whole part of 0, which could not carry the minus, yet the text is "-0.5".
// Using integers alone avoids the decimal separator of the locale.
void VxFormatFixedPoint(char* buf, int32_t len, int64_t scaled, int32_t decimals, bool plusSign, const char* suffix)
{
    if (buf == nullptr || len <= 0)
        return;
    if (decimals < 0)
        decimals = 0;
    // Keeps the unit at 1,000,000,000 or less, well inside 64 bits.
    if (decimals > 9)
        decimals = 9;
    int64_t unit = 1;
    for (int32_t i = 0; i < decimals; ++i)
        unit *= 10;
    const bool negative = scaled < 0;
    // Magnitude as unsigned so the most negative value cannot overflow.
    const uint64_t mag = negative ? 0u - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    const unsigned long long whole = mag / static_cast<uint64_t>(unit);
    const unsigned long long frac = mag % static_cast<uint64_t>(unit);
    const char* sign = negative ? "-" : (plusSign ? "+" : "");
    if (suffix == nullptr)
        suffix = "";
    // The fraction is padded with zeros to the full number of decimals: 104 with two decimals is 1
    // and 4, and must read "1.04", not "1.4".
    if (decimals == 0)
        VxFormatText(buf, len, "%s%llu%s", sign, whole, suffix);
    else
        VxFormatText(buf, len, "%s%llu.%0*llu%s", sign, whole, static_cast<int>(decimals), frac, suffix);
}

CVxProgramAccessor::CVxProgramAccessor() = default;

CVxProgramAccessor::~CVxProgramAccessor() = default;

unsigned char* CVxProgramAccessor::RecordOf(CVxProgramData* data)
{
    if (data == nullptr)
        return nullptr;
    return static_cast<unsigned char*>(data->GetDataPtr());
}

// The minimum is tested last, which is what makes it win in a reversed range: 5 in 10..0 first
// drops to 0, then rises to 10.
int32_t CVxProgramAccessor::Clip(int32_t value, int32_t min, int32_t max)
{
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    return value;
}

int32_t CVxProgramAccessor::GetParameter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    return GetParameterDirect(data, id);
}

void CVxProgramAccessor::SetParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    SetParameterDirect(data, id, value);
}

float CVxProgramAccessor::GetParameterByFloat(CVxProgramData* data, const tagVxCommonParamId& id)
{
    return ParameterValueIntToFloat(data, id, GetParameter(data, id));
}

// Goes through the virtual SetParameter, so whatever a subclass adds there also applies to values
// that arrive as floats.
void CVxProgramAccessor::SetParameterByFloat(CVxProgramData* data, const tagVxCommonParamId& id, float value)
{
    const int32_t v = ParameterValueFloatToInt(data, id, value);
    HfcDebugPrintf("SetParameterByFloat: %.3f -> %d", static_cast<double>(value), v);
    SetParameter(data, id, v);
}

float CVxProgramAccessor::ParameterValueIntToFloat(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value)
{
    const int32_t min = GetParameterMin(data, id);
    const int32_t max = GetParameterMax(data, id);
    // Also catches an identifier without a row, whose minimum and maximum both read 0, and so
    // avoids a division by zero.
    if (max <= min)
        return 0.0f;
    // Both differences are taken in double, so a wide range cannot overflow 32 bits. The value is
    // not clipped: one outside min..max gives a result outside 0..1.
    const double f = (static_cast<double>(value) - min) / (static_cast<double>(max) - min);
    return static_cast<float>(f);
}

int32_t CVxProgramAccessor::ParameterValueFloatToInt(CVxProgramData* data, const tagVxCommonParamId& id, float value)
{
    const int32_t min = GetParameterMin(data, id);
    const int32_t max = GetParameterMax(data, id);
    // The self-comparison is false only for NaN, which would pass both clamps below and reach
    // lround.
    if (max <= min || !(value == value))
        return min;
    double f = value;
    if (f < 0.0)
        f = 0.0;
    if (f > 1.0)
        f = 1.0;
    // Rounds to the nearest step, with halves away from zero: 0.5 over 0..127 is 63.5 and gives
    // 64, and over -63..63 it is 63 steps above the minimum, which gives 0.
    return min + static_cast<int32_t>(std::lround(f * (static_cast<double>(max) - min)));
}

void CVxProgramAccessor::GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, char* buf,
                                                 int32_t len)
{
    GetParameterValueString(data, id, GetParameter(data, id), buf, len);
}

void CVxProgramAccessor::FormatListValue(const char* key, int32_t value, int32_t min, char* buf, int32_t len)
{
    // Shifts a range that starts below zero so that its first string has index 0: with a minimum
    // of -2, the value -2 gives 0 and 1 gives 3. A positive minimum is not shifted. Without a
    // string, this index is printed, not the value.
    const int32_t index = min < 0 ? value - min : value;
    CEfStringTable* table = GetStringTable();
    const char* text = (table != nullptr && key != nullptr) ? table->GetString(key, index) : nullptr;
    if (text != nullptr)
        Copy(buf, len, text);
    else
        VxFormatText(buf, len, "%d", index);
}

// Matches the key exactly against the built-in formats; any other key is looked up in the string
// table. A new format needs its own branch ahead of that last one.
void CVxProgramAccessor::GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value,
                                                 char* buf, int32_t len)
{
    if (buf == nullptr || len <= 0)
        return;
    buf[0] = '\0';
    const char* key = GetStringTableKey(data, id);
    const int32_t min = GetParameterMin(data, id);
    // Widened to 64 bits so that the scaling in the fixed-point branches cannot overflow.
    const int64_t v = value;
    // Must come first, since strcmp may not be given a null key. A missing row ends up here too.
    if (key == nullptr) {
        FormatListValue(nullptr, value, min, buf, len);
    } else if (std::strcmp(key, "Value") == 0) {
        // The plus depends on the range, not just on the value: 5 reads "+5" in -63..63 but "5" in
        // 0..127, and 0 in a signed range reads "+0".
        VxFormatText(buf, len, (min < 0 && value >= 0) ? "+%d" : "%d", value);
    } else if (std::strcmp(key, "PanValue") == 0) {
        // Counts outwards from 64: 0 reads "L64" and 127 reads "R63".
        if (value == 64)
            Copy(buf, len, "CNT");
        else if (value < 64)
            VxFormatText(buf, len, "L%d", 64 - value);
        else
            VxFormatText(buf, len, "R%d", value - 64);
    } else if (std::strcmp(key, "PercentValue") == 0) {
        VxFormatText(buf, len, "%d%%", value);
    } else if (std::strcmp(key, "Bpm") == 0) {
        // The value is in tenths: 1200 reads "120.0".
        VxFormatFixedPoint(buf, len, v, 1, false, "");
    } else if (std::strcmp(key, "FxWetDry") == 0) {
        // The dry share comes first, so 30 reads "70:30"; FxRotorRatio below puts the value itself
        // first and reads "30:70".
        if (value == 0)
            Copy(buf, len, "Dry");
        else if (value == 100)
            Copy(buf, len, "Wet");
        else
            VxFormatText(buf, len, "%d:%d", 100 - value, value);
    } else if (std::strcmp(key, "FxLfoSpread") == 0) {
        // The literal 0 after the number multiplies the display by ten: 18 reads "+180" and -3
        // reads "-30". Zero needs its own text, or it would read "00".
        if (value > 0)
            VxFormatText(buf, len, "+%d0", value);
        else if (value == 0)
            Copy(buf, len, "+0");
        else
            VxFormatText(buf, len, "%d0", value);
    } else if (std::strcmp(key, "FxGainAdjust") == 0) {
        // -40 is the lowest value shown as a number. Zero gets no plus here and reads "0dB".
        if (value <= -41)
            Copy(buf, len, "-Inf");
        else
            VxFormatText(buf, len, value > 0 ? "+%ddB" : "%ddB", value);
    } else if (std::strcmp(key, "FxFineValue") == 0) {
        VxFormatText(buf, len, value > 0 ? "+%d cent" : "%d cent", value);
    } else if (std::strcmp(key, "FxRotorBalance") == 0) {
        // value x 0.02 + 0.48, in hundredths
        if (value == 0)
            Copy(buf, len, "Stop");
        else
            VxFormatFixedPoint(buf, len, v * 2 + 48, 2, false, "");
    } else if (std::strcmp(key, "FxRotorRatio") == 0) {
        if (value == 0)
            Copy(buf, len, "Rotor");
        else if (value == 100)
            Copy(buf, len, "Horn");
        else
            VxFormatText(buf, len, "%d:%d", value, 100 - value);
    } else if (std::strcmp(key, "FxVoiceCtrl") == 0) {
        if (value == 63)
            Copy(buf, len, "Top");
        else if (value == -63)
            Copy(buf, len, "Bottom");
        else if (value == 0)
            Copy(buf, len, "Center");
        else
            VxFormatText(buf, len, value > 0 ? "+%d" : "%d", value);
    } else if (std::strcmp(key, "FxdBValue") == 0) {
        // value x 0.5 dB, in tenths
        VxFormatFixedPoint(buf, len, v * 5, 1, value >= 0, "dB");
    } else if (std::strcmp(key, "FxEqQ") == 0) {
        // value / 10 + 0.5, in tenths
        VxFormatFixedPoint(buf, len, v + 5, 1, false, "");
    } else if (std::strcmp(key, "KHzValue") == 0) {
        VxFormatText(buf, len, "%dKHz", value);
    } else {
        FormatListValue(key, value, min, buf, len);
    }
}

// The virtual lookup behind the range, name, key, kind and flag queries of this class, so
// overriding it changes them all together.
const tagVxParameterDescriptor* CVxProgramAccessor::GetParameterDescriptor(const tagVxCommonParamId& id)
{
    return m_pParameterTable != nullptr ? m_pParameterTable->GetDescriptor(id) : nullptr;
}

int32_t CVxProgramAccessor::GetParameterMin(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->iMin : 0;
}

int32_t CVxProgramAccessor::GetParameterMax(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->iMax : 0;
}

int32_t CVxProgramAccessor::GetParameterCenter(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->iCenter : 0;
}

const char* CVxProgramAccessor::GetParameterName(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->pszName : nullptr;
}

const char* CVxProgramAccessor::GetStringTableKey(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->pszKey : nullptr;
}

int32_t CVxProgramAccessor::GetParameterType(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr ? d->iKind : 0;
}

bool CVxProgramAccessor::IsSupportedParameter(const tagVxCommonParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr && d->bSupported != 0;
}

bool CVxProgramAccessor::IsAutomation(const tagVxCommonParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d != nullptr && d->bAutomation != 0;
}

bool CVxProgramAccessor::IsVisible(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    return IsSupportedParameter(id);
}

// The base has no enable rule and says yes even for an identifier without a row; a subclass
// overrides this to add one.
bool CVxProgramAccessor::IsEnable(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    (void)id;
    return true;
}

bool CVxProgramAccessor::GetFxParamKnobAssignable(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    (void)id;
    return true;
}

int32_t CVxProgramAccessor::GetParameterKnobAssign(CVxProgramData* data, const tagVxCommonParamId& id)
{
    (void)data;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    // A missing row gives -1 here, unlike the other numeric queries, so it stays distinct from a
    // row that holds 0.
    return d != nullptr ? d->iKnobAssign : -1;
}

int32_t CVxProgramAccessor::GetParameterValue(const unsigned char* block, const tagVxParameterDescriptor* d)
{
    if (block == nullptr || d == nullptr)
        return 0;
    return VxReadPackedField(block, d);
}

void CVxProgramAccessor::SetParameterValue(unsigned char* block, const tagVxParameterDescriptor* d, int32_t value)
{
    if (block == nullptr || d == nullptr)
        return;
    VxWritePackedField(block, d, value);
}

// Unlike GetParameterDescriptor this is not virtual and reads the table directly, so an override
// of the other does not affect it.
const tagVxParameterDescriptor* CVxProgramAccessor::GetDescriptor(const tagVxCommonParamId& id) const
{
    return m_pParameterTable != nullptr ? m_pParameterTable->GetDescriptor(id) : nullptr;
}

int32_t CVxProgramAccessor::GetNumDescriptorsInGroup(uint32_t group) const
{
    return m_pParameterTable != nullptr ? m_pParameterTable->GetNumDescriptorsInGroup(group) : 0;
}

int32_t CVxProgramAccessor::GetNumParameterGroups() const
{
    return m_pParameterTable != nullptr ? m_pParameterTable->GetNumParameterGroups() : 0;
}

int32_t CVxProgramAccessor::GetNumAllParameters()
{
    // Zero means not counted yet. Once a count is nonzero it is kept for the life of the accessor,
    // so the subclass's tables must be in place before the first call.
    if (m_iNumAllParameters == 0)
        m_iNumAllParameters = CalcNumAllParameters();
    return m_iNumAllParameters;
}

int32_t CVxProgramAccessor::GetNumAllAutomationParameters()
{
    if (m_iNumAllAutomationParameters == 0)
        m_iNumAllAutomationParameters = CalcNumAllAutomationParameters();
    return m_iNumAllAutomationParameters;
}

// The effect queries from here on only forward to the effect table, and give null or 0 while none
// is set.
const tagVxFxTypeDescriptor* CVxProgramAccessor::GetFxTypeDescriptor(int32_t type, bool flag) const
{
    return m_pFxParameterTable != nullptr ? m_pFxParameterTable->GetFxTypeDescriptor(type, flag) : nullptr;
}

const tagVxFxParamDescriptor* CVxProgramAccessor::GetFxParamDescriptor(int32_t type, int32_t param, bool flag) const
{
    return m_pFxParameterTable != nullptr ? m_pFxParameterTable->GetFxParamDescriptor(type, param, flag) : nullptr;
}

int32_t CVxProgramAccessor::GetNumFxTypes() const
{
    return m_pFxParameterTable != nullptr ? m_pFxParameterTable->GetNumFxTypes() : 0;
}

int32_t CVxProgramAccessor::GetNumFxParams(int32_t type) const
{
    return m_pFxParameterTable != nullptr ? m_pFxParameterTable->GetNumFxParams(type) : 0;
}
