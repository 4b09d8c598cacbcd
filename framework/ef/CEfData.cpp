/*
 * Copies versions and the modified flag between data objects; the copy constructor also takes over
 * the base's name, which Assign and operator= leave alone.
 */
#include "framework/ef/CEfData.h"

CEfData::CEfData() = default;

CEfData::~CEfData() = default;

CEfData::CEfData(const CEfData& other)
    : CEfObject(other), m_iFileFormatVersion(other.m_iFileFormatVersion),
      m_iParameterVersion(other.m_iParameterVersion), m_iParameterMinorVersion(other.m_iParameterMinorVersion),
      m_bModified(other.m_bModified)
{
}

void CEfData::Clear() {}

void CEfData::Initialize() {}

bool CEfData::Assign(CEfData* other)
{
    if (other == nullptr)
        return false;
    m_iFileFormatVersion = other->m_iFileFormatVersion;
    m_iParameterVersion = other->m_iParameterVersion;
    m_iParameterMinorVersion = other->m_iParameterMinorVersion;
    m_bModified = other->m_bModified;
    return true;
}

CEfData& CEfData::operator=(CEfData& other)
{
    if (this != &other)
        Assign(&other);
    // Assign is virtual, so a derived class's override does the copying for this operator too.
    return *this;
}
