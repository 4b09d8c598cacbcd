// What a menu bar shows: the texts that one of its menus shows twice. A
// submenu is a menu of its own. Header only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/PlatMenu.h"

namespace menutest {

inline void AddRepeatedTexts(PlatMenuRef menu, const std::string& where, std::vector<std::string>* repeated)
{
    std::set<std::string> seen;
    for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
        if (PlatMenuIsSeparator(menu, i))
            continue;
        std::string text;
        PlatMenuGetItemText(menu, i, &text);
        if (!seen.insert(text).second)
            repeated->push_back(where + ": \"" + text + "\"");
        if (PlatMenuRef sub = PlatMenuGetSubMenu(menu, i))
            AddRepeatedTexts(sub, where + " > " + text, repeated);
    }
}

// "menu N: "text"" for each text shown again in the same menu (N counts the
// bar's menus from 0); empty when none is.
inline std::vector<std::string> RepeatedMenuTexts(PlatMenuBarRef bar)
{
    std::vector<std::string> repeated;
    for (int32_t m = 0; m < PlatMenuBarMenuCount(bar); ++m)
        AddRepeatedTexts(PlatMenuBarGetMenu(bar, m), "menu " + std::to_string(m), &repeated);
    return repeated;
}

}  // namespace menutest
