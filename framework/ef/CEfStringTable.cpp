/*
 * Parses a text of keyword and data lines into a table that maps each keyword to its list of
 * strings. SetLocale picks the table that loading fills and lookups read, so it must be called
 * before either. NextChar evens out line ends, NextToken turns lines into tokens, and
 * LoadFromBuffer files each data line under the latest keyword through AddString. The reading
 * position and word buffer are members, so one object can parse only one text at a time.
 */
#include "framework/ef/CEfStringTable.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/HfcUtility.h"

namespace {
const int32_t kEnd = 0xFF;
const int32_t kLf = '\n';
const int32_t kCr = '\r';
}  // namespace

CEfStringTable* CEfStringTable::sm_pInstance = nullptr;
int32_t CEfStringTable::sm_iRefCount = 0;

CEfStringTable* GetStringTable()
{
    return CEfStringTable::sm_pInstance;
}

CEfStringTable::CEfStringTable() : m_pCurrent(&m_aTables[0])
{
    m_szKeyword[0] = '\0';
    m_szWord[0] = '\0';
}

CEfStringTable::~CEfStringTable() = default;

void CEfStringTable::SetLocale(int32_t locale)
{
    // A locale of -1 counts as 0; values other than 0 and 1 leave the current table selected.
    if (locale == -1)
        locale = 0;
    if (locale != 0 && locale != 1)
        return;
    m_iLocale = locale;
    m_pCurrent = &m_aTables[locale];
}

bool CEfStringTable::LoadFromFile(CHfcFile* file)
{
    if (file == nullptr || !file->IsOpened())
        return false;
    std::vector<char> text;
    char chunk[8192];
    for (;;) {
        const int32_t n = file->Read(chunk, static_cast<int32_t>(sizeof(chunk)));
        if (n <= 0)
            break;
        text.insert(text.end(), chunk, chunk + n);
    }
    // The parser lets go of the text before it returns, so the local buffer may be freed
    // afterwards.
    return LoadFromBuffer(text.data(), text.size());
}

bool CEfStringTable::LoadFromBuffer(const char* data, size_t size)
{
    m_pText = reinterpret_cast<const uint8_t*>(data);
    m_iTextSize = data != nullptr ? size : 0;
    m_iTextPos = 0;
    m_bAtEnd = false;
    m_szKeyword[0] = '\0';
    m_szWord[0] = '\0';

    // The first token must be a keyword, so an empty text fails. For "*A", "x", "y", "*B" on four
    // lines, A gets x and y, while B gets no entry because only AddString creates one. Loading
    // adds to what the table already holds, and strings added before an error stay.
    bool ok = NextToken() == Token::Keyword;
    if (ok) {
        std::memcpy(m_szKeyword, m_szWord, sizeof(m_szKeyword));
        for (;;) {
            const Token token = NextToken();
            if (token == Token::End)
                break;
            if (token == Token::Error) {
                ok = false;
                break;
            }
            if (token == Token::Keyword)
                std::memcpy(m_szKeyword, m_szWord, sizeof(m_szKeyword));
            else
                AddString(m_szKeyword, m_szWord);
        }
    }
    m_pText = nullptr;
    m_iTextSize = 0;
    return ok;
}

// One byte; CR and CR LF read as LF; the end of the text and a byte 0xFF
// read as the end, for good.
int32_t CEfStringTable::NextChar()
{
    if (m_bAtEnd || m_iTextPos >= m_iTextSize) {
        m_bAtEnd = true;
        return kEnd;
    }
    const int32_t c = m_pText[m_iTextPos++];
    if (c == kEnd) {
        m_bAtEnd = true;
        return kEnd;
    }
    if (c == kCr) {
        // Only a byte that is there can be put back: a CR at the very end
        // is simply a line end.
        if (m_iTextPos < m_iTextSize && m_pText[m_iTextPos] == kLf)
            ++m_iTextPos;
        return kLf;
    }
    return c;
}

