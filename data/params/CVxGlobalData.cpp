/*
 * Checks that an assignment source is a global data object; nothing is copied at this level, so
 * the result only tells whether the source was acceptable.
 */
#include "data/params/CVxGlobalData.h"

CVxGlobalData::CVxGlobalData() = default;

CVxGlobalData::~CVxGlobalData() = default;

bool CVxGlobalData::Assign(CEfData* other)
{
    CVxGlobalData* global = dynamic_cast<CVxGlobalData*>(other);
    if (global == nullptr)
        return false;
    return Assign(global);
}

bool CVxGlobalData::Assign(CVxGlobalData* other)
{
    return other != nullptr;
}

CVxGlobalData& CVxGlobalData::operator=(CVxGlobalData& other)
{
    Assign(&other);
    return *this;
}
