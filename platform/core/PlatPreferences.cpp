/*
 * Loads one JSON file of settings from the user's configuration folder, answers typed reads and
 * changes from memory, and writes the whole file again when something has changed. Open reads the
 * text and parses it into a list of entries in file order, with an index from key to position; the
 * getters and setters go through Find, and the setters through Store, which marks the data dirty.
 * Synchronize, which Close calls too, writes only when dirty. The state found at Open steers the
 * write: an unreadable file blocks it, and a damaged one is first renamed aside. Nothing here
 * takes a lock.
 */
#include "platform/core/PlatPreferences.h"

#include "platform/core/PlatFile.h"
#include "platform/core/PlatUtf8.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A preferences file is small; anything far larger is not ours.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
// Bounds the recursion of SkipValue, so that a file of many thousand opening brackets is refused
// instead of using up the stack.
constexpr int kMaxDepth = 64;

// A cursor over the text, moved forward by each successful read. A failed read may leave it part
// of the way through a value, except in ReadInteger, which puts it back; a caller that wants to
// try another reading saves Pos and calls Seek.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : m_s(text) {}

    void SkipSpace()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == '\n' || m_s[m_i] == '\r'))
            ++m_i;
    }
    bool AtEnd() const { return m_i >= m_s.size(); }
    // Looks past white space, and the cursor stays past it even when the answer is false. Callers
    // can therefore test for several characters in turn without skipping space themselves.
    bool Peek(char c)
    {
        SkipSpace();
        return m_i < m_s.size() && m_s[m_i] == c;
    }
    bool Expect(char c)
    {
        if (!Peek(c))
            return false;
        ++m_i;
        return true;
    }
    size_t Pos() const { return m_i; }
    void Seek(size_t pos) { m_i = pos; }
    std::string Slice(size_t from, size_t to) const { return m_s.substr(from, to - from); }

    // Decodes the string at the cursor into out, its quotes left off and its escapes resolved. On
    // false, out may hold the part read so far. Bytes of 0x80 and above are copied as they are,
    // with no check that they form UTF-8.
    bool ReadString(std::string* out)
    {
        if (!Expect('"'))
            return false;
        out->clear();
        while (m_i < m_s.size()) {
            // Unsigned, since where char is signed a UTF-8 byte such as 0xC3 would be negative and
            // fail the control character test below.
            unsigned char c = static_cast<unsigned char>(m_s[m_i++]);
            if (c == '"')
                return true;
            // JSON wants control characters escaped inside a string, so a raw line break here
            // means a malformed file.
            if (c < 0x20)
                return false;
            if (c != '\\') {
                out->push_back(static_cast<char>(c));
                continue;
            }
            if (m_i >= m_s.size())
                return false;
            char e = m_s[m_i++];
            switch (e) {
            case '"': out->push_back('"'); break;
            case '\\': out->push_back('\\'); break;
            case '/': out->push_back('/'); break;
            case 'b': out->push_back('\b'); break;
            case 'f': out->push_back('\f'); break;
            case 'n': out->push_back('\n'); break;
            case 'r': out->push_back('\r'); break;
            case 't': out->push_back('\t'); break;
            case 'u': {
                uint32_t cp = 0;
                if (!ReadHex4(&cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t lo = 0;
                    size_t save = m_i;
                    if (m_i + 1 < m_s.size() && m_s[m_i] == '\\' && m_s[m_i + 1] == 'u') {
                        m_i += 2;
                        if (ReadHex4(&lo) && lo >= 0xDC00 && lo <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        } else {
                            m_i = save;
                            cp = 0xFFFD;
                        }
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    // A low half with no high half before it stands for no character, and becomes
                    // the replacement character instead of failing the whole file.
                    cp = 0xFFFD;
                }
                PlatAppendUtf8(cp, out);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    // An integer literal without fraction or exponent, within int64.
    bool ReadInteger(int64_t* out)
    {
        SkipSpace();
        size_t start = m_i;
        if (m_i < m_s.size() && m_s[m_i] == '-')
            ++m_i;
        size_t digits = m_i;
        while (m_i < m_s.size() && m_s[m_i] >= '0' && m_s[m_i] <= '9')
            ++m_i;
        // No digits, or a number such as 12.5 or 1e3: the cursor goes back to the start, so that
        // the caller can take the same text as another kind of value.
        if (m_i == digits || (m_i < m_s.size() && (m_s[m_i] == '.' || m_s[m_i] == 'e' || m_s[m_i] == 'E'))) {
            m_i = start;
            return false;
        }
        std::string lit = m_s.substr(start, m_i - start);
        // strtoll reports overflow only through errno and leaves it alone on success, so an old
        // ERANGE must be cleared first. 9223372036854775808, one past the largest int64, is
        // refused here and Parse then keeps it as raw text.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(lit.c_str(), &end, 10);
        if (errno == ERANGE || end == nullptr || *end != '\0') {
            m_i = start;
            return false;
        }
        *out = static_cast<int64_t>(v);
        return true;
    }

    // Skips one well-formed value of any kind.
    bool SkipValue(int depth)
    {
        // Parse starts at depth 1 and each array or object adds one, so a value at depth 65 fails
        // the parse.
        if (depth > kMaxDepth)
            return false;
        SkipSpace();
        if (m_i >= m_s.size())
            return false;
        char c = m_s[m_i];
        if (c == '"') {
            std::string dummy;
            return ReadString(&dummy);
        }
        if (c == '{') {
            ++m_i;
            // The empty object is taken apart from the loop, which wants a member after each
            // comma; {"a":1,} therefore fails at ReadString.
            if (Expect('}'))
                return true;
            do {
                std::string k;
                if (!ReadString(&k) || !Expect(':') || !SkipValue(depth + 1))
                    return false;
            } while (Expect(','));
            return Expect('}');
        }
        if (c == '[') {
            ++m_i;
            if (Expect(']'))
                return true;
            do {
                if (!SkipValue(depth + 1))
                    return false;
            } while (Expect(','));
            return Expect(']');
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t start = m_i;
            if (m_s[m_i] == '-')
                ++m_i;
            while (m_i < m_s.size() && std::strchr("0123456789.eE+-", m_s[m_i]) != nullptr)
                ++m_i;
            // At least one character must follow a minus sign; a lone "-" is no value.
            return m_i > start + (c == '-' ? 1 : 0);
        }
        for (const char* word : {"true", "false", "null"}) {
            size_t n = std::strlen(word);
            if (m_s.compare(m_i, n, word) == 0) {
                m_i += n;
                return true;
            }
        }
        return false;
    }

private:
    bool ReadHex4(uint32_t* out)
    {
        // Checked once for all four digits, so the loop needs no bounds test of its own.
        if (m_i + 4 > m_s.size())
            return false;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char h = m_s[m_i++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return false;
        }
        *out = v;
        return true;
    }
    // Held by reference: the text must outlive the reader and stay unchanged while it is in use.
    const std::string& m_s;
    size_t m_i = 0;
};

void AppendJsonString(std::string* out, const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    out->push_back('"');
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': *out += "\\\""; break;
        case '\\': *out += "\\\\"; break;
        case '\n': *out += "\\n"; break;
        case '\r': *out += "\\r"; break;
        case '\t': *out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                *out += "\\u00";
                out->push_back(hex[c >> 4]);
                out->push_back(hex[c & 15]);
            } else {
                out->push_back(static_cast<char>(c));
            }
        }
    }
    out->push_back('"');
}

// Makes each missing folder along the path, from the top down. For /home/u/.config the prefixes
// are /home, /home/u and then the whole path, when find returns npos. The search starts at pos +
// 1, which steps over the leading slash and over the one found last.
bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string prefix;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        prefix = path.substr(0, pos);
        if (prefix.empty())
            continue;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // EEXIST is also what mkdir gives when a plain file has that name, so only this test shows
    // that the path is a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file's bytes into out. A missing file is Absent; one that cannot be
// read is Unreadable and one far too large to be ours Damaged, each with
// its reason.
PlatPreferences::FileState ReadWholeFile(const std::string& path, std::string* out, std::string* problem)
{
    using FileState = PlatPreferences::FileState;
    out->clear();
    problem->clear();
    // Non-blocking: a FIFO in the file's place must not hang the start.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileState::Absent;
        *problem = std::strerror(errno);
        return FileState::Unreadable;
    }
    struct stat st;
    FileState state = FileState::Read;
    // Asked of the open descriptor and not of the path, so the answer is about the very file that
    // is read below, even if the name is given to another meanwhile. Any state but Read set here
    // skips the read loop.
    if (::fstat(fd, &st) != 0) {
        *problem = std::strerror(errno);
        state = FileState::Unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        *problem = std::strerror(EISDIR);
        state = FileState::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        *problem = "Not a regular file";
        state = FileState::Unreadable;
    }
    char buf[8192];
    while (state == FileState::Read) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *problem = std::strerror(errno);
            state = FileState::Unreadable;
        } else if (n == 0) {
            break;
        } else if (out->size() + static_cast<size_t>(n) > kMaxFileSize) {
            *problem = "larger than 16 MB";
            state = FileState::Damaged;
        } else {
            out->append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // A failure half way leaves no partial text for the caller to mistake for the file.
    if (state != FileState::Read)
        out->clear();
    return state;
}

// The first set-aside name of the file at path that names nothing; empty
// when every one is taken.
std::string FreeAsideName(const std::string& path)
{
    for (int32_t n = 0; n < PlatPreferences::kMaxAsideCopies; ++n) {
        const std::string name = PlatPreferences::AsideName(path, n);
        struct stat st;
        // lstat does not follow links, so a dangling link counts as a taken name. Any error other
        // than ENOENT counts as taken too, as it does not show that the name is free.
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT)
            return name;
    }
    return std::string();
}

}  // namespace

