#pragma once
// The MIDI manager's host in the editor: texts from the localised strings,
// settings from g_sGlobal, the progress dialog (counted as an open modal
// dialog while it is up), the 60 ms tick, the window registry, the link to
// the program on the instrument and the echo to the MIDI monitor, all
// through g_sGlobal. The application makes one and hands it to its
// CMidiManager (and to nothing else: it holds the one progress dialog).

#include "data/midi/CMidiManagerHost.h"

#include <memory>

class CMidiMonitorWindow;
class CProgressDialog;

class CAppMidiHost : public CMidiManagerHost {
public:
    // What the MIDI monitor window does with a message; the monitor sets it
    // when it is written (the host holds "MidiMonitorSemaphore" and has
    // checked that a monitor window is open when it calls).
    using MonitorEchoProc = void (*)(CMidiMonitorWindow* window, bool sent, int32_t length, const uint8_t* bytes);
    static void SetMonitorEchoProc(MonitorEchoProc proc);

    CAppMidiHost();
    ~CAppMidiHost() override;

    juce::String GetLocalizedString(const char* key) override;
    bool GetReceiveParameterChange() override;
    bool GetMidiDeviceAutoScan() override;
    std::string GetMidiInDevice() override;
    std::string GetMidiOutDevice() override;

    bool OpenProgress(CMidiManager* manager, const juce::String& title) override;
    void CloseProgress() override;
    bool IsProgressOpen() override { return m_pProgress != nullptr; }
    void SetProgressMax(int32_t maximum) override;
    void SetProgress(int32_t progress) override;
    int32_t GetProgress() override;
    void SetProgressComment(const juce::String& text) override;

    CMMTimer* GetTimer() override;
    CWindowManager* GetWindowManager() override;
    CPslMessageDispatchEngine* GetDispatchEngine() override;

    void EchoToMonitor(bool sent, int32_t length, const uint8_t* bytes) override;

    void SetCurrentProgram(const tagCurrentProgramInfo* info, CProgram* program) override;
    CProgram* GetCurrentProgram(int32_t* programIndex, int32_t* windowNumber) override;

    // The dialog while it is up (tests look at it).
    CProgressDialog* GetProgressDialog() const { return m_pProgress.get(); }

private:
    std::unique_ptr<CProgressDialog> m_pProgress;
};
