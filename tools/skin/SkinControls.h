// The bitmaps of the controls, the fonts, the logo and the pictures: one
// function per kind, each returning the whole strip (frames stacked
// vertically, frame k at y = k x frame height).
#pragma once
#include <string>

#include "tools/skin/SkinImage.h"

namespace skin {
enum class eFont {
    Ink,
    InkDim,
    InkSelected,
    InkBack,  // "LcdChar" ...
    White,
    WhiteDim,
    WhiteSelected,
    WhiteBack,  // "LcdCharWhite" ...
    LargeInk,
    LargeInkDim,
    LargeInkSelected,  // "LcdCharLarge" ...
    LargeWhite,
    LargeWhiteDim,
    LargeWhiteSelected,  // "LcdCharLargeWhite" ...
    Strong,
    StrongDim  // "LcdCharStrong" ...
};

// Sizes and frame counts the controls expect; the test of the skin holds
// its own copy of these as the expectation.
constexpr int kKnobFrames = 101;  // the value arc moves in 1 % steps
constexpr int kKnobSmallSize = 32;
constexpr int kKnobSize = 40;
constexpr int kKnobLargeSize = 48;

CSkinImage MakeFont(eFont font);
CSkinImage MakeKnob(int size, bool dim);
// Two-state switches with an up and a pressed image per state (4 frames).
CSkinImage MakeSwitchOnOff(bool dim);
CSkinImage MakeTriggerButton(bool dim);
CSkinImage MakeLedButton(bool dim);
CSkinImage MakeLedStep();
// Push buttons: an up and a down frame. `label` is text, or "<", ">", "v"
// for the arrow and pop-up icons.
CSkinImage MakeButton(int width, int height, const std::string& label, bool dim);
CSkinImage MakeSliderThumb(bool dim);
CSkinImage MakeValueBarMixer();
CSkinImage MakeFormantHoldBar();
CSkinImage MakeOscWaveformList();
CSkinImage MakeOsc1ModList();
CSkinImage MakeOsc2ModList();
CSkinImage MakeOsc1CtrlList(int control);
CSkinImage MakeFilterRoutingList();
CSkinImage MakeVoiceModeList();
CSkinImage MakeVelocityCurveList();
CSkinImage MakePageSelectTab();
// The editor's logo, light for the dark schemes, dark for "White".
CSkinImage MakeLogo(bool dark);
CSkinImage MakeScaleKeyboard();

// Shared with the page backgrounds: a push-button cap and an LCD chip.
void DrawKeyCap(CSkinImage& img, int x, int y, int w, int h, bool pressed, bool dim);
void DrawLcdChip(CSkinImage& img, int x, int y, int w, int h);
void DrawCentredText(CSkinImage& img, int x, int y, int w, const std::string& text, uint32_t colour, int spacing = 0);
}  // namespace skin