// Number 0 gives "x.json.corrupt", and 1 gives "x.json.corrupt.1". FreeAsideName and WriteFile
// both go through the numbers in this order, so the name foretold at Open is the one used unless
// the folder changes in between.
std::string PlatPreferences::AsideName(const std::string& path, int32_t n)
{
    return n == 0 ? path + ".corrupt" : path + ".corrupt." + std::to_string(n);
}

// The XDG base folder rules ask for absolute paths, so a relative value is passed over as if
// unset. Empty when neither variable helps, and Open then fails.
std::string PlatPreferences::GetConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config";
    return std::string();
}

// True means that the name is valid and a folder is known, not that a file was read: a missing,
// unreadable or damaged file also opens, with no entries, and m_eFileState tells which it was. On
// false the object stays closed, an earlier file having been closed already.
bool PlatPreferences::Open(const std::string& domain)
{
    if (m_bOpen)
        Close();
    // The domain becomes one file name within the folder, so a slash, which would lead into
    // another folder, is refused below together with control characters.
    if (domain.empty() || domain == "." || domain == "..")
        return false;
    for (char ch : domain) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c < 0x20 || c == 0x7F)
            return false;
    }
    std::string folder = GetConfigFolder();
    if (folder.empty())
        return false;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();

    m_aEntries.clear();
    m_mIndex.clear();
    m_bDirty = false;
    m_sFilePath = folder + "/" + domain + ".json";

    std::string text;
    m_eFileState = ReadWholeFile(m_sFilePath, &text, &m_sFileProblem);
    // Text that does not parse is treated like a file that is too large: Damaged, so that the
    // first write moves it aside instead of replacing it.
    if (m_eFileState == FileState::Read && !Parse(text)) {
        m_aEntries.clear();
        m_mIndex.clear();
        m_eFileState = FileState::Damaged;
        m_sFileProblem = "not valid settings";
    }
    m_sAsidePath.clear();
    std::string target;
    // The aside name is built on the target that the path resolves to, because WriteFile renames
    // the target and not a link to it. Nothing is renamed yet: a damaged file stays where it is
    // until a change is saved.
    if (m_eFileState == FileState::Damaged && PlatResolveSaveTarget(m_sFilePath, &target))
        m_sAsidePath = FreeAsideName(target);
    m_bOpen = true;
    return true;
}

