#pragma once
// A library: an ordered list of banks (normally bank 1, a program set of
// 200 programs, and bank 2, the global data), the settings of its program
// list, its file and its modified flag.

#include <cstdint>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "data/model/CBank.h"

class CGlobal;
class CHfcFile;
class CHfcInputStream;
class CHfcOutputStream;
class CProgramList;

class CBankList {
public:
    enum : int32_t { kNumListInformation = 4 };
    // Places of the list information (the program list's settings).
    enum : int32_t {
        kListViewMode = 0,
        kListCategoryHoldMode = 1,
        kListInfoFlagsViewMode1 = 2,
        kListInfoFlagsViewMode0 = 3,
    };
    enum : int32_t { kMaxDisplayName = 32, kCutDisplayName = 29 };

    // No banks, list information 0, 0, 1, 127, no file name, not modified.
    CBankList();
    ~CBankList();
    CBankList(const CBankList&) = delete;
    CBankList& operator=(const CBankList&) = delete;

    // Deletes every bank; list information back to its defaults, file
    // name empty. The modified flag and the file reference stay.
    void Clear();
    void ClearListInformation();
    int32_t GetListInformation(int32_t i) const { return (i >= 0 && i < kNumListInformation) ? m_aiListInfo[i] : 0; }
    void SetListInformation(int32_t i, int32_t value)
    {
        if (i >= 0 && i < kNumListInformation)
            m_aiListInfo[i] = value;
    }

    int32_t GetBankCount() const { return static_cast<int32_t>(m_apBanks.size()); }
    // The bank at index; null outside.
    CBank* GetBankAt(int32_t index) const;
    // The first bank of the type; null for a type above 2 or when none has it.
    CBank* GetBank(int32_t type) const;
    // The data of the first program bank and of the first global bank.
    CProgramList* GetProgramList() const;
    CGlobal* GetGlobal() const;
    CBank* AddBank(int32_t type);
    CBank* InsertBank(int32_t index, int32_t type);
    bool DeleteBank(int32_t index);
    // Moves the bank at b to a.
    bool MoveBank(int32_t a, int32_t b);
    bool Assign(CBankList* other);
    bool Copy(CBankList* other);

    void SetModified(bool modified) { m_bModified = modified; }
    bool GetModified() const { return m_bModified; }
    // The display name: the file name, "Untitled" when there is none; more
    // than 32 characters become the first 29 and "...".
    juce::String GetFileName() const;
    const juce::String& GetRawFileName() const { return m_sFileName; }
    void SetFileName(const juce::String& name) { m_sFileName = name; }
    // The library's file as the file manager last opened or created it.
    const std::string& GetFileReference() const { return m_sFileReference; }
    void SetFileReference(const std::string& reference) { m_sFileReference = reference; }

    // A library file at the file's position. A load reads into a new
    // library and takes its banks only when the whole read succeeded:
    // on a thrown CVxFileException this library is as it was. After a
    // load the library is not modified and has no file name.
    bool LoadFromFile(CHfcFile* file);
    // The whole file is built in memory and written at once; throws
    // CVxFileException 3 when the file takes less. Once the file is in
    // place (CHfcFile::WhenInPlace) every program's backup is what was
    // saved; a failed save leaves the backups as they were.
    bool SaveToFile(CHfcFile* file);
    // 32 + 105632 with a program bank + 224 with a global bank + 160.
    int32_t GetFileSize() const;
    // One "48200LbP" chunk: the four list-information numbers.
    bool ReadLibrarySettings(CHfcInputStream& in);
    bool WriteLibrarySettings(CHfcOutputStream& out);
    bool CheckFileType() { return false; }

    // Imports of the sibling products' libraries into this library; each
    // reads into a new library and takes it over only on success. The Fenn
    // import throws CVxFileException; the Quorin and Quorin+ imports return
    // "" or the message key of the failure. Defined with the importers in
    // data/files, which build on the model, not the other way round.
    bool ImportX3970Library(CHfcFile* file);
    juce::String ImportX8830Library(CHfcFile* file);
    juce::String ImportX8831Library(CHfcFile* file);

    // The bounded forms of the readers and writers above. ReadLibrary
    // replaces this library's banks as it goes; LoadFromFile runs it on a
    // new library, which is the form that keeps a library whole.
    void ReadLibrary(CHfcInputStream& in, uint64_t limit);
    void WriteLibrary(CHfcOutputStream& out);
    void ReadLibrarySettings(CHfcInputStream& in, uint64_t limit);
    // Backup := program block for every program of the program bank.
    void UpdateBackups();

    // Exchanges banks and list information with other (a loaded library).
    void SwapContent(CBankList& other);

private:
    std::vector<CBank*> m_apBanks;
    int32_t m_aiListInfo[kNumListInformation];
    std::string m_sFileReference;
    bool m_bModified = false;
    juce::String m_sFileName;
};
