// The dialogs' colours of the three colour schemes: every text on the
// background it is drawn on reads at 4.5:1 or better (disabled texts,
// selections and fields included), the dark schemes are dark and the white
// one light, and the scheme in use is what the platform is handed.
#include "shell/DialogPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Relative luminance and contrast ratio of two 0xRRGGBB colours (the
// accessibility guidelines' formulas).
double Luminance(uint32_t rgb)
{
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DialogPalette, EveryTextReadsOnItsBackgroundInEveryScheme)
{
    struct Pair {
        const char* name;
        uint32_t PlatDialogPalette::*text;
        uint32_t PlatDialogPalette::*back;
        double least = 4.5;     // texts; 3 for a control against its window
        bool darkOnly = false;  // a light window shows the box by its edge
    };
    using P = PlatDialogPalette;
    const Pair pairs[] = {
        {"labels", &P::uWindowText, &P::uWindow},
        {"fields", &P::uText, &P::uBase},
        {"every other row", &P::uText, &P::uAlternateBase},
        {"an empty field's hint", &P::uPlaceholder, &P::uBase},
        {"buttons", &P::uButtonText, &P::uButton},
        {"a check box's mark", &P::uCheckMark, &P::uCheckBox},
        {"a check box on its window", &P::uCheckBox, &P::uWindow, 3.0, true},
        {"selection", &P::uHighlightedText, &P::uHighlight},
        {"disabled label", &P::uDisabledText, &P::uWindow},
        {"disabled field", &P::uDisabledText, &P::uBase},
        {"disabled button", &P::uDisabledText, &P::uButton},
        {"link", &P::uLink, &P::uWindow},
        {"link in a field", &P::uLink, &P::uBase},
    };
    for (int32_t scheme = 0; scheme < 3; ++scheme) {
        const PlatDialogPalette& p = GetDialogPalette(scheme);
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string("scheme ") + std::to_string(scheme) + ", " + pair.name);
            if (pair.darkOnly && scheme == 2)
                continue;
            EXPECT_GE(Contrast(p.*pair.text, p.*pair.back), pair.least);
        }
        // Disabled text still looks disabled: not the enabled colour.
        EXPECT_NE(p.uDisabledText, p.uWindowText) << scheme;
        EXPECT_NE(p.uDisabledText, p.uButtonText) << scheme;
    }
}

TEST(DialogPalette, DarkSchemesAreDarkAndTheWhiteOneLight)
{
    EXPECT_LT(Luminance(GetDialogPalette(0).uWindow), 0.05);
    EXPECT_LT(Luminance(GetDialogPalette(1).uWindow), 0.05);
    EXPECT_GT(Luminance(GetDialogPalette(2).uWindow), 0.7);
    // The red scheme's accent is red, the black one's is not.
    const uint32_t red = GetDialogPalette(0).uHighlight;
    EXPECT_GT((red >> 16) & 0xFF, 2 * ((red >> 8) & 0xFF));
    const uint32_t blue = GetDialogPalette(1).uHighlight;
    EXPECT_GT(blue & 0xFF, (blue >> 16) & 0xFF);
}

TEST(DialogPalette, TheSchemeInUseIsHandedToThePlatform)
{
    struct Case {
        int32_t scheme;
        int32_t used;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        InstallDialogPalette(c.scheme);
        PlatDialogPalette handed{};
        ASSERT_TRUE(PlatGetDialogPalette(&handed));
        EXPECT_EQ(handed.uWindow, GetDialogPalette(c.used).uWindow);
        EXPECT_EQ(handed.uHighlight, GetDialogPalette(c.used).uHighlight);
    }
    PlatClearDialogPalette();
    EXPECT_FALSE(PlatGetDialogPalette(nullptr));
}

}  // namespace
