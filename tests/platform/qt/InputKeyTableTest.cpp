// The two key tables (Qt keys to the framework's character codes and virtual
// key codes) and the modifier mapping.
#include <gtest/gtest.h>

#include "platform/qt/PlatInput.h"
#include "platform/qt/PlatWindow.h"

namespace {
// Qt's key values.
constexpr int kEscape = 0x01000000, kTab = 0x01000001, kBackspace = 0x01000003, kReturn = 0x01000004,
              kEnter = 0x01000005, kDelete = 0x01000007, kHome = 0x01000010, kEnd = 0x01000011, kLeft = 0x01000012,
              kUp = 0x01000013, kRight = 0x01000014, kDown = 0x01000015, kPageUp = 0x01000016, kPageDown = 0x01000017,
              kF1 = 0x01000030, kF12 = 0x0100003b, kShiftKey = 0x01000020, kSpace = 0x20;

struct KeyCase {
    int qtKey;
    uint32_t text;
    bool keypad;
    uint8_t charCode;
    uint32_t keyCode;
};
}  // namespace

TEST(InputKeyTable, SpecialKeysGiveTheOriginalCodes)
{
    // clang-format off
    const KeyCase cases[] = {
        {kReturn, '\r', false, 13, 36},  {kEnter, '\r', true, 3, 76},     {kReturn, '\r', true, 3, 76},
        {kBackspace, 8, false, 8, 51},   {kEscape, 27, false, 27, 53},    {kTab, '\t', false, 9, 48},
        {kDelete, 127, false, 127, 117}, {kLeft, 0, false, 28, 123},      {kRight, 0, false, 29, 124},
        {kUp, 0, false, 30, 126},        {kDown, 0, false, 31, 125},      {kHome, 0, false, 1, 115},
        {kEnd, 0, false, 4, 119},        {kPageUp, 0, false, 11, 116},    {kPageDown, 0, false, 12, 121},
        {kF1, 0, false, 16, 122},        {kF12, 0, false, 16, 111},       {kSpace, ' ', false, 32, 49},
        {kShiftKey, 0, false, 0, 56},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        const PlatKeyCodes codes = PlatTranslateKey(c.qtKey, c.text, c.keypad);
        EXPECT_EQ(codes.charCode, c.charCode) << std::hex << c.qtKey;
        EXPECT_EQ(codes.keyCode, c.keyCode) << std::hex << c.qtKey;
    }
}

TEST(InputKeyTable, CharacterKeysGiveTheirCharacterAndPosition)
{
    // clang-format off
    const KeyCase cases[] = {
        {'A', 'a', false, 'a', 0},  {'A', 'A', false, 'A', 0},  {'S', 's', false, 's', 1},
        {'Z', 'z', false, 'z', 6},  {'Q', 'q', false, 'q', 12}, {'M', 'm', false, 'm', 46},
        {'1', '1', false, '1', 18}, {'!', '!', false, '!', 18}, {'0', '0', false, '0', 29},
        {'-', '-', false, '-', 27}, {'/', '/', false, '/', 44}, {'`', '`', false, '`', 50},
        // With Ctrl (Command) the text is a control character; the key still names it.
        {'Q', 17, false, 'q', 12},
        // The keypad has its own positions.
        {'5', '5', true, '5', 87},  {'0', '0', true, '0', 82},  {'+', '+', true, '+', 69},
        {'.', '.', true, '.', 65},
        // MacRoman characters keep their one-byte codes.
        {0, 0x00E9, false, 0x8E, 0xFF},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        const PlatKeyCodes codes = PlatTranslateKey(c.qtKey, c.text, c.keypad);
        EXPECT_EQ(codes.charCode, c.charCode) << std::hex << c.qtKey << " text " << c.text;
        EXPECT_EQ(codes.keyCode, c.keyCode) << std::hex << c.qtKey << " text " << c.text;
    }
}

TEST(InputKeyTable, MacRomanRoundTripsAndUnknownCharactersGiveZero)
{
    for (int c = 1; c < 256; ++c)
        EXPECT_EQ(PlatUnicodeToMacRoman(PlatMacRomanToUnicode(static_cast<uint8_t>(c))), c) << c;
    EXPECT_EQ(PlatUnicodeToMacRoman(0x20AC), 0xDB);  // euro sign
    EXPECT_EQ(PlatUnicodeToMacRoman(0x4E00), 0);
}

TEST(InputKeyTable, ModifiersFollowTheLinuxConvention)
{
    struct Case {
        uint32_t qt;
        uint32_t mac;
    };
    // clang-format off
    const Case cases[] = {
        {0x02000000, kPlatModShift},   // Shift
        {0x04000000, kPlatModCommand}, // Ctrl is Command
        {0x08000000, kPlatModOption},  // Alt is Option
        {0x10000000, kPlatModControl}, // Meta is Control
        {0x20000000, 0},               // the keypad bit is no modifier
        {0x1E000000, kPlatModShift | kPlatModCommand | kPlatModOption | kPlatModControl},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(PlatModifiersFromQt(c.qt), c.mac) << std::hex << c.qt;
}

TEST(InputKeyTable, ThemeCursorsOutsideTheTableAreIgnored)
{
    PlatSetThemeCursor(4);
    EXPECT_EQ(PlatGetThemeCursor(), 4);
    PlatSetThemeCursor(18);
    PlatSetThemeCursor(-1);
    EXPECT_EQ(PlatGetThemeCursor(), 4);
    PlatSetThemeCursor(0);
    EXPECT_EQ(PlatGetThemeCursor(), 0);
}