// The entries are dropped even when the last write fails. A caller that wants to try again must
// call Synchronize and see it succeed before closing.
bool PlatPreferences::Close()
{
    if (!m_bOpen)
        return false;
    bool ok = Synchronize();
    m_bOpen = false;
    m_sFilePath.clear();
    m_aEntries.clear();
    m_mIndex.clear();
    m_bDirty = false;
    m_eFileState = FileState::Absent;
    m_sFileProblem.clear();
    m_sAsidePath.clear();
    return ok;
}

bool PlatPreferences::Synchronize()
{
    if (!m_bOpen)
        return false;
    if (!m_bDirty)
        return true;
    // After a failure the dirty mark stays, so the next call tries the write again.
    if (!WriteFile())
        return false;
    m_bDirty = false;
    return true;
}

// The pointer leads into the entry list and holds only until an entry is added or removed.
PlatPreferences::Value* PlatPreferences::Find(const std::string& key)
{
    auto it = m_mIndex.find(key);
    return it == m_mIndex.end() ? nullptr : &m_aEntries[it->second].second;
}

const PlatPreferences::Value* PlatPreferences::Find(const std::string& key) const
{
    auto it = m_mIndex.find(key);
    return it == m_mIndex.end() ? nullptr : &m_aEntries[it->second].second;
}

