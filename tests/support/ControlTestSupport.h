// Shared pieces of the control tests (framework widgets and bound controls):
// a shown, active window with one page-sized layer, synthetic mouse, wheel
// and key input through the window's real input path, a listener that
// records every report as text, and strips and fonts made in memory whose
// frames and glyphs can be told apart by colour. Header-only, so that the
// framework's own test program can use it without the data layer.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcKeyFocus.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatInput.h"
#include "platform/qt/PlatWindow.h"

namespace ctltest {
// Qt's modifier bits and keys, as the platform receives them.
constexpr uint32_t kQtShift = 0x02000000;
constexpr uint32_t kQtControl = 0x04000000;  // Command
constexpr uint32_t kQtAlt = 0x08000000;      // Option
constexpr int kQtKeyEscape = 0x01000000;
constexpr int kQtKeyTab = 0x01000001;
constexpr int kQtKeyBackspace = 0x01000003;
constexpr int kQtKeyReturn = 0x01000004;
constexpr int kQtKeyEnter = 0x01000005;
constexpr int kQtKeyDelete = 0x01000007;
constexpr int kQtKeyHome = 0x01000010;
constexpr int kQtKeyLeft = 0x01000012;
constexpr int kQtKeyUp = 0x01000013;
constexpr int kQtKeyRight = 0x01000014;
constexpr int kQtKeyDown = 0x01000015;
constexpr uint32_t kQtKeypad = 0x20000000;

// The colour of frame k of a test strip and of the glyph of code c of a
// test font: opaque, and different for every frame and code.
inline uint32_t FrameColour(int frame)
{
    return 0xFF000000u | (static_cast<uint32_t>(frame + 1) * 0x010305u & 0x00FFFFFFu);
}
inline uint32_t GlyphColour(int code)
{
    return 0xFF800000u | static_cast<uint32_t>(code);
}

// A strip of `frames` frames of width x frameHeight, each filled with its
// frame colour.
inline std::unique_ptr<CHfcBmp> MakeStrip(int width, int frameHeight, int frames)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(width, frameHeight * frames);
    for (int y = 0; y < frameHeight * frames; ++y)
        for (int x = 0; x < width; ++x)
            bmp->SetPixel(x, y, FrameColour(y / frameHeight));
    return bmp;
}

// A bitmap font of 128 glyphs of advance x height, glyph c in its glyph
// colour (`base` changes the colours, for a second font).
inline std::unique_ptr<CHfcBmp> MakeFont(int advance, int height, uint32_t base = 0)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(advance, height * 128);
    for (int y = 0; y < height * 128; ++y)
        for (int x = 0; x < advance; ++x)
            bmp->SetPixel(x, y, GlyphColour(y / height) ^ base);
    return bmp;
}

// One opaque colour.
inline std::unique_ptr<CHfcBmp> MakeSolid(int width, int height, uint32_t colour)
{
    auto bmp = std::make_unique<CHfcBmp>();
    bmp->Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp->SetPixel(x, y, colour);
    return bmp;
}

// Records every report of the controls it listens to; offers are consumed
// when the matching flag is set.
class RecordingListener : public CHfcControlListener {
public:
    void OnHfcCtrlIntValueChanged(CHfcControl*, int v) override { Add("value " + std::to_string(v)); }
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override
    {
        Add(std::string("ptr ") + (p != nullptr ? static_cast<const char*>(p) : "(null)"));
    }
    bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int* out) override
    {
        if (!hasDefault)
            return false;
        *out = defaultValue;
        return true;
    }
    void OnHfcCtrlBeginEdit(CHfcControl*) override { Add("begin"); }
    void OnHfcCtrlEndEdit(CHfcControl*) override { Add("end"); }
    bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int x, int y, int) override
    {
        if (logOffers)
            Add("down " + std::to_string(x) + "," + std::to_string(y));
        return consumeDown;
    }
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) override
    {
        if (logOffers)
            Add("double");
        return consumeDouble;
    }
    bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) override
    {
        if (logOffers)
            Add("up");
        return consumeUp;
    }
    bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) override
    {
        Add("long");
        return false;
    }
    bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) override
    {
        Add("rdown");
        return consumeRight;
    }
    bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) override { return consumeMove; }
    bool OnHfcCtrlMouseLostCapture(CHfcControl*) override
    {
        Add("lost");
        return false;
    }
    bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) override { return consumeWheel; }
    bool OnHfcCtrlKeyGetFocus(CHfcControl*) override
    {
        Add("keyget");
        return false;
    }
    void OnHfcCtrlKeySetFocus(CHfcControl*) override { Add("keyset"); }
    void OnHfcCtrlKeyLostFocus(CHfcControl*) override { Add("keylost"); }
    bool OnHfcCtrlKeyDown(CHfcControl*, int key, int ch, int mod) override
    {
        Add("keydown " + std::to_string(key) + "," + std::to_string(ch) + "," + std::to_string(mod));
        return consumeKeys;
    }
    bool OnHfcCtrlKeyChar(CHfcControl*, int ch) override
    {
        Add("char " + std::to_string(ch));
        return consumeKeys;
    }
    bool OnHfcCtrlEvent(CHfcControl*, int event, int value, void* p) override
    {
        Add("event " + std::to_string(event) + " " + std::to_string(value) + " " +
            (p != nullptr ? static_cast<const char*>(p) : "(null)"));
        return false;
    }

    // The reports since the last call, then forgotten.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    void Add(const std::string& s) { log.push_back(s); }

    std::vector<std::string> log;
    bool hasDefault = false;
    int defaultValue = 0;
    bool logOffers = false;
    bool consumeDown = false, consumeDouble = false, consumeUp = false, consumeRight = false;
    bool consumeMove = false, consumeWheel = false, consumeKeys = false;
};

