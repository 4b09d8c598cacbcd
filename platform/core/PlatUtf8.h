#pragma once
// Text from outside bytes, made fit to show. File names, file:// URIs,
// settings, port names and the resource files are bytes that need not be
// UTF-8, and neither JUCE nor Qt may be handed invalid UTF-8: JUCE 7.0.5's
// String::fromUTF8 writes past its buffer on some of it (a "2" followed
// by byte F0 and nine letters is enough), and Qt decodes it by rules of
// its own. Every conversion of outside bytes into a JUCE or Qt string goes
// through here first (HfcStringFromUtf8 for JUCE, PlatQString for Qt).
//
// Valid UTF-8 is the well-formed byte sequences of the Unicode standard
// (section 3.9, table 3-7): one to four bytes for each code point from
// U+0000 to U+10FFFF except the surrogates. Invalid, each of them:
//  - an overlong form (C0, C1; E0 80..9F; F0 80..8F as second byte),
//  - a surrogate (ED A0..BF),
//  - a code point above U+10FFFF (F4 90..BF, and F5..FF),
//  - a sequence cut short by the end or by a byte that cannot continue it,
//  - a continuation byte (80..BF) with no lead byte.
// Repairing replaces each maximal subpart of an ill-formed sequence (the
// longest start of a well-formed sequence found there, else one byte) by
// U+FFFD, and keeps every other byte as it is; the byte that ended a
// subpart is looked at again as a start of its own. NUL is a character
// like any other here; callers that need a C string stop at it.
//
// Only names shown to the user are repaired: a path that reaches a file
// stays the bytes it was.
//
// Threads: any; no state. Nothing here throws but std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <string>

// The three bytes of U+FFFD REPLACEMENT CHARACTER.
extern const char kPlatUtf8Replacement[4];

bool PlatIsValidUtf8(const char* data, size_t size);
inline bool PlatIsValidUtf8(const std::string& bytes)
{
    return PlatIsValidUtf8(bytes.data(), bytes.size());
}

// The bytes with every maximal invalid subpart replaced by U+FFFD; valid
// input comes back unchanged. Null data gives an empty text.
std::string PlatRepairUtf8(const char* data, size_t size);
inline std::string PlatRepairUtf8(const std::string& bytes)
{
    return PlatRepairUtf8(bytes.data(), bytes.size());
}

// The UTF-8 bytes of one code point (at most U+10FFFF, no surrogate)
// appended to out.
void PlatAppendUtf8(uint32_t codePoint, std::string* out);

// The bytes as one line of text to show: repaired as above, each run of
// line breaks and tabs made one space, and every other control character
// (C0, DEL, C1) a U+FFFD, so that a hostile name can neither break a line
// of a box or a log nor reach a terminal as a command.
std::string PlatOneLineText(const std::string& bytes);

// Where to cut the bytes to at most limit without leaving half a
// character behind: the longest start that ends between two characters
// (an ill-formed piece counts as one, as its U+FFFD would).
size_t PlatUtf8CutLength(const char* data, size_t size, size_t limit);
