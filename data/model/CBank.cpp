/*
 * Holds one bank whose type decides which data object exists: a program list, the global data or
 * neither. ChangeBankType keeps type and pointers in step by deleting the old object before it
 * makes the new one. Assign goes through it to take on another bank's type, while Copy refuses a
 * different type; both then hand the contents over in CopyData. The bank owns its data object, so
 * pointers from GetProgramList or GetGlobal end with a type change.
 */
#include "data/model/CBank.h"

#include <cstring>

#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"

CBank::CBank() = default;

// Defined here because the header only declares the two classes; delete needs their full
// definitions to run the destructors.
CBank::~CBank()
{
    delete m_pPrograms;
    delete m_pGlobal;
}

void CBank::ClearWindowInfo()
{
    m_aiWindowInfo[0] = 0;
    m_aiWindowInfo[1] = -1;
    m_aiWindowInfo[2] = -1;
}

void CBank::SetName(const char* name)
{
    // Clearing first keeps the last of the 33 bytes as terminator and makes null give an empty
    // name. The argument must not point into this bank's own name, which is erased here.
    std::memset(m_szName, 0, sizeof(m_szName));
    if (name == nullptr)
        return;
    for (int32_t i = 0; i < kNameLength && name[i] != '\0'; ++i)
        m_szName[i] = name[i];
}

void CBank::ChangeBankType(int32_t type)
{
    if (type == m_iType)
        return;
    delete m_pPrograms;
    // Nulled at once, so that the destructor does not delete it a second time if a later new
    // throws.
    m_pPrograms = nullptr;
    delete m_pGlobal;
    m_pGlobal = nullptr;
    if (type == kTypeGlobal) {
        m_pGlobal = new CGlobal();
        m_iType = kTypeGlobal;
    } else if (type == kTypeProgram) {
        m_pPrograms = new CProgramList();
        m_iType = kTypeProgram;
    } else {
        // An unknown type also ends here and leaves an empty bank.
        m_iType = kTypeNone;
    }
    ClearWindowInfo();
}

void CBank::CopyData(CBank* other)
{
    if (m_pGlobal != nullptr && other->m_pGlobal != nullptr)
        m_pGlobal->Assign(other->m_pGlobal);
    if (m_pPrograms != nullptr && other->m_pPrograms != nullptr)
        m_pPrograms->Assign(other->m_pPrograms);
}

bool CBank::Assign(CBank* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Must come before CopyData, which copies only where both banks have the object. Window
    // information is not taken over: it is reset when the type changes and otherwise kept.
    ChangeBankType(other->m_iType);
    std::memcpy(m_szName, other->m_szName, sizeof(m_szName));
    CopyData(other);
    return true;
}

bool CBank::Copy(CBank* other)
{
    if (other == nullptr || other->m_iType != m_iType)
        return false;
    if (other == this)
        return true;
    CopyData(other);
    std::memcpy(m_szName, other->m_szName, sizeof(m_szName));
    return true;
}

bool CBank::LoadFromFile(CHfcFile* /*file*/)
{
    return false;
}

bool CBank::SaveToFile(CHfcFile* /*file*/)
{
    return false;
}

bool CBank::SaveReport(CHfcFile* file)
{
    if (m_iType != kTypeProgram || m_pPrograms == nullptr)
        return false;
    return m_pPrograms->SaveReport(file, nullptr);
}

int32_t CBank::GetFileSize() const
{
    if (m_iType == kTypeProgram)
        return CProgramList::kFileSize;
    if (m_iType == kTypeGlobal)
        return CGlobal::kFileSize;
    return 0;
}
