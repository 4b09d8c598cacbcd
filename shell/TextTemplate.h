#pragma once
// Texts made from the templates of the localised strings: every "{key}" a
// fill names becomes its value in one pass, and the pieces become a box's
// text. Whatever a value holds (a file named "x{reason}y", "%n") is shown
// as it is: nothing put in is read again.
//
// Threads: any; nothing here keeps state.

#include <cstdint>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "framework/services/CLogManager.h"

struct tagFill {
    const char* pKey;  // with its braces
    LogPieces aValue;
};

// The template's pieces with each placeholder of the fills replaced; a
// value's names stay names (a log line shortens them). A placeholder no
// fill names stays as it is.
LogPieces FillTemplate(const juce::String& text, const std::vector<tagFill>& fills);
// A count as a fill's value.
LogPieces FillNumber(int64_t number);
// The pieces as a box shows them: each name whole, in one line (nothing
// in it breaks the box's line or reaches a terminal as a command).
juce::String ShownText(const LogPieces& pieces);
