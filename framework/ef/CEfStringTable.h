#pragma once
// A keyword string table: each keyword owns an ordered list of strings,
// read from a text of lines:
//   *Keyword      a keyword line (the rest after "*", not trimmed)
//   ; comment     skipped (only when ";" is the first non-blank character)
//   text          a data line: from its first non-blank character to its
//                 end, appended to the list of the latest keyword
// Lines end in LF, CR LF or a lone CR; blank lines and indentation are
// skipped; a byte 0xFF ends the text; a keyword or data text holds at most
// 255 characters. A keyword that comes again continues its list.
// Two locales (0 and 1) each hold their own table; locale 0 is current.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "framework/ef/CEfObject.h"

class CHfcFile;

class CEfStringTable : public CEfObject {
public:
    enum { kMaxTextLength = 255 };

    CEfStringTable();
    ~CEfStringTable() override;
    CEfStringTable(const CEfStringTable&) = delete;
    CEfStringTable& operator=(const CEfStringTable&) = delete;

    // -1 selects locale 0; 0 or 1 selects that locale; other values are ignored.
    virtual void SetLocale(int32_t locale);
    // Parses the rest of the file (from its position) into the current
    // locale. False for a text that does not begin with a keyword or that
    // holds an empty keyword or data text; what was read before stays.
    virtual bool LoadFromFile(CHfcFile* file);
    // Appends a copy of text to key's list (created when new); returns 0.
    virtual int32_t AddString(const char* key, const char* text);
    // The index-th string of key's list, owned by the table and valid for
    // its lifetime; null for a missing key or an index outside the list.
    virtual const char* GetString(const char* key, int32_t index);
    virtual int32_t GetNumKeys();
    virtual int32_t GetNumStrings(const char* key);
    // Base: nothing to load, success.
    virtual bool OnCreate();

    // The same parse over bytes in memory.
    bool LoadFromBuffer(const char* data, size_t size);
    int32_t GetLocale() const { return m_iLocale; }
    void DebugViewAllItems();

    static CEfStringTable* sm_pInstance;
    static int32_t sm_iRefCount;

private:
    using Table = std::map<std::string, std::deque<std::string>>;
    enum class Token { End, Keyword, Data, Error };

    int32_t NextChar();
    Token NextToken();
    void ReadLine(int32_t length);

    Table m_aTables[2];
    Table* m_pCurrent;
    // The list AddString last added to, and the key and table it is of: a
    // file gives a key's strings one after another (entries are never
    // removed, so the list stays where it is).
    std::deque<std::string>* m_pLastList = nullptr;
    const Table* m_pLastTable = nullptr;
    std::string m_sLastKey;
    int32_t m_iLocale = 0;
    // Parse state.
    const uint8_t* m_pText = nullptr;
    size_t m_iTextSize = 0;
    size_t m_iTextPos = 0;
    bool m_bAtEnd = false;
    char m_szKeyword[kMaxTextLength + 1];
    char m_szWord[kMaxTextLength + 1];
};

// The one table, null before it is created or after a failed creation.
CEfStringTable* GetStringTable();

// Creation and release of the reference-counted instance of a subclass.
template <class T>
class CEfStringTableSingleton {
public:
    // Builds the instance on first use (null when its OnCreate fails, and
    // the count is then not raised); later calls raise the count.
    static T* CreateInstance()
    {
        if (CEfStringTable::sm_pInstance == nullptr && CEfStringTable::sm_iRefCount == 0) {
            T* table = new T();
            CEfStringTable::sm_pInstance = table;
            if (!table->OnCreate()) {
                delete table;
                CEfStringTable::sm_pInstance = nullptr;
                return nullptr;
            }
        }
        if (CEfStringTable::sm_pInstance == nullptr)
            return nullptr;
        ++CEfStringTable::sm_iRefCount;
        return dynamic_cast<T*>(CEfStringTable::sm_pInstance);
    }
    // Lowers the count; at 0 the instance is deleted.
    static void DestroyInstance()
    {
        if (CEfStringTable::sm_iRefCount <= 0)
            return;
        if (--CEfStringTable::sm_iRefCount == 0) {
            delete CEfStringTable::sm_pInstance;
            CEfStringTable::sm_pInstance = nullptr;
        }
    }
};
