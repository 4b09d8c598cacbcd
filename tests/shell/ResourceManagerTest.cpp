// The editor's bitmap registry over the resource folder the build fills:
// every registered name loads from its PNG at the size its controls and
// pages expect (strips as frames x frame height, fonts as 128 glyphs,
// backgrounds at their page's size).
#include "shell/CResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "framework/hfc/CHfcBmp.h"

namespace {
struct Case {
    const char* name;
    int width;        // of one frame
    int frameHeight;  // of one frame or glyph
    int frames;       // frames of a strip, 128 glyphs of a font, 1 for a picture
};

// Who expects what:
// - LCD fonts: 6 x 9 cells (the static texts, the value overlay and the list
//   all draw 6 x 9 characters); the large fonts 11 x 18 fit 15 characters
//   of the program list's name display before its edit button at x 202.
// - Knobs: 101 frames (the vocoder's knobs); small ones 37 apart on the
//   vocoder page, large ones 64 apart on the synth page.
// - Switches and LEDs are two-state switches with a pressed image each
//   (4 frames); LEDs are 32 wide (the vocoder's width) and at most 13 high
//   (the LED columns are 13 apart); step buttons 24 apart.
// - Buttons have an up and a down frame; sizes fit between the controls of
//   the program list's row at y 69 and the program page's strips.
// - The status-log LED has 16 steps; the vocoder's sliders are 22 wide
//   with a thumb; its hold bars 12 x 96 with a 10-wide inside; the
//   program page's mixer bars 62 x 11 with a 60 x 9 inside.
// - Picture strips: the frame counts of the pages' bitmap lists.
// - Backgrounds: the page sizes.
const Case cases[] = {
    {"LcdChar", 6, 9, 128},
    {"LcdCharDim", 6, 9, 128},
    {"LcdCharSelected", 6, 9, 128},
    {"LcdCharBack", 6, 9, 128},
    {"LcdCharWhite", 6, 9, 128},
    {"LcdCharWhiteDim", 6, 9, 128},
    {"LcdCharWhiteSelected", 6, 9, 128},
    {"LcdCharWhiteBack", 6, 9, 128},
    {"LcdCharLarge", 11, 18, 128},
    {"LcdCharLargeDim", 11, 18, 128},
    {"LcdCharLargeSelected", 11, 18, 128},
    {"LcdCharLargeWhite", 11, 18, 128},
    {"LcdCharLargeWhiteDim", 11, 18, 128},
    {"LcdCharLargeWhiteSelected", 11, 18, 128},
    {"LcdCharStrong", 6, 9, 128},
    {"LcdCharStrongDim", 6, 9, 128},
    {"LedButtonLarge", 32, 12, 4},
    {"LedButtonLargeDim", 32, 12, 4},
    {"LedStepRed", 14, 14, 16},
    {"Knob", 40, 40, 101},
    {"KnobDim", 40, 40, 101},
    {"SwitchOnOff", 44, 20, 4},
    {"SwitchOnOffDim", 44, 20, 4},
    {"ButtonCategoryHold", 44, 20, 2},
    {"ButtonEdit", 40, 15, 2},
    {"ButtonEditDim", 40, 15, 2},
    {"ButtonFunction", 44, 20, 2},
    {"ButtonFunctionDim", 44, 20, 2},
    {"ButtonRandomize", 64, 20, 2},
    {"ButtonRandomizeDim", 64, 20, 2},
    {"TriggerButtonSmall", 20, 20, 4},
    {"TriggerButtonSmallDim", 20, 20, 4},
    {"VerticalSliderTop", 22, 12, 1},
    {"VerticalSliderTopDim", 22, 12, 1},
    {"ButtonArrowLeft", 22, 16, 2},
    {"ButtonArrowLeftDim", 22, 16, 2},
    {"ButtonArrowRight", 22, 16, 2},
    {"ButtonArrowRightDim", 22, 16, 2},
    {"BitmapListFilterRouting", 120, 62, 4},
    {"BitmapListPageSelectTab", 249, 30, 2},
    {"BitmapListVelocityCurve", 48, 32, 9},
    {"BitmapListVoiceMode", 160, 56, 4},
    {"BitmapListOsc1Ctrl1", 60, 12, 11},
    {"BitmapListOsc1Ctrl2", 60, 12, 11},
    {"LogoTl2Editor", 108, 26, 1},
    {"LogoTl2EditorBlack", 108, 26, 1},
    {"BG_MasterFXEdit", 630, 518, 1},
    {"BG_ArpEdit", 342, 226, 1},
    {"BG_VocoderEdit", 690, 408, 1},
    {"BG_SynthEdit", 794, 600, 1},
    {"BG_ProgramList", 982, 630, 1},
    {"BG_MidiMonitor", 600, 178, 1},
    {"BG_StatusLog", 600, 178, 1},
    {"BG_PageSelect", 982, 37, 1},
    {"BG_GlobalEdit", 982, 630, 1},
    {"BG_VersionInfo", 342, 279, 1},
    {"BG_TimbreEqEdit", 342, 166, 1},
    {"BG_ProgramEdit", 594, 482, 1},
    {"BG_MasterFXEditBlack", 630, 518, 1},
    {"BG_ArpEditBlack", 342, 226, 1},
    {"BG_VocoderEditBlack", 690, 408, 1},
    {"BG_SynthEditBlack", 794, 600, 1},
    {"BG_ProgramListBlack", 982, 630, 1},
    {"BG_MidiMonitorBlack", 600, 178, 1},
    {"BG_StatusLogBlack", 600, 178, 1},
    {"BG_PageSelectBlack", 982, 37, 1},
    {"BG_GlobalEditBlack", 982, 630, 1},
    {"BG_VersionInfoBlack", 342, 279, 1},
    {"BG_TimbreEqEditBlack", 342, 166, 1},
    {"BG_ProgramEditBlack", 594, 482, 1},
    {"BG_MasterFXEditWhite", 630, 518, 1},
    {"BG_ArpEditWhite", 342, 226, 1},
    {"BG_VocoderEditWhite", 690, 408, 1},
    {"BG_SynthEditWhite", 794, 600, 1},
    {"BG_ProgramListWhite", 982, 630, 1},
    {"BG_MidiMonitorWhite", 600, 178, 1},
    {"BG_StatusLogWhite", 600, 178, 1},
    {"BG_PageSelectWhite", 982, 37, 1},
    {"BG_GlobalEditWhite", 982, 630, 1},
    {"BG_VersionInfoWhite", 342, 279, 1},
    {"BG_TimbreEqEditWhite", 342, 166, 1},
    {"BG_ProgramEditWhite", 594, 482, 1},
    {"BG_ProgramListFav", 982, 630, 1},
    {"BG_ProgramListBlackFav", 982, 630, 1},
    {"BG_ProgramListWhiteFav", 982, 630, 1},
    {"BG_GlobalEditFav", 982, 630, 1},
    {"BG_GlobalEditBlackFav", 982, 630, 1},
    {"BG_GlobalEditWhiteFav", 982, 630, 1},
    {"BitmapListOscWaveform", 64, 32, 8},
    {"BitmapListOsc1Mod", 64, 14, 4},
    {"BitmapListOsc2Mod", 64, 14, 4},
    {"ValueBarMixer", 60, 9, 1},
    {"ScaleKeyboard", 235, 72, 1},
    {"FormantHoldBar", 10, 96, 1},
    {"KnobLarge", 48, 48, 101},
    {"KnobLargeDim", 48, 48, 101},
    {"KnobSmall", 32, 32, 101},
    {"KnobSmallDim", 32, 32, 101},
    {"ButtonEditEq", 36, 15, 2},
    {"ButtonEditEqDim", 36, 15, 2},
    {"ButtonEditLarge", 72, 20, 2},
    {"ButtonEditLargeDim", 72, 20, 2},
    {"ButtonEditSynth", 64, 15, 2},
    {"ButtonEditSynthDim", 64, 15, 2},
    {"ButtonPopup", 44, 20, 2},
    {"ButtonPopupDim", 44, 20, 2},
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { m_pManager = CEfResourceManagerSingleton<CResourceManager>::CreateInstance(false); }
    void TearDown() override { CEfResourceManagerSingleton<CResourceManager>::DestroyInstance(); }

    CResourceManager* m_pManager = nullptr;
};

TEST_F(ResourceManagerTest, TableHoldsTheNamesInRegistryOrder)
{
    ASSERT_NE(nullptr, m_pManager);
    int32_t count = 0;
    int32_t stride = 0;
    const char* names = m_pManager->GetBmpNames(&count, &stride);
    ASSERT_EQ(106, count);
    ASSERT_EQ(64, stride);
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), static_cast<size_t>(count));
    std::set<std::string> distinct;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = names + i * stride;
        SCOPED_TRACE(name);
        EXPECT_LT(std::strlen(name), static_cast<size_t>(stride));
        EXPECT_EQ(i, m_pManager->FindBmp(name));
        distinct.insert(name);
    }
    EXPECT_EQ(static_cast<size_t>(count), distinct.size());
    EXPECT_EQ(0, m_pManager->GetBmpLoadCacheSize());
    // Nothing is read before it is asked for.
    EXPECT_FALSE(m_pManager->IsLoaded(0));
    EXPECT_EQ(m_pManager, GetResourceManager());
}