PlatPreferences::Kind PlatPreferences::GetKind(const std::string& key) const
{
    const Value* v = m_bOpen ? Find(key) : nullptr;
    return v == nullptr ? Kind::None : v->eKind;
}

// Also reads a Long whose number fits, and refuses one that does not: 5000000000 gives false and
// leaves *value as it was. A null value only asks whether the read would succeed.
bool PlatPreferences::GetInt(const std::string& key, int32_t* value) const
{
    const Value* v = m_bOpen ? Find(key) : nullptr;
    if (v == nullptr || (v->eKind != Kind::Int && v->eKind != Kind::Long))
        return false;
    if (v->iNumber < INT32_MIN || v->iNumber > INT32_MAX)
        return false;
    if (value != nullptr)
        *value = static_cast<int32_t>(v->iNumber);
    return true;
}

bool PlatPreferences::GetLong(const std::string& key, int64_t* value) const
{
    const Value* v = m_bOpen ? Find(key) : nullptr;
    if (v == nullptr || (v->eKind != Kind::Int && v->eKind != Kind::Long))
        return false;
    if (value != nullptr)
        *value = v->iNumber;
    return true;
}

bool PlatPreferences::GetString(const std::string& key, std::string* value) const
{
    const Value* v = m_bOpen ? Find(key) : nullptr;
    if (v == nullptr || v->eKind != Kind::String)
        return false;
    if (value != nullptr)
        *value = v->sText;
    return true;
}

bool PlatPreferences::Store(const std::string& key, const Value& value)
{
    if (!m_bOpen)
        return false;
    Value* v = Find(key);
    if (v != nullptr) {
        // Setting what is already there leaves the data clean, so no write follows. The kind
        // counts too: a Long 5 over an Int 5 is a change, as the two are written differently.
        if (v->eKind == value.eKind && v->iNumber == value.iNumber && v->sText == value.sText)
            return true;
        *v = value;
    } else {
        // The index takes the list's size before the entry is added, which is the position the
        // entry is about to get.
        m_mIndex.emplace(key, m_aEntries.size());
        m_aEntries.emplace_back(key, value);
    }
    m_bDirty = true;
    return true;
}

