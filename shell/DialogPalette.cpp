// The dialogs' colours, one row per colour scheme.
#include "shell/DialogPalette.h"

#include "shell/ColourScheme.h"

namespace {

// clang-format off
const PlatDialogPalette kPalettes[kColourSchemeCount] = {
    // window   wText     base      altBase   text      holder    button    bText     box       mark      highlt    hText     disabled  link      frame
    {0x3A1519, 0xF6E7E2, 0x220A0D, 0x2B0F12, 0xF6E7E2, 0xB89A98, 0x5C1F25, 0xF6E7E2, 0x8E6266, 0xFFFFFF, 0xA8323B, 0xFFFFFF, 0xC0A4A4, 0xFFC46E, 0x7A2E35},  // 0 Red
    {0x1D1E20, 0xE6E7E9, 0x111213, 0x18191B, 0xEEEFF1, 0x9A9DA2, 0x33363A, 0xEEEFF1, 0x6C7076, 0xFFFFFF, 0x3A6694, 0xFFFFFF, 0xA7AAB0, 0x92BCEB, 0x4C5056},  // 1 Black
    {0xECEDEF, 0x1B1D20, 0xFFFFFF, 0xF3F4F6, 0x15171A, 0x5F646B, 0xDCDFE3, 0x15171A, 0xFFFFFF, 0x15171A, 0x2C5A88, 0xFFFFFF, 0x565A61, 0x1F57A0, 0xA3A8AF},  // 2 White
};
// clang-format on

}  // namespace

const PlatDialogPalette& GetDialogPalette(int32_t scheme)
{
    ColourScheme known = ColourScheme::Red;
    GetColourScheme(scheme, &known);
    return kPalettes[static_cast<int32_t>(known)];
}

void InstallDialogPalette(int32_t scheme)
{
    PlatSetDialogPalette(GetDialogPalette(scheme));
}
