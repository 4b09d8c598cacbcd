// Texts made from templates in one pass, and their form in a box.
#include "shell/TextTemplate.h"

#include <cstring>

#include "framework/hfc/HfcString.h"
#include "platform/core/PlatUtf8.h"

// Turns a template into pieces, and pieces into one string. FillTemplate gathers plain bytes until
// a fill's key starts at the current one, then appends that fill's pieces and jumps past the key.
// Values go straight to the output, so the scan never reads them.
LogPieces FillTemplate(const juce::String& text, const std::vector<tagFill>& fills)
{
    const std::string pattern = text.toStdString();
    LogPieces pieces;
    std::string plain;
    size_t at = 0;
    while (at < pattern.size()) {
        const tagFill* fill = nullptr;
        if (pattern[at] == '{')
            for (const tagFill& f : fills)
                if (pattern.compare(at, std::strlen(f.pKey), f.pKey) == 0) {
                    // Where two keys match here, the earlier fill in the vector wins.
                    fill = &f;
                    break;
                }
        if (fill == nullptr) {
            plain.push_back(pattern[at++]);
            continue;
        }
        if (!plain.empty())
            pieces.emplace_back(std::move(plain));
        // A moved-from string holds an unspecified value, so it is emptied before reuse.
        plain.clear();
        pieces.insert(pieces.end(), fill->aValue.begin(), fill->aValue.end());
        at += std::strlen(fill->pKey);
    }
    if (!plain.empty())
        pieces.emplace_back(std::move(plain));
    return pieces;
}

LogPieces FillNumber(int64_t number)
{
    return {std::to_string(number)};
}

juce::String ShownText(const LogPieces& pieces)
{
    std::string text;
    for (const tagLogPiece& piece : pieces)
        text += piece.bName ? PlatOneLineText(piece.sText) : piece.sText;
    return HfcStringFromUtf8(text);
}
