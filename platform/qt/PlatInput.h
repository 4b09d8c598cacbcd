// Keyboard, modifier and cursor mapping between Qt and the framework's codes.
// Qt-free header; the tables are in PlatInput.cpp.
//
// Modifiers: Shift -> Shift, Ctrl -> Command, Alt -> Option, Meta -> Control.
#pragma once
#include <cstdint>

// Qt modifier bits to the events' modifier word (kPlatMod* of PlatWindow.h).
uint32_t PlatModifiersFromQt(uint32_t qtModifiers);
// Current state of the modifier keys as the events' modifier word.
uint32_t PlatQueryKeyModifiers();

// A Qt key, its text (UTF-32 first character, 0 when none) and whether it
// came from the keypad, to the character and virtual key codes the
// framework's key handling uses.
struct PlatKeyCodes {
    uint8_t charCode;
    uint32_t keyCode;
};
PlatKeyCodes PlatTranslateKey(int32_t qtKey, uint32_t textChar, bool keypad);

// Unicode to the MacRoman byte the framework's one-byte character codes use;
// 0 when MacRoman has no such character.
uint8_t PlatUnicodeToMacRoman(uint32_t unicode);
uint32_t PlatMacRomanToUnicode(uint8_t c);

// Theme cursors by the framework's numbers (0 arrow, 1 copy arrow, 2 alias
// arrow, 4 I-beam, 7 watch, 10 pointing hand, ... 17); others are ignored.
constexpr int32_t kPlatThemeCursorCount = 18;
void PlatSetThemeCursor(int32_t id);
int32_t PlatGetThemeCursor();
