// Arbitrary bytes as a name from outside: the repair gives valid UTF-8,
// leaves valid input as it is and agrees with a decoder written out by code
// points; the juce::String made from the bytes holds exactly the repaired
// text up to a NUL; and a cut between pieces repairs as the whole does.
#include "framework/hfc/HfcString.h"
#include "platform/core/PlatUtf8.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <string>

namespace {

// Valid UTF-8 by the definition: each code point decoded, then refused when
// its form is longer than it needs, or it is a surrogate or above U+10FFFF.
bool ValidByCodePoints(const uint8_t* p, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = p[i];
        size_t length = 1;
        uint32_t cp = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                cp = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                cp = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                cp = lead & 0x07;
            } else {
                return false;
            }
        }
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const std::string input(text, size);
    const std::string repaired = PlatRepairUtf8(text, size);

    const bool valid = PlatIsValidUtf8(text, size);
    fuzz::Check(valid == ValidByCodePoints(data, size));
    fuzz::Check(PlatIsValidUtf8(repaired));
    fuzz::Check(ValidByCodePoints(reinterpret_cast<const uint8_t*>(repaired.data()), repaired.size()));
    fuzz::Check(valid == (repaired == input));
    fuzz::Check(PlatRepairUtf8(repaired) == repaired);

    // The juce::String ends at the first NUL, as every juce::String does.
    const juce::String made = HfcStringFromUtf8(text, size);
    const std::string shown = repaired.substr(0, repaired.find('\0'));
    fuzz::Check(made.toStdString() == shown);
    fuzz::Check(juce::CharPointer_UTF8::isValidString(made.toRawUTF8(), INT32_MAX));
    fuzz::Check(HfcStringFromUtf8(made.toStdString()) == made);

    // Cut where the first byte says: the two parts repair to the whole.
    const size_t limit = size > 0 ? data[0] % (size + 1) : 0;
    const size_t cut = PlatUtf8CutLength(text, size, limit);
    fuzz::Check(cut <= limit || cut == size);
    fuzz::Check(PlatRepairUtf8(text, cut) + PlatRepairUtf8(text + cut, size - cut) == repaired);
    return 0;
}
