// The editor's bitmap registry: the table of the 106 bitmap names that the
// framework's registry enters at start-up and loads from "<name>.png" on
// first use. The skin generator (tools/skin) draws one PNG for every name
// of this table, so the table is the one list of what the program ships.
//
// Main thread only, like the registry it feeds.
#pragma once
#include <cstdint>

#include "framework/hfc/CEfResourceManager.h"

class CResourceManager : public CEfResourceManagerSingleton<CResourceManager> {
public:
    enum { kBmpCount = 106, kBmpNameSize = 64 };

    explicit CResourceManager(bool unused = false);
    ~CResourceManager() override;

    const char* GetBmpNames(int32_t* count, int32_t* stride) override;

    // Constant so that tools can read it without linking the shell.
    // clang-format off
    static constexpr char sm_asBmpName[kBmpCount][kBmpNameSize] = {
        "LcdChar", "LcdCharDim", "LcdCharSelected", "LcdCharBack",
        "LcdCharWhite", "LcdCharWhiteDim", "LcdCharWhiteSelected", "LcdCharWhiteBack",
        "LcdCharLarge", "LcdCharLargeDim", "LcdCharLargeSelected",
        "LcdCharLargeWhite", "LcdCharLargeWhiteDim", "LcdCharLargeWhiteSelected",
        "LcdCharStrong", "LcdCharStrongDim",
        "LedButtonLarge", "LedButtonLargeDim", "LedStepRed",
        "Knob", "KnobDim", "SwitchOnOff", "SwitchOnOffDim",
        "ButtonCategoryHold", "ButtonEdit", "ButtonEditDim", "ButtonFunction", "ButtonFunctionDim",
        "ButtonRandomize", "ButtonRandomizeDim", "TriggerButtonSmall", "TriggerButtonSmallDim",
        "VerticalSliderTop", "VerticalSliderTopDim",
        "ButtonArrowLeft", "ButtonArrowLeftDim", "ButtonArrowRight", "ButtonArrowRightDim",
        "BitmapListFilterRouting", "BitmapListPageSelectTab", "BitmapListVelocityCurve", "BitmapListVoiceMode",
        "BitmapListOsc1Ctrl1", "BitmapListOsc1Ctrl2",
        "LogoTl2Editor", "LogoTl2EditorBlack",
        "BG_MasterFXEdit", "BG_ArpEdit", "BG_VocoderEdit", "BG_SynthEdit", "BG_ProgramList", "BG_MidiMonitor",
        "BG_StatusLog", "BG_PageSelect", "BG_GlobalEdit", "BG_VersionInfo", "BG_TimbreEqEdit", "BG_ProgramEdit",
        "BG_MasterFXEditBlack", "BG_ArpEditBlack", "BG_VocoderEditBlack", "BG_SynthEditBlack",
        "BG_ProgramListBlack", "BG_MidiMonitorBlack", "BG_StatusLogBlack", "BG_PageSelectBlack",
        "BG_GlobalEditBlack", "BG_VersionInfoBlack", "BG_TimbreEqEditBlack", "BG_ProgramEditBlack",
        "BG_MasterFXEditWhite", "BG_ArpEditWhite", "BG_VocoderEditWhite", "BG_SynthEditWhite",
        "BG_ProgramListWhite", "BG_MidiMonitorWhite", "BG_StatusLogWhite", "BG_PageSelectWhite",
        "BG_GlobalEditWhite", "BG_VersionInfoWhite", "BG_TimbreEqEditWhite", "BG_ProgramEditWhite",
        "BG_ProgramListFav", "BG_ProgramListBlackFav", "BG_ProgramListWhiteFav",
        "BG_GlobalEditFav", "BG_GlobalEditBlackFav", "BG_GlobalEditWhiteFav",
        "BitmapListOscWaveform", "BitmapListOsc1Mod", "BitmapListOsc2Mod",
        "ValueBarMixer", "ScaleKeyboard", "FormantHoldBar",
        "KnobLarge", "KnobLargeDim", "KnobSmall", "KnobSmallDim",
        "ButtonEditEq", "ButtonEditEqDim", "ButtonEditLarge", "ButtonEditLargeDim",
        "ButtonEditSynth", "ButtonEditSynthDim", "ButtonPopup", "ButtonPopupDim",
    };
    // clang-format on
};
