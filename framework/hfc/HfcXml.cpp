// Reading our XML resources into elements and attributes, bounded.
#include "framework/hfc/HfcXml.h"

#include "platform/core/PlatUtf8.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

bool IsSpace(char c)
{
    // XML itself allows just these four as white space. SkipLeadingSpace adds '\v' and '\f', but
    // only for numbers and flags inside attribute values.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The code point at p (valid UTF-8, at least one byte) and its length.
uint32_t DecodeAt(const char* p, size_t left, size_t* length)
{
    // The step through unsigned char matters where char is signed: byte 0xC3 would otherwise widen
    // to 0xFFFFFFC3 and fail the range tests below.
    const auto b = [p](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    const uint32_t lead = b(0);
    if (lead < 0x80 || left < 2) {
        *length = 1;
        return lead;
    }
    // Two bytes carry 5 + 6 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. This branch and the
    // longer ones trust the lead byte for the length, so the text must be valid UTF-8; HfcParseXml
    // sees to that before it makes a reader.
    if (lead < 0xE0) {
        *length = 2;
        return ((lead & 0x1F) << 6) | (b(1) & 0x3F);
    }
    if (lead < 0xF0 || left < 4) {
        *length = 3;
        return ((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    }
    *length = 4;
    return ((lead & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

// The characters of XML 1.0 that a character reference may name.
bool IsXmlChar(uint32_t cp)
{
    // Zero, the surrogates 0xD800 to 0xDFFF, 0xFFFE and 0xFFFF fall outside. Refusing zero here
    // keeps "&#0;" from putting a NUL into a value.
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool IsNameStart(uint32_t cp)
{
    // The gaps are deliberate in XML: 0xD7 and 0xF7 are the multiplication and division signs.
    // U+FFFD is inside a range, so a byte replaced during repair does not end a name.
    return cp == ':' || cp == '_' || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
           (cp >= 0xC0 && cp <= 0xD6) || (cp >= 0xD8 && cp <= 0xF6) || (cp >= 0xF8 && cp <= 0x2FF) ||
           (cp >= 0x370 && cp <= 0x37D) || (cp >= 0x37F && cp <= 0x1FFF) || (cp >= 0x200C && cp <= 0x200D) ||
           (cp >= 0x2070 && cp <= 0x218F) || (cp >= 0x2C00 && cp <= 0x2FEF) || (cp >= 0x3001 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFDCF) || (cp >= 0xFDF0 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0xEFFFF);
}

bool IsNameChar(uint32_t cp)
{
    return IsNameStart(cp) || cp == '-' || cp == '.' || (cp >= '0' && cp <= '9') || cp == 0xB7 ||
           (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x203F && cp <= 0x2040);
}

// A name from the document as an error shows it: a damaged file's names
// may be of any length.
std::string Shown(const std::string& name)
{
    constexpr size_t kShown = 32;
    // The length is in bytes: a name of exactly 32 is shown whole, and the dots mark one that was
    // cut.
    if (name.size() <= kShown)
        return name;
    return name.substr(0, PlatUtf8CutLength(name.data(), name.size(), kShown)) + "...";
}

// One pass over the document, without recursion: the open elements are a
// stack of their own.
class CXmlReader {
public:
    // Both arguments are kept by view and by reference, not copied, so the text and the limits
    // must outlive the reader, Error() included.
    CXmlReader(std::string_view text, const tagHfcXmlLimits& limits) : m_sText(text), m_sLimits(limits) {}

    // Works on one position, m_i, which the helpers move forward. Each turn of the loop consumes
    // at least one character or returns, so it ends on any input. The innermost open element is
    // the back of `open`.
    bool Read(tagHfcXmlElement* root)
    {
        if (m_sText.size() >= 3 && m_sText.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_i = 3;
        // Looking for NUL first lets Peek() return '\0' for the end of the text without doubt.
        // Moving m_i there makes Fail report the place of the byte.
        const size_t nul = m_sText.find('\0');
        if (nul != std::string_view::npos) {
            m_i = nul;
            return Fail("a NUL byte");
        }
        if (!SkipMisc())
            return false;
        if (AtEnd())
            return Fail("no root element");
        if (Peek() != '<')
            return Fail("text before the root element");
        // The tree is built in a local and moved to *root only at the very end, so a failure
        // halfway leaves the caller's element untouched.
        tagHfcXmlElement result;
        std::vector<tagHfcXmlElement*> open;
        bool empty = false;
        if (!ReadStartTag(&result, &empty))
            return false;
        // The root counts towards uMaxElements: with a limit of 3, the root and two descendants
        // pass, and the third descendant makes the count 4 and is refused.
        m_uElements = 1;
        if (!empty)
            open.push_back(&result);
        while (!open.empty()) {
            if (AtEnd())
                return Fail("the element <" + Shown(open.back()->sTag) + "> is not closed");
            const char c = Peek();
            if (c == '&') {
                // Null means the reference is checked but its character dropped, as text between
                // elements is not kept.
                if (!ReadReference(nullptr))
                    return false;
            } else if (c != '<') {
                // Text, up to what may end it.
                m_i = std::min(m_sText.find_first_of("<&", m_i), m_sText.size());
            } else if (StartsWith("</")) {
                if (!ReadEndTag(open.back()->sTag))
                    return false;
                open.pop_back();
            } else if (AtCommentOrInstruction()) {
                if (!SkipCommentOrInstruction())
                    return false;
            } else if (StartsWith("<![CDATA[")) {
                // The 9 is the length of "<![CDATA[". This test and the one for comments must come
                // before the plain "<!" test, which would refuse both.
                if (!SkipPast(9, "]]>", "a CDATA section is not closed"))
                    return false;
            } else if (StartsWith("<!")) {
                return Fail("a declaration inside an element");
            } else {
                // open.size() is the parent's depth, so with iMaxDepth 32 a child is refused once
                // 32 elements are open, since it would be at depth 33. A self-closed child is held
                // to the same bound.
                if (static_cast<int64_t>(open.size()) >= m_sLimits.iMaxDepth)
                    return Fail("elements nested too deeply");
                if (++m_uElements > m_sLimits.uMaxElements)
                    return Fail("too many elements");
                tagHfcXmlElement* parent = open.back();
                parent->aChildren.emplace_back();
                // The parent's children may move as it grows, but only
                // the newest of them can be open.
                tagHfcXmlElement* child = &parent->aChildren.back();
                if (!ReadStartTag(child, &empty))
                    return false;
                // An element closed by "/>" is never pushed, so no end tag is awaited for it.
                if (!empty)
                    open.push_back(child);
            }
        }
        // What follows the root is not read: an editor's stray byte at the
        // end of a file costs no texts.
        *root = std::move(result);
        return true;
    }

    // Turns the byte offset kept by Fail into a line and column by scanning from the start. It is
    // done only for a failed read, so parsing carries no line counters.
    std::string Error() const
    {
        // Lines end as an editor of any system ends them: LF, CR, or CR LF
        // (one end, not two).
        size_t line = 1, column = 1;
        for (size_t i = 0; i < m_uErrorAt && i < m_sText.size(); ++i) {
            const auto c = static_cast<unsigned char>(m_sText[i]);
            if (c == '\r' || (c == '\n' && (i == 0 || m_sText[i - 1] != '\r'))) {
                ++line;
                column = 1;
            } else if (c == '\n') {
                // The LF of a CR LF: the line has ended already.
            } else if ((c & 0xC0) != 0x80) {
                // UTF-8 continuation bytes (10xxxxxx) are passed over, so a character of several
                // bytes moves the column by one.
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + m_sWhat;
    }

private:
    bool AtEnd() const { return m_i >= m_sText.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_sText[m_i]; }
    // compare() throws if m_i is past the end, so m_i must never exceed the size; being equal to
    // it is fine and matches nothing.
    bool StartsWith(const char* s) const { return m_sText.compare(m_i, std::strlen(s), s) == 0; }

    // Records the current m_i as the place of the error, so a caller that wants another place
    // moves m_i first. Returns false so that callers can return its result directly.
    bool Fail(std::string what)
    {
        m_sWhat = std::move(what);
        m_uErrorAt = m_i;
        return false;
    }

    // The result tells whether anything was skipped; ReadStartTag needs it to insist on white
    // space before an attribute.
    bool SkipSpace()
    {
        const size_t from = m_i;
        while (!AtEnd() && IsSpace(m_sText[m_i]))
            ++m_i;
        return m_i > from;
    }

    // From `skip` characters in to past the first `end`.
    bool SkipPast(size_t skip, const char* end, const char* unclosed)
    {
        // Starting after the opener keeps its own characters from closing it: in "<!-->" the
        // search for "-->" starts at the '>' and finds nothing, so the comment counts as unclosed.
        const size_t at = m_sText.find(end, m_i + skip);
        if (at == std::string_view::npos) {
            m_i = m_sText.size();
            return Fail(unclosed);
        }
        m_i = at + std::strlen(end);
        return true;
    }

    bool AtCommentOrInstruction() const { return StartsWith("<!--") || StartsWith("<?"); }
    // At one of them: past it.
    bool SkipCommentOrInstruction()
    {
        return StartsWith("<!--") ? SkipPast(4, "-->", "a comment is not closed")
                                  : SkipPast(2, "?>", "a processing instruction is not closed");
    }

    // White space, comments and processing instructions (the XML
    // declaration among them) before the root.
    bool SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (AtCommentOrInstruction()) {
                if (!SkipCommentOrInstruction())
                    return false;
            } else if (StartsWith("<!")) {
                // Comments were taken above, so any "<!" left here is a declaration. Both cases
                // are refused; the test only picks the wording.
                return Fail(StartsWith("<!DOCTYPE") ? "a document type declaration is not read"
                                                    : "a declaration before the root");
            } else {
                return true;
            }
        }
    }

    // Takes the longest name at m_i and leaves m_i on the first character that cannot belong to
    // it; the caller decides whether that character is allowed there.
    bool ReadName(std::string* name)
    {
        const size_t from = m_i;
        while (!AtEnd()) {
            const auto c = static_cast<unsigned char>(m_sText[m_i]);
            if (c < 0x80) {
                // The names of our files are ASCII: no decoding for them.
                const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
                // Digits, '-' and '.' count only after the first character: "a2" is read whole,
                // while "2a" stops at once and fails as a missing name.
                if (!(letter || (m_i > from && ((c >= '0' && c <= '9') || c == '-' || c == '.'))))
                    break;
                ++m_i;
                continue;
            }
            size_t length = 1;
            const uint32_t cp = DecodeAt(m_sText.data() + m_i, m_sText.size() - m_i, &length);
            if (!(m_i == from ? IsNameStart(cp) : IsNameChar(cp)))
                break;
            m_i += length;
        }
        if (m_i == from)
            return Fail("a name was expected");
        name->assign(m_sText.data() + from, m_i - from);
        return true;
    }

    // An entity or character reference at '&', appended to out when given.
    bool ReadReference(std::string* out)
    {
        // The longest reference that can name anything: "&#x" and up to
        // eight digits, leading zeros aside, or "&quot;".
        constexpr size_t kMaxReference = 40;
        // The ';' must lie within 40 bytes counted from the '&'. This bounds the search, so a text
        // full of stray '&' cannot make each one scan the rest of the document.
        const size_t end = m_sText.substr(0, m_i + kMaxReference).find(';', m_i);
        if (end == std::string_view::npos)
            return Fail("a '&' that starts no reference");
        const std::string_view body = m_sText.substr(m_i + 1, end - m_i - 1);
        uint32_t cp = 0;
        if (!body.empty() && body[0] == '#') {
            const bool hex = body.size() > 1 && body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty())
                return Fail("a character reference without digits");
            for (char c : digits) {
                uint32_t d = 0;
                if (c >= '0' && c <= '9')
                    d = static_cast<uint32_t>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    d = static_cast<uint32_t>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    d = static_cast<uint32_t>(c - 'A' + 10);
                else
                    return Fail("a character reference that is not a number");
                // Checked after every digit, so cp is at most 0x10FFFF before each step and the
                // product cannot wrap in 32 bits, however many digits follow. "&#x41;" goes 4,
                // then 4 * 16 + 1 = 65, 'A'.
                cp = cp * (hex ? 16 : 10) + d;
                if (cp > 0x10FFFF)
                    return Fail("a character reference to no character");
            }
            if (!IsXmlChar(cp))
                return Fail("a character reference to no character");
        } else {
            static const struct {
                const char* name;
                char c;
            } entities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            bool known = false;
            for (const auto& e : entities) {
                if (body == e.name) {
                    cp = static_cast<unsigned char>(e.c);
                    known = true;
                }
            }
            if (!known)
                return Fail("an unknown entity");
        }
        if (out != nullptr)
            PlatAppendUtf8(cp, out);
        // m_i moves only on success, so every failure above is reported at the '&'.
        m_i = end + 1;
        return true;
    }

    bool ReadAttributeValue(std::string* value)
    {
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            return Fail("an attribute value in quotes was expected");
        ++m_i;
        // A zero-terminated set for find_first_of. Only the opening quote is in it, so the other
        // kind is ordinary text: "it's" is a valid value in double quotes.
        const char stops[] = {quote, '<', '&', '\0'};
        for (;;) {
            const size_t stop = m_sText.find_first_of(stops, m_i);
            if (stop == std::string_view::npos) {
                m_i = m_sText.size();
                return Fail("an attribute value is not closed");
            }
            value->append(m_sText.data() + m_i, stop - m_i);
            m_i = stop;
            const char c = m_sText[m_i];
            if (c == quote) {
                ++m_i;
                return true;
            }
            if (c == '<')
                return Fail("a '<' in an attribute value");
            // The decoded character goes straight into the value and is not scanned again, so
            // "&lt;" or "&quot;" neither fails nor ends the value. "a&amp;b" is built as "a", "&",
            // "b".
            if (!ReadReference(value))
                return false;
        }
    }

    // At '<': the tag and its attributes up to '>' or "/>".
    bool ReadStartTag(tagHfcXmlElement* element, bool* empty)
    {
        ++m_i;
        if (!ReadName(&element->sTag))
            return false;
        for (;;) {
            // Space is optional before '>' and "/>" but required before an attribute, so
            // a="1"b="2" is refused at the b.
            const bool spaced = SkipSpace();
            if (StartsWith("/>")) {
                m_i += 2;
                *empty = true;
                return true;
            }
            if (Peek() == '>') {
                ++m_i;
                *empty = false;
                return true;
            }
            if (AtEnd())
                return Fail("a tag is not closed");
            if (!spaced)
                return Fail("white space was expected before an attribute");
            // Kept so that the two errors found after the value has been read still point at the
            // attribute's name.
            const size_t at = m_i;
            std::string name, value;
            if (!ReadName(&name))
                return false;
            SkipSpace();
            if (Peek() != '=')
                return Fail("'=' was expected after an attribute's name");
            ++m_i;
            SkipSpace();
            if (!ReadAttributeValue(&value))
                return false;
            // A linear search for each attribute; uMaxAttributes bounds the list and so keeps the
            // cost per tag small. It also guarantees that names in a parsed element are unique.
            for (const auto& attribute : element->aAttributes) {
                if (attribute.first == name) {
                    m_i = at;
                    return Fail("an attribute given twice");
                }
            }
            if (element->aAttributes.size() >= m_sLimits.uMaxAttributes) {
                m_i = at;
                return Fail("too many attributes");
            }
            element->aAttributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // At "</": the end tag of the open element.
    bool ReadEndTag(const std::string& tag)
    {
        // A mismatch is reported at the "</", not after the name that was read.
        const size_t at = m_i;
        m_i += 2;
        std::string name;
        if (!ReadName(&name))
            return false;
        if (name != tag) {
            m_i = at;
            return Fail("the end tag </" + Shown(name) + "> in the element <" + Shown(tag) + ">");
        }
        SkipSpace();
        if (Peek() != '>')
            return Fail("'>' was expected");
        ++m_i;
        return true;
    }

    std::string_view m_sText;
    const tagHfcXmlLimits& m_sLimits;
    // Byte offset of the next unread character, from 0 to the size of the text.
    size_t m_i = 0;
    size_t m_uElements = 0;
    std::string m_sWhat;
    size_t m_uErrorAt = 0;
};

// What JUCE and C call white space before a number or a flag.
size_t SkipLeadingSpace(const std::string& text)
{
    // Returns text.size() for an empty or blank value, so callers must test the index before
    // reading there.
    size_t i = 0;
    while (i < text.size() && (IsSpace(text[i]) || text[i] == '\v' || text[i] == '\f'))
        ++i;
    return i;
}

}  // namespace

// The pointer leads into aAttributes, so it holds only until that vector is changed or the element
// goes away.
const std::string* tagHfcXmlElement::FindAttribute(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& attribute : aAttributes) {
        if (attribute.first == name)
            return &attribute.second;
    }
    return nullptr;
}

const std::string& tagHfcXmlElement::GetAttribute(const char* name) const
{
    // A reference is returned, so the empty string must outlast the call. An absent attribute and
    // an empty one look alike here; FindAttribute tells them apart.
    static const std::string s_empty;
    const std::string* value = FindAttribute(name);
    return value != nullptr ? *value : s_empty;
}

int32_t tagHfcXmlElement::GetIntAttribute(const char* name, int32_t fallback) const
{
    const std::string* value = FindAttribute(name);
    if (value == nullptr)
        return fallback;
    // Only '-' is taken as a sign: "+5" has no digit at this point and gives 0. Reading stops at
    // the first non-digit, so " 12px" gives 12.
    size_t i = SkipLeadingSpace(*value);
    const bool negative = i < value->size() && (*value)[i] == '-';
    if (negative)
        ++i;
    // One past the largest magnitude, so that both ends are reached.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + ((*value)[i] - '0');
        // Held at 2147483648 after each digit, so the next multiplication fits in 64 bits for any
        // number of digits. "-99999999999" ends at -2147483648 and "99999999999" at 2147483647.
        if (magnitude > kLimit)
            magnitude = kLimit;
    }
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(magnitude > INT32_MAX ? INT32_MAX : magnitude);
}

bool tagHfcXmlElement::GetBoolAttribute(const char* name, bool fallback) const
{
    const std::string* value = FindAttribute(name);
    if (value == nullptr)
        return fallback;
    const size_t i = SkipLeadingSpace(*value);
    // A value that is present but blank is false; the fallback is only for an absent attribute.
    if (i >= value->size())
        return false;
    const char c = (*value)[i];
    // Only one character decides: "true", "yes" and "10" are true, "on" and "false" are not.
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

bool HfcParseXml(const char* data, size_t size, const tagHfcXmlLimits& limits, tagHfcXmlElement* root,
                 std::string* error)
{
    // Null data is accepted with size 0; it reads as an empty document and fails with "no root
    // element".
    if (root == nullptr || (data == nullptr && size > 0))
        return false;
    // Tested before the UTF-8 check and repair, so an oversized document costs no pass over its
    // bytes.
    if (size > limits.uMaxBytes) {
        if (error != nullptr)
            *error = "larger than " + std::to_string(limits.uMaxBytes) + " bytes";
        return false;
    }
    // Declared outside the branch because text, and through it the reader, may view this string
    // until Error() has run. Error positions then count in the repaired text.
    std::string repaired;
    std::string_view text(data != nullptr ? data : "", size);
    if (!PlatIsValidUtf8(text.data(), text.size())) {
        repaired = PlatRepairUtf8(text.data(), text.size());
        text = repaired;
    }
    CXmlReader reader(text, limits);
    if (reader.Read(root))
        return true;
    if (error != nullptr)
        *error = reader.Error();
    return false;
}
