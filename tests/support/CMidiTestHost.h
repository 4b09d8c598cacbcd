// A host for the MIDI manager in tests: localised texts from the program's
// resources, settings a test sets, a progress dialog kept in memory (every
// step, comment, opening and closing recorded; Cancel pressed at a chosen
// step), the monitor echo recorded, and the link to the current program.
#pragma once

#include "data/midi/CMidiManagerHost.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CTNWResource;

class CMidiTestHost : public CMidiManagerHost {
public:
    struct tagEcho {
        bool sent;
        std::vector<uint8_t> bytes;
    };

    // strings: the localised texts (may be null: every text is empty).
    explicit CMidiTestHost(CTNWResource* strings = nullptr) : m_pStrings(strings) {}

    juce::String GetLocalizedString(const char* key) override;
    bool GetReceiveParameterChange() override { return bReceiveParameterChange.load(); }
    bool GetMidiDeviceAutoScan() override { return bAutoScan; }
    std::string GetMidiInDevice() override { return sInDevice; }
    std::string GetMidiOutDevice() override { return sOutDevice; }

    bool OpenProgress(CMidiManager* manager, const juce::String& title) override;
    void CloseProgress() override;
    bool IsProgressOpen() override { return m_bOpen; }
    void SetProgressMax(int32_t maximum) override;
    void SetProgress(int32_t progress) override;
    int32_t GetProgress() override { return m_iProgress; }
    void SetProgressComment(const juce::String& text) override;
    void ProcessMessage() override;

    CMMTimer* GetTimer() override { return pTimer; }
    CWindowManager* GetWindowManager() override { return pWindowManager; }

    void EchoToMonitor(bool sent, int32_t length, const uint8_t* bytes) override;

    void SetCurrentProgram(const tagCurrentProgramInfo* info, CProgram* program) override;
    CProgram* GetCurrentProgram(int32_t* programIndex, int32_t* windowNumber) override;

    // Cancel is pressed while the work of this step runs (after the
    // progress showed it): the press is seen by the next event pump, as a
    // real click waits for it. -1: never.
    int32_t iCancelAtStep = -1;
    // Runs at every event pump (tests poke the manager from here).
    std::function<void()> fnOnPump;

    // Settings.
    std::atomic<bool> bReceiveParameterChange{false};
    bool bAutoScan = false;
    std::string sInDevice;
    std::string sOutDevice;
    CMMTimer* pTimer = nullptr;
    CWindowManager* pWindowManager = nullptr;

    // What the dialog showed.
    int32_t iOpenCount = 0;
    int32_t iCloseCount = 0;
    int32_t iPumpCount = 0;
    std::string sTitle;
    int32_t iMaximum = 0;
    std::vector<int32_t> aiProgress;  // every value set, in order
    std::vector<std::string> asComments;
    std::vector<tagEcho> GetEchoes();
    void ClearEchoes();

    // The current-program link as the manager left it.
    bool bCurrentSet = false;
    int32_t iCurrentWindow = -1;
    int32_t iCurrentIndex = -1;
    CProgram* pCurrentProgram = nullptr;
    int32_t iSetCurrentCount = 0;
    // The calls that name the program's library and index: one for each
    // program sent to or received from the edit buffer.
    int32_t iCurrentLinkCount = 0;

private:
    CTNWResource* m_pStrings;
    CMidiManager* m_pManager = nullptr;
    bool m_bOpen = false;
    bool m_bCancelPending = false;
    int32_t m_iProgress = 0;
    std::mutex m_mEcho;
    std::vector<tagEcho> m_aEchoes;
};
