// The page backgrounds: for each page its size, the panels, section frames
// and headings of its layout, and the panel marks of its controls, in the
// three colour schemes.
//
// Where the labels come from: each page has a list of tagPanelMark records
// (shell/PanelMark.h), one per control, taken from the page's own constant
// control table; DrawPanelMarks prints the labels and marks at those
// positions. A page without such a table yet has an empty list and gets
// its sections only.
#pragma once
#include <cstddef>
#include <string>

#include "shell/PanelMark.h"
#include "tools/skin/SkinImage.h"
#include "tools/skin/SkinStyle.h"

namespace skin {
struct tagSkinPage {
    const char* pName;  // the page name of "BG_" + name + scheme suffix
    int iWidth, iHeight;
    // Draws the base panel, sections and headings; `fav` picks the
    // "...Fav" form of the two library pages.
    void (*pDrawLayout)(CSkinImage& img, const tagScheme& scheme, bool fav);
    const tagPanelMark* pMarks;
    std::size_t uMarkCount;
};

// The twelve pages, in the order of the registry's background names.
const tagSkinPage* GetSkinPages(std::size_t* count);
// The page of a page name ("ArpEdit"), null when there is none.
const tagSkinPage* FindSkinPageByName(const std::string& page);
// The page of a background name and its scheme (0, 1, 2) and Fav form;
// null when the name is no background.
const tagSkinPage* FindSkinPage(const std::string& name, int* scheme, bool* fav);
CSkinImage MakePageBackground(const tagSkinPage& page, int scheme, bool fav);
CSkinImage MakePageBackground(const tagSkinPage& page, int scheme, bool fav, const tagPanelMark* marks,
                              std::size_t count);
// Each mark at PanelMarkBox, its label at PanelLabelBox (shell/PanelMark.h).
void DrawPanelMarks(CSkinImage& img, const tagScheme& scheme, const tagPanelMark* marks, std::size_t count);
}  // namespace skin