// A page-sized layer that counts the presses no control took.
class PageLayer : public CHfcWindowLayer {
public:
    bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override
    {
        ++presses;
        return true;
    }
    int presses = 0;
};

// A window of width x height with one layer over all of it, shown and
// active, and the mouse and key services; input goes through the platform
// window as real input does (content coordinates = layer coordinates).
class ControlWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;

    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        CHfcMouse::Initialize(true);
        CHfcKey::Initialize();
        CHfcControl::SetGlobalKnobMode(2);
        m_pWindow = new CHfcMdiChildWindow;
        ASSERT_TRUE(m_pWindow->Create("Controls", 20, 20, kWidth, kHeight, 1, nullptr, nullptr, nullptr));
        ASSERT_TRUE(m_mLayer.Create(0, 0, kWidth, kHeight, m_pWindow));
        m_mLayer.Show(false);
        m_pWindow->Show();
        m_pWindow->Activate();
        PlatProcessPendingEvents();
    }
    void TearDown() override
    {
        PlatProcessPendingEvents();
        if (CHfcMouse::sm_pInstance->GetCapture() != nullptr)
            CHfcMouse::sm_pInstance->ReleaseCapture();
        m_mLayer.Destroy();
        m_pWindow->RemoveLayer(&m_mLayer, false);
        m_pWindow->Destroy();
        PlatProcessPendingEvents();
        CHfcKey::sm_pInstance->ReleaseFocus();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        CHfcControl::SetGlobalKnobMode(2);
    }

    PlatWindow* Plat() { return m_pWindow->GetPlatWindow(); }
    void Press(int x, int y, uint32_t qtMods = 0, int button = 1)
    {
        PlatSimulateMouse(Plat(), 1, button, x, y, qtMods);
    }
    void DoubleClick(int x, int y, uint32_t qtMods = 0) { PlatSimulateMouse(Plat(), 4, 1, x, y, qtMods); }
    void MoveTo(int x, int y, uint32_t qtMods = 0) { PlatSimulateMouse(Plat(), 3, 1, x, y, qtMods); }
    void Release(int x, int y, uint32_t qtMods = 0, int button = 1)
    {
        PlatSimulateMouse(Plat(), 2, button, x, y, qtMods);
    }
    // One notch per step (120 Qt units), negative downwards.
    void Wheel(int x, int y, int notches, uint32_t qtMods = 0)
    {
        PlatSimulateWheel(Plat(), x, y, notches * 120, qtMods);
    }
    void Key(int qtKey, const char* text, uint32_t qtMods = 0)
    {
        PlatSimulateKey(Plat(), true, qtKey, qtMods, text, false);
        PlatSimulateKey(Plat(), false, qtKey, qtMods, text, false);
    }
    // Types printable text, one key per character.
    void Type(const std::string& text)
    {
        for (char c : text) {
            const char s[2] = {c, 0};
            // Qt's key for a letter is its capital.
            Key((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c), s);
        }
    }
    // Puts a created control on the layer, reporting to the recording
    // listener, and shows it.
    void Place(CHfcControl& control)
    {
        control.SetListener(&m_mListener);
        m_mLayer.AddControl(&control, false);
        control.Show(true);
    }
    // A pixel of the layer's back buffer.
    uint32_t At(int x, int y) { return m_mLayer.GetBackBuffer()->GetBmp()->GetPixel(x, y); }

    CHfcMdiChildWindow* m_pWindow = nullptr;
    PageLayer m_mLayer;
    RecordingListener m_mListener;
};

using Log = std::vector<std::string>;
}  // namespace ctltest