// Reads to the end of the line into the word buffer, after length bytes
// already there. At 255 characters the next character is read and dropped,
// and the rest of the line counts as a line of its own.
void CEfStringTable::ReadLine(int32_t length)
{
    for (;;) {
        const int32_t c = NextChar();
        // A last line without a line end still yields its token; the next NextChar then reports
        // the end again.
        if (c == kLf || c == kEnd || length >= kMaxTextLength)
            break;
        m_szWord[length++] = static_cast<char>(c);
    }
    m_szWord[length] = '\0';
}

CEfStringTable::Token CEfStringTable::NextToken()
{
    for (;;) {
        int32_t c;
        do {
            // Blank lines and indentation are skipped here, while trailing spaces stay in the
            // word. The text is read as unsigned bytes, which keeps c in the range isspace
            // accepts.
            c = NextChar();
        } while (c != kEnd && std::isspace(c));
        if (c == kEnd)
            return Token::End;
        if (c == '*') {
            // The star is dropped and the rest is taken as it stands, so "* A" gives a keyword
            // with a leading space.
            ReadLine(0);
            if (m_szWord[0] == '\0') {
                HfcDebugPrintf("zero length keyword.");
                return Token::Error;
            }
            return Token::Keyword;
        }
        // A semicolon starts a comment only as the first non-blank character; "x ; y" is kept
        // whole as data.
        if (c == ';') {
            do {
                c = NextChar();
            } while (c != kLf && c != kEnd);
            continue;
        }
        // The first character has already been consumed, so it is stored by hand and ReadLine
        // continues at index 1. The word can then be empty only if that character was a NUL.
        m_szWord[0] = static_cast<char>(c);
        ReadLine(1);
        if (m_szWord[0] == '\0') {
            HfcDebugPrintf("zero length data.");
            return Token::Error;
        }
        return Token::Data;
    }
}

int32_t CEfStringTable::AddString(const char* key, const char* text)
{
    if (key == nullptr)
        return 0;
    // Runs of strings for one key reuse the last list without a lookup. The table is compared too,
    // as SetLocale may have switched it. The kept pointer relies on lists staying in place when
    // other keys are added.
    if (m_pLastList == nullptr || m_pLastTable != m_pCurrent || m_sLastKey != key) {
        m_pLastList = &(*m_pCurrent)[key];
        m_pLastTable = m_pCurrent;
        m_sLastKey = key;
    }
    m_pLastList->emplace_back(text != nullptr ? text : "");
    return 0;
}

const char* CEfStringTable::GetString(const char* key, int32_t index)
{
    if (key == nullptr)
        return nullptr;
    const auto it = m_pCurrent->find(key);
    if (it == m_pCurrent->end()) {
        HfcDebugPrintf("CEfStringTable::GetString : Not found key \"%s\"", key);
        return nullptr;
    }
    // An index out of range gives null without a debug message, so a caller can count up until
    // null. The pointer returned below refers to the stored string and lasts no longer than it.
    if (index < 0 || static_cast<size_t>(index) >= it->second.size())
        return nullptr;
    return it->second[static_cast<size_t>(index)].c_str();
}

int32_t CEfStringTable::GetNumKeys()
{
    return static_cast<int32_t>(m_pCurrent->size());
}

int32_t CEfStringTable::GetNumStrings(const char* key)
{
    if (key == nullptr)
        return 0;
    // Using find rather than the index operator keeps a query from creating an empty entry.
    const auto it = m_pCurrent->find(key);
    return it == m_pCurrent->end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool CEfStringTable::OnCreate()
{
    return true;
}

void CEfStringTable::DebugViewAllItems()
{
    for (const auto& entry : *m_pCurrent) {
        HfcDebugPrintf("*%s", entry.first.c_str());
        for (const std::string& text : entry.second)
            HfcDebugPrintf("  %s", text.c_str());
    }
}
