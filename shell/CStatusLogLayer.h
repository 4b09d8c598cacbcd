#pragma once
// The page of the status log: the newest lines of the status log in its
// nine text rows, the oldest at the top, and a red LED that lights when a
// line is added and fades one step per 60 ms tick. A line longer than a row
// (the log keeps up to 127 characters, a row shows 92) goes on in the next
// row, indented past the time stamp, so that every line is read whole. It
// reads the log when it is made and on every window message 15; only the
// rows whose text changed are drawn again, and an idle page draws nothing.
//
// Threads: main thread only. The tick takes "Semaphore".

#include <cstdint>
#include <string>
#include <vector>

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
    // The newest lines that fit whole into the nine rows, oldest first (the
    // newest the lowest one filled; an older line that does not fit whole
    // leaves its row empty at the top), then the LED at its brightest.
    void UpdateLog();
    // One log line in rows of `columns` characters: each row broken after
    // the last blank that fits (else where the row ends, never inside a
    // UTF-8 character), the rows after the first indented by `indent`
    // blanks. An empty line is one empty row.
    static std::vector<std::string> WrapLine(const std::string& line, int columns, int indent);

    CCustomStaticText* GetLine(int i) const { return i >= 0 && i < kLineCount ? m_apLine[i] : nullptr; }
    CCustomAnalogLed* GetLed() const { return m_pLed; }
    int GetTickCount() const { return m_iTicks; }

private:
    CCustomStaticText* m_apLine[kLineCount] = {};
    CCustomAnalogLed* m_pLed = nullptr;
    int m_iTicks = 0;
};