bool PlatPreferences::SetInt(const std::string& key, int32_t value)
{
    Value v;
    v.eKind = Kind::Int;
    v.iNumber = value;
    return Store(key, v);
}

bool PlatPreferences::SetLong(const std::string& key, int64_t value)
{
    Value v;
    v.eKind = Kind::Long;
    v.iNumber = value;
    return Store(key, v);
}

bool PlatPreferences::SetString(const std::string& key, const std::string& value)
{
    Value v;
    v.eKind = Kind::String;
    v.sText = value;
    return Store(key, v);
}

bool PlatPreferences::Remove(const std::string& key)
{
    if (!m_bOpen)
        return false;
    auto it = m_mIndex.find(key);
    if (it == m_mIndex.end())
        return false;
    m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(it->second));
    m_mIndex.clear();
    // Every entry after the erased one has moved down by one, so the index is built afresh: with
    // a, b, c and a removed, b goes from 1 to 0 and c from 2 to 1.
    for (size_t i = 0; i < m_aEntries.size(); ++i)
        m_mIndex[m_aEntries[i].first] = i;
    m_bDirty = true;
    return true;
}

// Fills local containers and moves them into the members only at the end, so a failure at any
// point leaves the members as they were. The top level must be an object with nothing but white
// space after it.
bool PlatPreferences::Parse(const std::string& text)
{
    std::vector<std::pair<std::string, Value>> entries;
    std::unordered_map<std::string, size_t> index;
    JsonReader r(text);
    if (!r.Expect('{'))
        return false;
    if (!r.Expect('}')) {
        do {
            std::string key;
            if (!r.ReadString(&key) || !r.Expect(':'))
                return false;
            Value v;
            // Space is skipped before the position is taken, so that a value kept as raw text
            // starts at its first character.
            r.SkipSpace();
            size_t start = r.Pos();
            int64_t n = 0;
            std::string s;
            if (r.Peek('"')) {
                if (!r.ReadString(&s))
                    return false;
                v.eKind = Kind::String;
                v.sText = s;
            } else if (r.ReadInteger(&n)) {
                // A bare number gets its kind from its size: 7 is an Int, 5000000000 a Long. The
                // next write gives it the typed form, {"int": 7}.
                v.eKind = (n >= INT32_MIN && n <= INT32_MAX) ? Kind::Int : Kind::Long;
                v.iNumber = n;
            } else {
                // A typed value {"int": n}, {"long": n} or {"string": s};
                // anything else is kept whole as it stands.
                bool typed = false;
                if (r.Expect('{')) {
                    std::string tag;
                    if (r.ReadString(&tag) && r.Expect(':')) {
                        // The closing brace belongs to the match: {"int": 5, "x": 1} is not a
                        // typed value and is kept whole below. An "int" too large for 32 bits
                        // becomes a Long instead of being cut.
                        if ((tag == "int" || tag == "long") && r.ReadInteger(&n) && r.Expect('}')) {
                            v.eKind = (tag == "int" && n >= INT32_MIN && n <= INT32_MAX) ? Kind::Int : Kind::Long;
                            v.iNumber = n;
                            typed = true;
                        } else if (tag == "string" && r.Peek('"') && r.ReadString(&s) && r.Expect('}')) {
                            v.eKind = Kind::String;
                            v.sText = s;
                            typed = true;
                        }
                    }
                }
                if (!typed) {
                    // Back to the start of the value, since the tries above may have consumed part
                    // of it. SkipValue then finds its end, and the slice between is what Serialise
                    // writes back, so settings of a shape not understood here survive a save.
                    r.Seek(start);
                    if (!r.SkipValue(1))
                        return false;
                    v = Value();
                    v.eKind = Kind::Other;
                    v.sText = r.Slice(start, r.Pos());
                }
            }
            auto it = index.find(key);
            if (it != index.end()) {
                // Of a key given twice the last value wins, in the place of the first, which keeps
                // the index to one position for each key.
                entries[it->second].second = v;
            } else {
                index.emplace(key, entries.size());
                entries.emplace_back(key, v);
            }
        } while (r.Expect(','));
        if (!r.Expect('}'))
            return false;
    }
    r.SkipSpace();
    if (!r.AtEnd())
        return false;
    m_aEntries = std::move(entries);
    m_mIndex = std::move(index);
    return true;
}

