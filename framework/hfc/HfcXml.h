#pragma once
// Our XML resources (the interface file, the localised strings) read into
// a tree of elements and their attributes. A resource is a file on disk
// that may be damaged, so the reader ends on every input, in time linear
// in its size, and bounds what a document may cost (its size, its depth,
// its elements, the attributes of one element): a document past a bound is
// refused, not read in part.
//
// Read: the XML declaration, comments, processing instructions, CDATA
// sections, text (checked, not kept: no resource of ours holds text),
// elements with attributes in either quote, the five predefined entities
// and character references. Attribute values keep their white space as
// written. Bytes that are not UTF-8 read as U+FFFD (PlatUtf8.h), so every
// name and value here is valid UTF-8 without NUL.
// Refused: a document type declaration (no resource of ours has one, and
// its entities are what makes a small file expand without bound), NUL,
// anything not well-formed (a tag left open, a stray '<' or '&', an
// unknown entity, one attribute given twice, text before the root).
// What follows the root element is not read.
//
// Threads: any; no state. Nothing here throws but std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct tagHfcXmlElement {
    std::string sTag;
    std::vector<std::pair<std::string, std::string>> aAttributes;  // in document order
    std::vector<tagHfcXmlElement> aChildren;                       // the child elements, in order

    // The attribute's value; null when it has none of that name (names
    // match exactly).
    const std::string* FindAttribute(const char* name) const;
    bool HasAttribute(const char* name) const { return FindAttribute(name) != nullptr; }
    // The value, empty when absent.
    const std::string& GetAttribute(const char* name) const;
    // The number at the start of the value (after white space, an optional
    // '-', then digits; none is 0; held at the ends of int32_t); fallback
    // when absent.
    int32_t GetIntAttribute(const char* name, int32_t fallback = 0) const;
    // True when the value's first character after white space is 1, t, T,
    // y or Y; fallback when absent.
    bool GetBoolAttribute(const char* name, bool fallback) const;
};

struct tagHfcXmlLimits {
    size_t uMaxBytes;
    int32_t iMaxDepth;  // the root is depth 1
    size_t uMaxElements;
    size_t uMaxAttributes;  // of one element
};

// Our resources are a few kilobytes, eleven elements deep at most and a
// few hundred elements; an item of a dialog has 13 attributes. Far larger
// is a damaged file, not ours.
constexpr tagHfcXmlLimits kHfcXmlResourceLimits = {4 * 1024 * 1024, 32, 65536, 64};

// The document's root element into *root. False when the document is not
// well-formed or passes a limit; *error (when given) then says why and
// where ("line 3, column 7: ...", lines ended by LF, CR or CR LF, columns
// in characters) and *root is left as it was.
bool HfcParseXml(const char* data, size_t size, const tagHfcXmlLimits& limits, tagHfcXmlElement* root,
                 std::string* error);
inline bool HfcParseXml(const std::string& document, const tagHfcXmlLimits& limits, tagHfcXmlElement* root,
                        std::string* error)
{
    return HfcParseXml(document.data(), document.size(), limits, root, error);
}
