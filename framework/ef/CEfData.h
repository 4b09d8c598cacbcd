#pragma once
// Base of every versioned data object: file format, parameter and minor
// parameter versions, and a modified flag.

#include <cstdint>

#include "framework/ef/CEfObject.h"

class CEfData : public CEfObject {
public:
    CEfData();
    ~CEfData() override;
    CEfData(const CEfData& other);

    virtual void Clear();
    virtual void Initialize();
    // Copies the three versions and the modified flag; false for null.
    virtual bool Assign(CEfData* other);
    virtual int32_t GetParameterVersion() const { return m_iParameterVersion; }
    virtual void SetParameterVersion(int32_t version) { m_iParameterVersion = version; }
    virtual int32_t GetFileFormatVersion() const { return m_iFileFormatVersion; }
    virtual void SetFileFormatVersion(int32_t version) { m_iFileFormatVersion = version; }
    virtual int32_t GetParameterMinorVersion() const { return m_iParameterMinorVersion; }
    virtual void SetParameterMinorVersion(int32_t version) { m_iParameterMinorVersion = version; }
    virtual void SetModified(bool modified) { m_bModified = modified; }
    virtual bool IsModified() const { return m_bModified; }

    CEfData& operator=(CEfData& other);

private:
    int32_t m_iFileFormatVersion = 0;
    int32_t m_iParameterVersion = 0;
    int32_t m_iParameterMinorVersion = 0;
    bool m_bModified = false;
};
