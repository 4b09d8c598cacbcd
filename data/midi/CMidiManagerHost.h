#pragma once
// What the MIDI manager and the device search need from the application
// above them: localised texts, the settings, the progress dialog, the 60 ms
// tick, the window registry, the MIDI monitor and the link to the program on
// the instrument. The shell implements it over g_sGlobal and its dialogs
// (CAppMidiHost); tests implement it in memory. data/ never includes the
// shell, so this is the one door between them.
//
// Threads: GetReceiveParameterChange and EchoToMonitor are called on the MIDI
// system's input thread as well as on the main thread; everything else on
// the main thread only. Every operation has a harmless default, so a host
// overrides only what it has.

#include <cstdint>
#include <string>

#include <juce_core/juce_core.h>

class CMidiManager;
class CMMTimer;
class CProgram;
class CPslMessageDispatchEngine;
class CWindowManager;
struct tagCurrentProgramInfo;

class CMidiManagerHost {
public:
    virtual ~CMidiManagerHost() = default;

    // The localised text of key; empty when there is none.
    virtual juce::String GetLocalizedString(const char* key)
    {
        (void)key;
        return {};
    }

    // Settings (the preferences keys of the same names).
    virtual bool GetReceiveParameterChange() { return false; }
    virtual bool GetMidiDeviceAutoScan() { return false; }
    virtual std::string GetMidiInDevice() { return {}; }
    virtual std::string GetMidiOutDevice() { return {}; }

    // The progress dialog, at most one at a time, counted as an open modal
    // dialog while it is up. Its Cancel calls TerminateProcess of manager (of
    // the application's manager when null) and leaves the dialog up. False
    // when one is already open or none could be shown; the Set calls then do
    // nothing.
    virtual bool OpenProgress(CMidiManager* manager, const juce::String& title)
    {
        (void)manager, (void)title;
        return false;
    }
    // Closes it; nothing when none is open.
    virtual void CloseProgress() {}
    virtual bool IsProgressOpen() { return false; }
    virtual void SetProgressMax(int32_t maximum) { (void)maximum; }
    virtual void SetProgress(int32_t progress) { (void)progress; }
    virtual int32_t GetProgress() { return 0; }
    virtual void SetProgressComment(const juce::String& text) { (void)text; }

    // Handles the pending interface events (the progress dialog's Cancel
    // among them) and returns.
    virtual void ProcessMessage();

    // The 60 ms tick, the window registry and the dispatch engine; null when
    // the application has none (the manager then skips what needs them).
    virtual CMMTimer* GetTimer() { return nullptr; }
    virtual CWindowManager* GetWindowManager() { return nullptr; }
    virtual CPslMessageDispatchEngine* GetDispatchEngine();

    // Hands a message to the open MIDI monitor (the last sent one when sent,
    // else the last received); nothing when no monitor is open.
    virtual void EchoToMonitor(bool sent, int32_t length, const uint8_t* bytes)
    {
        (void)sent, (void)length, (void)bytes;
    }

    // The program on the instrument's edit buffer. info null keeps the link
    // and only replaces the program.
    virtual void SetCurrentProgram(const tagCurrentProgramInfo* info, CProgram* program) { (void)info, (void)program; }
    // Null when no link is recorded; else the program with its index and
    // its library window's number.
    virtual CProgram* GetCurrentProgram(int32_t* programIndex, int32_t* windowNumber)
    {
        (void)programIndex, (void)windowNumber;
        return nullptr;
    }
};
