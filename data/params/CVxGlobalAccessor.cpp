/*
 * Reads, writes and describes global parameters by group and index. The get and set overloads end
 * in GetParameterDirect and SetParameterDirect, while minimum, maximum, name and the like come
 * from the row that GetParameterDescriptor finds in the parameter table. GetParameterValueString
 * joins the two sides: it takes a value, lets the row's key choose a numeric format, and looks up
 * other keys in the string table.
 */
#include "data/params/CVxGlobalAccessor.h"

#include "data/params/CVxProgramAccessor.h"
#include "framework/ef/CEfStringTable.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

CVxGlobalAccessor* CVxGlobalAccessor::sm_pInstance = nullptr;
int32_t CVxGlobalAccessor::sm_iRefCount = 0;

CVxGlobalAccessor* VxGetGlobalAccessor()
{
    return CVxGlobalAccessor::sm_pInstance;
}

namespace {
bool KeyIs(const char* key, const char* name)
{
    return key && std::strcmp(key, name) == 0;
}
}  // namespace

int32_t CVxGlobalAccessor::GetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id)
{
    return GetParameterDirect(data, id);
}

int32_t CVxGlobalAccessor::GetParameter(CVxGlobalData* data, uint32_t group, uint32_t index)
{
    return GetParameter(data, GlobalId(group, index));
}

void CVxGlobalAccessor::SetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value)
{
    SetParameterDirect(data, id, value);
}

void CVxGlobalAccessor::SetParameter(CVxGlobalData* data, uint32_t group, uint32_t index, int32_t value)
{
    SetParameter(data, GlobalId(group, index), value);
}

void CVxGlobalAccessor::GetParameterValueString(CVxGlobalData* data, const tagVxGlobalParamId& id, char* buf,
                                                int32_t len)
{
    GetParameterValueString(data, id, GetParameter(data, id), buf, len);
}

void CVxGlobalAccessor::GetParameterValueString(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value,
                                                char* buf, int32_t len)
{
    if (!buf || len <= 0)
        return;
    // Ends the buffer at once, so it holds valid text even if a formatter below writes nothing.
    buf[0] = '\0';
    const size_t n = static_cast<size_t>(len);
    const char* key = GetStringTableKey(data, id);
    const int32_t min = GetParameterMin(data, id);

    // The MidiCtrlSource branch joins several ranges with different offsets: 97 prints CC#95 and
    // 98 prints CC#102, while 117 prints CC#17 +/- and 118 prints CC#19 +/-, leaving out 18.
    if (KeyIs(key, "Value")) {
        // The plus sign appears only when the range reaches below zero: with a minimum of -64 a
        // value of 5 prints +5 and 0 prints +0, with a minimum of 0 they print 5 and 0.
        std::snprintf(buf, n, (min < 0 && value >= 0) ? "+%d" : "%d", value);
    } else if (KeyIs(key, "UserScaleValue")) {
        // Each form fills at least three columns, with the sign in the first: 5 gives "+ 5" and -7
        // gives "- 7". The negation is done in 64 bits because the lowest int32_t has no positive
        // counterpart.
        if (value >= 1)
            std::snprintf(buf, n, "+%2d", value);
        else if (value < 0)
            std::snprintf(buf, n, "-%2" PRId64, -static_cast<int64_t>(value));
        else
            std::snprintf(buf, n, "%3d", value);
    } else if (KeyIs(key, "MasterTune")) {
        // Tenths of a hertz around 440 Hz.
        VxFormatFixedPoint(buf, len, 4400 + static_cast<int64_t>(value), 1, false, " Hz");
    } else if (KeyIs(key, "MidiCtrlSource")) {
        // Controllers 96 to 101 are left out, as in the CC map.
        if (value == 0)
            std::snprintf(buf, n, "%s", "Pitch Bend");
        else if (value == 1)
            std::snprintf(buf, n, "%s", "After Touch");
        else if (value >= 2 && value <= 97)
            std::snprintf(buf, n, "CC#%02d", value - 2);
        else if (value >= 98 && value <= 115)
            std::snprintf(buf, n, "CC#%02d", value + 4);
        else if (value >= 116 && value <= 117)
            std::snprintf(buf, n, "CC#%02d +/-", value - 100);
        else if (value >= 118 && value <= 120)
            std::snprintf(buf, n, "CC#%02d +/-", value - 99);
        else
            std::snprintf(buf, n, "%d", value);
    } else if (KeyIs(key, "CcMapNumber")) {
        if (value < 0)
            std::snprintf(buf, n, "%s", "Off");
        else
            std::snprintf(buf, n, "CC#%02d", value);
    } else {
        // Shifts a range with a negative minimum so that the minimum picks string 0: with a
        // minimum of -1, a value of 2 gives index 3. In 64 bits the subtraction cannot overflow.
        const int64_t index = min < 0 ? static_cast<int64_t>(value) - min : value;
        CEfStringTable* table = GetStringTable();
        const char* text = nullptr;
        // The upper bound keeps the cast below from wrapping a large shifted index.
        if (table && key && index >= 0 && index <= INT32_MAX)
            text = table->GetString(key, static_cast<int32_t>(index));
        // Without a string the index is printed, not the value, so the 2 above shows as 3.
        if (text)
            std::snprintf(buf, n, "%s", text);
        else
            std::snprintf(buf, n, "%" PRId64, index);
    }
}

int32_t CVxGlobalAccessor::GetParameterMin(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    // A missing row gives 0, which a caller can't tell from a real minimum of 0.
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->iMin : 0;
}

int32_t CVxGlobalAccessor::GetParameterMax(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->iMax : 0;
}

int32_t CVxGlobalAccessor::GetParameterCenter(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->iCenter : 0;
}

const char* CVxGlobalAccessor::GetParameterName(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->pszName : nullptr;
}

const char* CVxGlobalAccessor::GetStringTableKey(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->pszKey : nullptr;
}

int32_t CVxGlobalAccessor::GetParameterType(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->iKind : 0;
}

bool CVxGlobalAccessor::IsEnable(CVxGlobalData*, const tagVxGlobalParamId&)
{
    return true;
}

const tagVxParameterDescriptor* CVxGlobalAccessor::GetParameterDescriptor(const tagVxGlobalParamId& id)
{
    if (!m_pParameterTable)
        return nullptr;
    tagVxCommonParamId com;
    // The table is asked with a common id, so group and index are first converted, using com as
    // local storage that lasts through the lookup.
    return m_pParameterTable->GetDescriptor(*ComId(&com, id.group, id.index, 0));
}
