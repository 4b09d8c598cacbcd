// The colour scheme of the pages, the dialogs and the skin: the number the
// BackgroundColour setting stores (0 "Red", 1 "Black", 2 "White") as an
// enumeration, the one check of such a number, and the names of the
// bitmaps a scheme draws with. A page background is "BG_" + the page name
// + the scheme's suffix, with "Fav" after it for the favourites' form of
// the program list and the global page.
//
// Constant and header-only, so that the skin generator (tools/skin), which
// draws these bitmaps, reads the same rule without linking the shell.
// Threads: any; no state.
#pragma once
#include <cstdint>
#include <string>

enum class ColourScheme : int32_t { Red = 0, Black = 1, White = 2 };
constexpr int32_t kColourSchemeCount = 3;

// The scheme a stored number names; false for any other number (one that
// reached the program some other way than through the settings), leaving
// *scheme as it was, so that the caller's default stands.
constexpr bool GetColourScheme(int32_t stored, ColourScheme* scheme)
{
    if (stored < 0 || stored >= kColourSchemeCount)
        return false;
    *scheme = static_cast<ColourScheme>(stored);
    return true;
}

// What the scheme's bitmap names end in: "", "Black" or "White".
constexpr const char* GetColourSchemeSuffix(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Black: return "Black";
    case ColourScheme::White: return "White";
    default: return "";
    }
}

// The page background of the page name ("ArpEdit") in the scheme; form is
// "Fav" for the favourites' form, else empty.
inline std::string GetPageBackgroundName(const char* pageName, ColourScheme scheme, const char* form = "")
{
    return std::string("BG_") + pageName + GetColourSchemeSuffix(scheme) + form;
}

// The logo: the dark one on the light pages of "White", the light one on
// the dark pages of the other two.
constexpr const char* GetColourSchemeLogo(ColourScheme scheme)
{
    return scheme == ColourScheme::White ? "LogoTl2EditorBlack" : "LogoTl2Editor";
}
