#pragma once
// The page of the status log: the nine newest lines of the status log, the
// oldest at the top, and a red LED that lights when a line is added and
// fades one step per 60 ms tick. It reads the log when it is made and on
// every window message 15; an idle page draws nothing.
//
// Threads: main thread only. The tick takes "Semaphore".

#include <cstdint>

#include "controls/CCustomAnalogLed.h"
#include "controls/CCustomStaticText.h"
#include "shell/CToolWindow.h"
#include "shell/ToolWindowLayout.h"

class CStatusLogLayer : public CToolPageLayer {
public:
    enum : int32_t { kLineCount = kStatusLogLineCount, kReadSize = 256 };
    // The nine text lines and the LED; the page fills in its font, its
    // background and the LED's strip.
    static const tagCustomStaticTextParam sm_amTextParam[kLineCount];
    static const tagHfcCtrlLedParam sm_mLedParam;

    CStatusLogLayer();
    ~CStatusLogLayer() override;

    bool OnCreate() override;
    bool OnDestroy() override;
    // Holding "Semaphore": the LED one step darker; the first tick draws
    // the whole page, later ones only what changed.
    void OnTimer() override;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // The newest nine lines into the text lines (the newest the lowest one
    // filled), then the LED at its brightest.
    void UpdateLog();

    CCustomStaticText* GetLine(int i) const { return i >= 0 && i < kLineCount ? m_apLine[i] : nullptr; }
    CCustomAnalogLed* GetLed() const { return m_pLed; }
    int GetTickCount() const { return m_iTicks; }

private:
    CCustomStaticText* m_apLine[kLineCount] = {};
    CCustomAnalogLed* m_pLed = nullptr;
    int m_iTicks = 0;
};
