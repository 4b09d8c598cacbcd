// The colour scheme: which stored numbers name one, and the bitmap names a
// scheme draws with, each of them one the registry holds.
#include "shell/ColourScheme.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "shell/CResourceManager.h"

namespace {

// The comparison is by text, not by pointer, so a name put together at run time matches a
// registered literal with the same letters. One wrong letter or a different case makes the answer
// false.
bool Registered(const std::string& name)
{
    for (const char* registered : CResourceManager::sm_asBmpName)
        if (name == registered)
            return true;
    return false;
}

}  // namespace

TEST(ColourScheme, OnlyTheStoredNumbersOfTheThreeSchemesNameOne)
{
    struct Case {
        int32_t stored;
        bool known;
        ColourScheme scheme;  // what is read; the default stays when unknown
    };
    // The numbers just outside the range, 3 and -1, and both ends of int must be refused. Their
    // rows expect Black because that is what the variable holds before the call.
    const Case cases[] = {
        {0, true, ColourScheme::Red},          {1, true, ColourScheme::Black},   {2, true, ColourScheme::White},
        {3, false, ColourScheme::Black},       {-1, false, ColourScheme::Black}, {INT_MAX, false, ColourScheme::Black},
        {INT_MIN, false, ColourScheme::Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Set anew for each row: a refused number must leave the output alone, so after -1 the
        // variable still holds Black.
        ColourScheme scheme = ColourScheme::Black;
        EXPECT_EQ(GetColourScheme(c.stored, &scheme), c.known);
        EXPECT_EQ(scheme, c.scheme);
    }
}

TEST(ColourScheme, EachSchemeNamesItsBackgroundsAndLogoAsRegistered)
{
    struct Case {
        ColourScheme scheme;
        const char* suffix;
        const char* arpPage;
        const char* favouritesList;
        const char* logo;
    };
    // The form's suffix follows the scheme's, as in BG_ + ProgramList + Black + Fav. Red adds
    // nothing of its own, and it is the white scheme whose logo name ends in Black.
    const Case cases[] = {
        {ColourScheme::Red, "", "BG_ArpEdit", "BG_ProgramListFav", "LogoTl2Editor"},
        {ColourScheme::Black, "Black", "BG_ArpEditBlack", "BG_ProgramListBlackFav", "LogoTl2Editor"},
        {ColourScheme::White, "White", "BG_ArpEditWhite", "BG_ProgramListWhiteFav", "LogoTl2EditorBlack"},
    };
    // Every page that has a background, and the two with a favourites' form.
    const char* const pages[] = {"MasterFXEdit", "ArpEdit",     "VocoderEdit",  "SynthEdit",
                                 "ProgramList",  "MidiMonitor", "StatusLog",    "PageSelect",
                                 "GlobalEdit",   "VersionInfo", "TimbreEqEdit", "ProgramEdit"};
    const char* const favourites[] = {"ProgramList", "GlobalEdit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        EXPECT_STREQ(GetColourSchemeSuffix(c.scheme), c.suffix);
        EXPECT_EQ(GetPageBackgroundName("ArpEdit", c.scheme), c.arpPage);
        EXPECT_EQ(GetPageBackgroundName("ProgramList", c.scheme, "Fav"), c.favouritesList);
        EXPECT_STREQ(GetColourSchemeLogo(c.scheme), c.logo);
        EXPECT_TRUE(Registered(c.logo));
        // A mistyped page name or a bitmap dropped from the registry fails here, with the page's
        // name in the message.
        for (const char* page : pages)
            EXPECT_TRUE(Registered(GetPageBackgroundName(page, c.scheme))) << page;
        for (const char* page : favourites)
            EXPECT_TRUE(Registered(GetPageBackgroundName(page, c.scheme, "Fav"))) << page;
    }
}
