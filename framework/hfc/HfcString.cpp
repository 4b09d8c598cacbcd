// juce::String from outside bytes, through the one UTF-8 repair.
#include "framework/hfc/HfcString.h"

#include "platform/core/PlatUtf8.h"

#include <climits>
#include <cstring>

namespace {

// Valid UTF-8 without NUL: what JUCE's decoder may be given.
juce::String FromValid(const char* data, size_t size)
{
    // JUCE counts in int; a longer text loses its end, never half a
    // character.
    if (size > static_cast<size_t>(INT_MAX))
        size = PlatUtf8CutLength(data, size, static_cast<size_t>(INT_MAX));
    if (size == 0)
        return {};
    return juce::String::fromUTF8(data, static_cast<int>(size));
}

}  // namespace

juce::String HfcStringFromUtf8(const char* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    const void* nul = std::memchr(data, '\0', size);
    if (nul != nullptr)
        size = static_cast<size_t>(static_cast<const char*>(nul) - data);
    if (PlatIsValidUtf8(data, size))
        return FromValid(data, size);
    const std::string repaired = PlatRepairUtf8(data, size);
    return FromValid(repaired.data(), repaired.size());
}

juce::String HfcStringFromUtf8(const std::string& bytes)
{
    return HfcStringFromUtf8(bytes.data(), bytes.size());
}

juce::String HfcStringFromUtf8(const char* text)
{
    return text != nullptr ? HfcStringFromUtf8(text, std::strlen(text)) : juce::String();
}