TEST_F(ResourceManagerTest, EveryNameLoadsAtTheSizeItsUsersExpect)
{
    ASSERT_NE(nullptr, m_pManager);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The table's order is the registry's order.
        EXPECT_STREQ(c.name, CResourceManager::sm_asBmpName[i]);
        CHfcBmp* bmp = GetBitmap(c.name);
        ASSERT_NE(nullptr, bmp);
        EXPECT_EQ(c.width, bmp->GetWidth());
        EXPECT_EQ(c.frames * c.frameHeight, bmp->GetHeight());
        EXPECT_EQ(bmp, GetBitmap(static_cast<int>(i)));
    }
}

TEST_F(ResourceManagerTest, DestroyingTheLastReferenceForgetsTheNames)
{
    ASSERT_NE(nullptr, m_pManager);
    EXPECT_EQ(m_pManager, CEfResourceManagerSingleton<CResourceManager>::CreateInstance(false));
    EXPECT_EQ(2, CEfResourceManagerSingleton<CResourceManager>::GetRefCount());
    CEfResourceManagerSingleton<CResourceManager>::DestroyInstance();
    EXPECT_NE(nullptr, GetBitmap("Knob"));
    CEfResourceManagerSingleton<CResourceManager>::DestroyInstance();
    EXPECT_EQ(nullptr, GetResourceManager());
    EXPECT_EQ(nullptr, GetBitmap("Knob"));
    m_pManager = CEfResourceManagerSingleton<CResourceManager>::CreateInstance(false);
}
}  // namespace
