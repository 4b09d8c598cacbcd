// Checking and repairing UTF-8 from outside bytes.
#include "platform/core/PlatUtf8.h"

#include <cstdint>

const char kPlatUtf8Replacement[4] = "\xEF\xBF\xBD";

namespace {

// The well-formed sequence that starts at p: its length (1 to 4), or 0
// when there is none; then *subpart is the length of the maximal subpart
// there (1 to 3).
size_t SequenceAt(const unsigned char* p, size_t left, size_t* subpart)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    // The second byte's range is narrower after the leads that could
    // otherwise spell an overlong form, a surrogate or more than U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        *subpart = 1;  // a continuation byte, C0, C1 or F5..FF
        return 0;
    }
    size_t i = 1;
    for (; i < length && i < left; ++i) {
        const unsigned char c = p[i];
        if (c < low || c > high)
            break;
        low = 0x80;
        high = 0xBF;
    }
    if (i == length)
        return length;
    *subpart = i;
    return 0;
}

// How many bytes from the start are valid UTF-8.
size_t ValidPrefix(const unsigned char* p, size_t size)
{
    size_t i = 0;
    while (i < size) {
        // Runs of ASCII are most of what we see.
        while (i < size && p[i] < 0x80)
            ++i;
        if (i == size)
            break;
        size_t subpart = 0;
        const size_t n = SequenceAt(p + i, size - i, &subpart);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

}  // namespace

bool PlatIsValidUtf8(const char* data, size_t size)
{
    if (data == nullptr)
        return size == 0;
    return ValidPrefix(reinterpret_cast<const unsigned char*>(data), size) == size;
}

std::string PlatRepairUtf8(const char* data, size_t size)
{
    if (data == nullptr)
        return std::string();
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t valid = ValidPrefix(p, size);
    if (valid == size)
        return std::string(data, size);
    std::string out;
    out.reserve(size + 8);
    size_t i = 0;
    while (i < size) {
        out.append(data + i, valid);
        i += valid;
        if (i == size)
            break;
        size_t subpart = 1;
        SequenceAt(p + i, size - i, &subpart);
        out.append(kPlatUtf8Replacement, 3);
        i += subpart;
        valid = ValidPrefix(p + i, size - i);
    }
    return out;
}

size_t PlatUtf8CutLength(const char* data, size_t size, size_t limit)
{
    if (data == nullptr)
        return 0;
    if (size <= limit)
        return size;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < limit) {
        size_t subpart = 0;
        size_t n = SequenceAt(p + i, size - i, &subpart);
        if (n == 0)
            n = subpart;  // a bad piece is cut off whole, as its U+FFFD would be
        if (i + n > limit)
            break;
        i += n;
    }
    return i;
}

void PlatAppendUtf8(uint32_t cp, std::string* out)
{
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string PlatOneLineText(const std::string& bytes)
{
    const std::string text = PlatRepairUtf8(bytes);
    std::string out;
    out.reserve(text.size());
    bool spaced = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool breaks = c == '\n' || c == '\r' || c == '\t';
        if (breaks) {
            if (!spaced)
                out.push_back(' ');
            spaced = true;
            continue;
        }
        spaced = false;
        // U+0080 to U+009F, two bytes C2 80 to C2 9F once repaired.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            out.append(kPlatUtf8Replacement, 3);
            if (c1)
                ++i;
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}
