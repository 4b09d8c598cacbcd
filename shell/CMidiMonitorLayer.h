#pragma once
// The page of the MIDI monitor: two lines of hexadecimal bytes, the last
// System Exclusive message received (IN) and the last message sent (OUT).
// The MIDI manager writes the pending texts; the page's tick shows a line
// only when its text changed, so an idle monitor draws nothing.
//
// Threads: the pending texts are written on the MIDI input thread (received
// messages) or the main thread (sent ones) and read by the tick on the main
// thread; every access holds "MidiMonitorSemaphore". The Set and Clear
// operations expect their caller to hold it (the MIDI manager's host does);
// the tick takes it itself, inside "Semaphore".

#include <cstdint>

#include "controls/CCustomEditText.h"
#include "shell/CToolWindow.h"

class CMidiMonitorLayer : public CToolPageLayer {
public:
    enum : int32_t {
        kShownBytes = 26,  // three characters each: "F0 "
        kTextSize = 80,    // 78 characters and the terminator, compared in full
    };
    // The IN and OUT displays: position, 94 characters, range 0 to 127; the
    // page fills in its font and background.
    static const tagCustomEditTextParam sm_mTextParam[2];

    CMidiMonitorLayer();
    ~CMidiMonitorLayer() override;

    bool OnCreate() override;
    bool OnDestroy() override;
    // Holding "Semaphore": a changed line into its display, then the first
    // tick draws the whole page and every later one only what changed.
    void OnTimer() override;

    // With "MidiMonitorSemaphore" held by the caller.
    void SetMidiInMessage(int length, const unsigned char* bytes);
    void SetMidiOutMessage(int length, const unsigned char* bytes);
    void ClearMidiInMessage();
    void ClearMidiOutMessage();

    // "%02X " for each of the first 26 bytes (fewer for a shorter message),
    // then the terminator: text must hold 79 bytes.
    static void MidiMessageToStr(char* text, const unsigned char* bytes, int length);

    // The texts shown (main thread) and the displays.
    const char* GetShownIn() const { return m_szShownIn; }
    const char* GetShownOut() const { return m_szShownOut; }
    CCustomEditText* GetDisplay(int line) const { return line == 0 || line == 1 ? m_apDisplay[line] : nullptr; }

private:
    char m_szPendingIn[kTextSize] = {};
    char m_szPendingOut[kTextSize] = {};
    char m_szShownIn[kTextSize] = {};
    char m_szShownOut[kTextSize] = {};
    CCustomEditText* m_apDisplay[2] = {nullptr, nullptr};
};
