/*
 * Translates Qt keyboard and cursor values into the framework's codes through fixed tables. A key
 * press goes first to the table of non-character keys, matched by Qt key alone. What is left is
 * treated as text: the character becomes a MacRoman byte, and the same character is looked up in
 * the keypad and US-layout tables for a key code. The two results are independent, so one can be
 * found while the other is not. The modifier functions hold no state; the theme cursor is the one
 * value remembered between calls.
 */
#include "platform/qt/PlatInput.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/PlatWindow.h"

namespace {
// MacRoman 0x80-0xFF.
// clang-format off
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7};
// clang-format on

// Keys that are not characters: Qt key, character code, virtual key code.
struct SpecialKey {
    int qtKey;
    // Does not identify a key by itself: F1 to F15 all carry 16 and the modifier keys carry 0, so
    // those are told apart by keyCode.
    uint8_t charCode;
    uint8_t keyCode;
};

// clang-format off
const SpecialKey kSpecialKeys[] = {
    {Qt::Key_Return, 13, 36},    {Qt::Key_Enter, 3, 76},      {Qt::Key_Backspace, 8, 51},
    {Qt::Key_Escape, 27, 53},    {Qt::Key_Tab, 9, 48},        {Qt::Key_Backtab, 9, 48},
    {Qt::Key_Delete, 127, 117},  {Qt::Key_Left, 28, 123},     {Qt::Key_Right, 29, 124},
    {Qt::Key_Up, 30, 126},       {Qt::Key_Down, 31, 125},     {Qt::Key_Home, 1, 115},
    {Qt::Key_End, 4, 119},       {Qt::Key_PageUp, 11, 116},   {Qt::Key_PageDown, 12, 121},
    {Qt::Key_Help, 5, 114},      {Qt::Key_Insert, 5, 114},    {Qt::Key_Clear, 27, 71},
    {Qt::Key_Space, 32, 49},     {Qt::Key_F1, 16, 122},       {Qt::Key_F2, 16, 120},
    {Qt::Key_F3, 16, 99},        {Qt::Key_F4, 16, 118},       {Qt::Key_F5, 16, 96},
    {Qt::Key_F6, 16, 97},        {Qt::Key_F7, 16, 98},        {Qt::Key_F8, 16, 100},
    {Qt::Key_F9, 16, 101},       {Qt::Key_F10, 16, 109},      {Qt::Key_F11, 16, 103},
    {Qt::Key_F12, 16, 111},      {Qt::Key_F13, 16, 105},      {Qt::Key_F14, 16, 107},
    {Qt::Key_F15, 16, 113},      {Qt::Key_Shift, 0, 56},      {Qt::Key_Control, 0, 55},
    {Qt::Key_Alt, 0, 58},        {Qt::Key_Meta, 0, 59},       {Qt::Key_CapsLock, 0, 57},
};
// clang-format on

// Printable keys by their unshifted and shifted characters on a US layout,
// to the virtual key code of that position.
struct CharKey {
    char plain;
    // 0 in the keypad rows, which are matched by plain alone.
    char shifted;
    uint8_t keyCode;
};

// clang-format off
const CharKey kCharKeys[] = {
    {'a', 'A', 0},   {'s', 'S', 1},   {'d', 'D', 2},   {'f', 'F', 3},   {'h', 'H', 4},   {'g', 'G', 5},
    {'z', 'Z', 6},   {'x', 'X', 7},   {'c', 'C', 8},   {'v', 'V', 9},   {'b', 'B', 11},  {'q', 'Q', 12},
    {'w', 'W', 13},  {'e', 'E', 14},  {'r', 'R', 15},  {'y', 'Y', 16},  {'t', 'T', 17},  {'1', '!', 18},
    {'2', '@', 19},  {'3', '#', 20},  {'4', '$', 21},  {'6', '^', 22},  {'5', '%', 23},  {'=', '+', 24},
    {'9', '(', 25},  {'7', '&', 26},  {'-', '_', 27},  {'8', '*', 28},  {'0', ')', 29},  {']', '}', 30},
    // clang-format on
    {'o', 'O', 31},
    {'u', 'U', 32},
    {'[', '{', 33},
    {'i', 'I', 34},
    {'p', 'P', 35},
    {'l', 'L', 37},
    {'j', 'J', 38},
    {'\'', '"', 39},
    {'k', 'K', 40},
    {';', ':', 41},
    {'\\', '|', 42},
    {',', '<', 43},
    {'/', '?', 44},
    {'n', 'N', 45},
    {'m', 'M', 46},
    {'.', '>', 47},
    {'`', '~', 50},
    {' ', ' ', 49},
};

