#pragma once
// The message pop-up of an editing window: a small two-line box with the
// name and the value text of the parameter being edited, next to its
// control, in the LCD bitmap font. It stays at full strength while held
// (the mouse is on a control) and fades out over its time-out, one step
// per 60 ms tick, once released.
//
// The layer lies over the window's whole client area as its topmost layer;
// its back buffer is clear except for the box, and it takes no input, so
// the pages beneath get every click. Lines are drawn when window message 29
// from this pop-up arrives (a posted message, so a page may set the lines
// and hold the pop-up in any order within one event).
//
// Threads: main thread only. The fade step takes "Semaphore", the lock of
// the periodic redraws.

#include <cstdint>

#include "framework/hfc/CHfcWindowLayer.h"
#include "framework/services/CWindowManager.h"

class CHfcBmp;
class CHfcControl;
class CHfcWindow;

// Eight words; 0 in width, height or time-out means the default.
struct tagMessageWindowParam {
    int32_t iX;             // fixed left edge
    int32_t iY;             // fixed top edge
    int32_t iWidth;         // fixed width (170)
    int32_t iHeight;        // height of the box (30)
    int32_t iModePosition;  // non-zero: next to the bound control
    int32_t iModeWidth;     // non-zero: width from the text
    int32_t iTimeOut;       // fade time in ms (200)
    CHfcControl* pControl;  // the control the box is placed next to
};

class CMessageWindowLayer : public CHfcWindowLayer, public CWindowManagerListener {
public:
    enum : int32_t {
        kDefaultWidth = 170,
        kDefaultHeight = 30,
        kDefaultTimeOut = 200,
        kTickMs = 60,
        kLineSize = 34,  // 33 characters and the terminator
        // The LCD font's cells, and the box's margins around the text.
        kCharWidth = 6,
        kCharHeight = 9,
        kTextMargin = 6,
        kLine1Top = 5,
        kLine2Top = 18,
        // Gap between the control and the box.
        kControlGap = 6,
    };
    // The box: a dark red backing, at most 220 of 255 strong, under a white
    // frame and white text.
    static constexpr uint32_t kBrushColour = 0x300000u;
    static constexpr uint32_t kPenColour = 0xFFFFFFu;
    static constexpr int32_t kBrushAlpha = 220;

    // Registers with the window registry (g_sGlobal.pWindowManager) so that
    // window message 29 reaches it.
    CMessageWindowLayer();
    ~CMessageWindowLayer() override;

    // The area is the window's client size; param may be null (defaults).
    // The layer is added to the window on top of its layers, and shown.
    bool Create(CHfcWindow* window, int areaWidth, int areaHeight, const tagMessageWindowParam* param);
    using CHfcWindowLayer::Create;

    void SetWindowPosition(int x, int y, int width, int height);
    void SetModePosition(int mode);
    void SetModeWidth(int mode);
    void SetWindowControl(CHfcControl* control);
    void SetTimeOut(int timeOut);

    // Copies both lines (33 characters kept each; null is empty) and asks
    // for a redraw with window message 29.
    void SetMessage(const char* line1, const char* line2);
    // Holds the box at full strength (and asks for a redraw).
    void ShowMessage();
    // Lets the box fade on the following ticks.
    void HideMessage();
    // Asks for a redraw.
    void update();
    // One 60 ms tick of the fade.
    void OnTimer();

    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    bool OnCreate() override;
    bool OnDestroy() override;

    // Width of the box for two lines.
    int CalcWindowWidth(const char* line1, const char* line2) const;
    // Where a box of width goes, in this layer's coordinates.
    void CalcWindowPosition(int* x, int* y, int width) const;
    void DrawMessageWindow(const char* line1, const char* line2, int alpha);
    void ClearMessageWindow();

    bool IsHeld() const { return m_bHeld; }
    bool IsDrawn() const { return m_bDrawn; }
    int GetRemainingTime() const { return m_iRemaining; }
    int GetTimeOut() const { return m_iTimeOut; }
    // The box last drawn: x, y, width and height.
    const int* GetLastRect() const { return m_aiLastRect; }
    const char* GetLine1() const { return m_szLine1; }
    const char* GetLine2() const { return m_szLine2; }

private:
    void Broadcast();
    void Leave();

    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = kDefaultWidth;
    int m_iHeight = kDefaultHeight;
    bool m_bModePosition = false;
    bool m_bModeWidth = false;
    int m_iTimeOut = kDefaultTimeOut;
    CHfcControl* m_pControl = nullptr;
    CHfcBmp* m_pFont = nullptr;
    int m_iAreaWidth = 0;
    int m_iAreaHeight = 0;
    bool m_bHeld = false;
    bool m_bDrawn = false;
    int m_iRemaining = 0;
    char m_szLine1[kLineSize] = {};
    char m_szLine2[kLineSize] = {};
    int m_aiLastRect[4] = {};
    // The registry this was entered in, while it is.
    CWindowManager* m_pRegistry = nullptr;
};
