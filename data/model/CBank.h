#pragma once
// One bank of a library: a program set of 200 programs (type 1), the
// global data (type 2) or nothing (type 0).

#include <cstdint>

class CGlobal;
class CHfcFile;
class CProgramList;

class CBank {
public:
    enum : int32_t { kTypeNone = 0, kTypeProgram = 1, kTypeGlobal = 2 };
    enum : int32_t { kNameLength = 32 };

    // Type 0, no data, window information 0, -1, -1, empty name.
    CBank();
    ~CBank();
    CBank(const CBank&) = delete;
    CBank& operator=(const CBank&) = delete;

    int32_t GetType() const { return m_iType; }
    // The data of the bank's type; null for the other type.
    CProgramList* GetProgramList() const { return m_pPrograms; }
    CGlobal* GetGlobal() const { return m_pGlobal; }

    void ClearWindowInfo();
    int32_t GetWindowInfo(int32_t i) const { return (i >= 0 && i < 3) ? m_aiWindowInfo[i] : 0; }
    void SetWindowInfo(int32_t i, int32_t value)
    {
        if (i >= 0 && i < 3)
            m_aiWindowInfo[i] = value;
    }
    const char* GetName() const { return m_szName; }
    // At most 32 characters.
    void SetName(const char* name);

    // Nothing for the current type; else the data is replaced by new data
    // of the type (200 cleared programs, initial global data, or none) and
    // the window information reset.
    void ChangeBankType(int32_t type);
    // Takes other's type, name and data.
    bool Assign(CBank* other);
    // Other's data and name; false when the types differ.
    bool Copy(CBank* other);

    // Banks have no file of their own: false.
    bool LoadFromFile(CHfcFile* file);
    bool SaveToFile(CHfcFile* file);
    // The report of a program bank; false for the others, and when the file
    // did not take every byte.
    bool SaveReport(CHfcFile* file);
    // 105632 for a program bank, 224 for a global bank, 0 otherwise.
    int32_t GetFileSize() const;

private:
    void CopyData(CBank* other);

    int32_t m_iType = kTypeNone;
    CProgramList* m_pPrograms = nullptr;
    CGlobal* m_pGlobal = nullptr;
    int32_t m_aiWindowInfo[3] = {0, -1, -1};
    char m_szName[kNameLength + 1] = {};
};