// Keypad characters to their virtual key codes.
// clang-format off
const CharKey kKeypadKeys[] = {
    {'0', 0, 82}, {'1', 0, 83}, {'2', 0, 84}, {'3', 0, 85}, {'4', 0, 86}, {'5', 0, 87}, {'6', 0, 88},
    {'7', 0, 89}, {'8', 0, 91}, {'9', 0, 92}, {'.', 0, 65}, {'*', 0, 67}, {'+', 0, 69}, {'/', 0, 75},
    {'-', 0, 78}, {'=', 0, 81},
};
// clang-format on

Qt::CursorShape ThemeCursorShape(int id)
{
    // clang-format off
    static const Qt::CursorShape kShapes[kPlatThemeCursorCount] = {
        Qt::ArrowCursor,        // 0 arrow
        Qt::DragCopyCursor,     // 1 copy arrow
        Qt::DragLinkCursor,     // 2 alias arrow
        Qt::ArrowCursor,        // 3 contextual-menu arrow
        Qt::IBeamCursor,        // 4 I-beam
        Qt::CrossCursor,        // 5 cross
        Qt::CrossCursor,        // 6 plus
        Qt::WaitCursor,         // 7 watch
        Qt::ClosedHandCursor,   // 8 closed hand
        Qt::OpenHandCursor,     // 9 open hand
        Qt::PointingHandCursor, // 10 pointing hand
        Qt::PointingHandCursor, // 11 counting up
        Qt::PointingHandCursor, // 12 counting down
        Qt::PointingHandCursor, // 13 counting up and down
        Qt::BusyCursor,         // 14 spinning
        Qt::SizeHorCursor,      // 15 resize left
        Qt::SizeHorCursor,      // 16 resize right
        Qt::SizeHorCursor,      // 17 resize left and right
    };
    // clang-format on
    return kShapes[id];
}

// The last accepted number, kept even when there was no application to show it.
int32_t s_iThemeCursor = 0;
}  // namespace

uint32_t PlatMacRomanToUnicode(uint8_t c)
{
    // The table starts at 0x80, hence the subtraction: 0x8E reads entry 14, which is 0x00E9.
    return c < 0x80 ? c : kMacRomanHigh[c - 0x80];
}

uint8_t PlatUnicodeToMacRoman(uint32_t unicode)
{
    if (unicode < 0x80)
        return static_cast<uint8_t>(unicode);
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] == unicode)
            return static_cast<uint8_t>(0x80 + i);
    }
    // Also the result for character 0 itself, so a caller cannot tell the two cases apart by the
    // return value.
    return 0;
}

// Bits other than these four, such as Qt's keypad bit, are dropped; the keypad state reaches
// PlatTranslateKey as its own argument.
uint32_t PlatModifiersFromQt(uint32_t qtModifiers)
{
    uint32_t m = 0;
    if (qtModifiers & Qt::ShiftModifier)
        m |= kPlatModShift;
    if (qtModifiers & Qt::ControlModifier)
        m |= kPlatModCommand;
    if (qtModifiers & Qt::AltModifier)
        m |= kPlatModOption;
    if (qtModifiers & Qt::MetaModifier)
        m |= kPlatModControl;
    return m;
}