// Writes the entries in list order, one to a line, so a file keeps its order across saves. One Int
// named a gives {, then "a": {"int": 5} indented by two, then }; no entries give {} on one line.
std::string PlatPreferences::Serialise() const
{
    std::string out = "{";
    bool first = true;
    for (const auto& e : m_aEntries) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        AppendJsonString(&out, e.first);
        out += ": ";
        const Value& v = e.second;
        switch (v.eKind) {
        case Kind::Int: out += "{\"int\": " + std::to_string(v.iNumber) + "}"; break;
        case Kind::Long: out += "{\"long\": " + std::to_string(v.iNumber) + "}"; break;
        case Kind::String:
            out += "{\"string\": ";
            AppendJsonString(&out, v.sText);
            out += "}";
            break;
        case Kind::Other: out += v.sText; break;
        case Kind::None: out += "null"; break;
        }
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

// Always false, so that a caller can record the failure and return in one step.
bool PlatPreferences::WriteFailed(const PlatFile& file)
{
    m_bWriteFailed = true;
    m_sWriteFailure = file.GetFailure();
    return false;
}

bool PlatPreferences::WriteFile()
{
    // What could not be read is the user's: never write over it unseen.
    if (m_eFileState == FileState::Unreadable)
        return false;
    if (!MakeFolders(PlatFolderOf(m_sFilePath)))
        return false;

    // The save of a library does the same: a link is followed and kept.
    PlatFile file;
    m_bWriteFailed = false;
    if (!file.OpenReplace(m_sFilePath, PlatFile::kModeWrite))
        return WriteFailed(file);
    // The path is asked of the file after the opening, when a link has been followed; the rename
    // aside and the rename back must both act on that target.
    const std::string target = file.GetPath();
    const bool exists = PlatPathExists(target);
    // A new file is the user's alone, as the folders made for it are.
    if (!exists)
        (void)::fchmod(file.GetDescriptor(), 0600);
    const std::string text = Serialise();
    // The size is tested first because Write takes an int32_t, and the casts hold only within that
    // range.
    if (text.size() > static_cast<size_t>(INT32_MAX) ||
        file.Write(text.data(), static_cast<int32_t>(text.size())) != static_cast<int32_t>(text.size())) {
        WriteFailed(file);
        file.Abandon();
        return false;
    }
    // A damaged file goes aside before its place is taken, under a name
    // that holds nothing; should that fail, nothing is written.
    std::string aside;
    // Done only after the new text has been written in full, so a full disk shows up while the
    // damaged file still has its name.
    if (exists && m_eFileState == FileState::Damaged) {
        for (int32_t n = 0; n < kMaxAsideCopies && aside.empty(); ++n) {
            const std::string name = AsideName(target, n);
            // The rename itself refuses a taken name, so no copy set aside earlier is overwritten
            // even if the name appeared since Open. EEXIST leads to the next number; another error
            // would most likely meet every name, and ends the search.
            if (PlatRenameNoReplace(target, name))
                aside = name;
            else if (errno != EEXIST)
                break;
        }
        if (aside.empty()) {
            m_sAsidePath.clear();
            file.Abandon();
            return false;
        }
    }
    if (!file.Close()) {
        // The target's name has been empty since the rename aside, so the damaged file is put back
        // under it when the new one cannot take its place.
        if (!aside.empty())
            (void)::rename(aside.c_str(), target.c_str());
        return WriteFailed(file);
    }
    // The file now holds what was written here, so later saves replace it directly and set no
    // further copy aside.
    m_eFileState = FileState::Read;
    m_sFileProblem.clear();
    m_sAsidePath.clear();
    return true;
}
