#pragma once
// juce::String from outside bytes: a file name, a path, a resource file, a
// text the platform hands back. The bytes are repaired to valid UTF-8
// first (PlatUtf8.h: each undecodable piece shows as U+FFFD), so JUCE's
// decoder never sees invalid input; JUCE 7.0.5's fromUTF8 writes past its
// buffer on some. Outside bytes never go to juce::String's own
// constructors or fromUTF8.
//
// A juce::String ends at its first NUL, so does the text made here.
// Threads: any. Nothing here throws but std::bad_alloc.

#include <cstddef>
#include <string>

#include <juce_core/juce_core.h>

juce::String HfcStringFromUtf8(const char* data, size_t size);
juce::String HfcStringFromUtf8(const std::string& bytes);
// A C string; null gives an empty text.
juce::String HfcStringFromUtf8(const char* text);