uint32_t PlatQueryKeyModifiers()
{
    if (QGuiApplication::instance() == nullptr)
        return 0;
    // Asks the window system for the keys held now, which can differ from the state carried by the
    // last event Qt delivered.
    return PlatModifiersFromQt(static_cast<uint32_t>(QGuiApplication::queryKeyboardModifiers().toInt()));
}

PlatKeyCodes PlatTranslateKey(int32_t qtKey, uint32_t textChar, bool keypad)
{
    // Searched before the text, so these keys give the same codes whatever text comes with them.
    // Space is among them and returns 32 and 49 even with the keypad flag set.
    for (const SpecialKey& k : kSpecialKeys) {
        if (k.qtKey == qtKey) {
            // Keypad Enter arrives as Key_Enter; a Return with the keypad bit is Enter too.
            if (qtKey == Qt::Key_Return && keypad)
                return PlatKeyCodes{3, 76};
            return PlatKeyCodes{k.charCode, k.keyCode};
        }
    }
    // With Ctrl (Command) held Qt gives control characters as text; the key
    // itself still names the character.
    uint32_t ch = textChar;
    // Ctrl+C arrives as text 3 with key 0x43, and becomes 'c': character 99, key code 8. Qt names
    // letter keys by their capitals, so letters are lowered here and a held Shift does not show in
    // the character. Text 0 (none) takes this path too.
    if ((ch < 32 || ch == 127) && qtKey >= 0x20 && qtKey < 0x7F)
        ch = (qtKey >= 'A' && qtKey <= 'Z') ? static_cast<uint32_t>(qtKey - 'A' + 'a') : static_cast<uint32_t>(qtKey);
    // 0 when MacRoman lacks the character; the searches below use ch, not this byte, so a key code
    // can still be found.
    const uint8_t charCode = PlatUnicodeToMacRoman(ch);
    // Must come before the main table, which has the same digits and signs: keypad '5' is 87, the
    // main '5' is 23. A keypad character not listed here falls through to the main table.
    if (keypad) {
        for (const CharKey& k : kKeypadKeys) {
            if (static_cast<uint32_t>(k.plain) == ch)
                return PlatKeyCodes{charCode, k.keyCode};
        }
    }
    for (const CharKey& k : kCharKeys) {
        // Either character of a key finds it: '1' and '!' both give 18.
        if (static_cast<uint32_t>(k.plain) == ch || static_cast<uint32_t>(k.shifted) == ch)
            return PlatKeyCodes{charCode, k.keyCode};
    }
    // Letters by key when the text is something else (another layout).
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        for (const CharKey& k : kCharKeys) {
            // Qt's letter keys equal the ASCII capitals, which are the shifted column. Text 0x00E9
            // on Key_E matches no row above, and gets character 0x8E with key code 14 here.
            if (static_cast<int>(k.shifted) == qtKey)
                return PlatKeyCodes{charCode, k.keyCode};
        }
    }
    // 0xFF stands for no known key, since 0 is the code of the 'a' key. The character may still be
    // valid.
    return PlatKeyCodes{charCode, 0xFF};
}

void PlatSetThemeCursor(int32_t id)
{
    // ThemeCursorShape indexes its table unchecked, so this test keeps the index within 0 to 17.
    if (id < 0 || id >= kPlatThemeCursorCount)
        return;
    // Stored before the application check, so PlatGetThemeCursor reports the choice even when no
    // window could be changed.
    s_iThemeCursor = id;
    if (QApplication::instance() == nullptr)
        return;
    const QCursor cursor(ThemeCursorShape(id));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only top-level widgets marked with this property change; others keep their own cursor.
        // Windows created later are not reached by this call.
        if (w->property("tl2PlatWindow").toBool())
            w->setCursor(cursor);
    }
}

int32_t PlatGetThemeCursor()
{
    return s_iThemeCursor;
}
