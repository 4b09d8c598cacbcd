// The MIDI manager's host over g_sGlobal.
#include "shell/CAppMidiHost.h"

#include "data/midi/CMidiManager.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/services/CTNWResource.h"
#include "shell/AppGlobal.h"
#include "shell/CProgressDialog.h"

#include <atomic>
#include <cstring>

namespace {

// Null until SetMonitorEchoProc is called, and EchoToMonitor then passes nothing on. Atomic
// because the setter takes no lock, so the semaphore held in EchoToMonitor does not cover a
// change.
std::atomic<CAppMidiHost::MonitorEchoProc> s_pfnMonitorEcho{nullptr};

}  // namespace

void CAppMidiHost::SetMonitorEchoProc(MonitorEchoProc proc)
{
    s_pfnMonitorEcho = proc;
}

CAppMidiHost::CAppMidiHost() = default;

// A dialog still up is closed here, so that the CDialogFlag::Show of OpenProgress gets its Hide.
CAppMidiHost::~CAppMidiHost()
{
    CloseProgress();
}

juce::String CAppMidiHost::GetLocalizedString(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

bool CAppMidiHost::GetReceiveParameterChange()
{
    return g_sGlobal.bReceiveParameterChange;
}

bool CAppMidiHost::GetMidiDeviceAutoScan()
{
    return g_sGlobal.bMidiDeviceAutoScan;
}

std::string CAppMidiHost::GetMidiInDevice()
{
    // The length is bounded by the buffer, so a name that fills it without a terminator is not
    // read past its end.
    return std::string(g_sGlobal.szMidiInDevice, strnlen(g_sGlobal.szMidiInDevice, sizeof g_sGlobal.szMidiInDevice));
}

std::string CAppMidiHost::GetMidiOutDevice()
{
    return std::string(g_sGlobal.szMidiOutDevice, strnlen(g_sGlobal.szMidiOutDevice, sizeof g_sGlobal.szMidiOutDevice));
}

// False when a dialog is already up, which stays as it is, or when the new one cannot be shown.
// Each CDialogFlag::Show here is matched by one Hide: below on failure, otherwise in
// CloseProgress.
bool CAppMidiHost::OpenProgress(CMidiManager* manager, const juce::String& title)
{
    if (m_pProgress != nullptr)
        return false;
    CDialogFlag::Show();
    // Held locally until it is shown: a failure destroys it on return and leaves m_pProgress null,
    // so the progress setters keep doing nothing.
    auto dialog = std::make_unique<CProgressDialog>();
    // Over the frame window; every dialog here is application-modal anyway.
    if (!dialog->ShowModalWindow(nullptr, true, manager != nullptr ? manager : g_sGlobal.pMidiManager)) {
        CDialogFlag::Hide();
        return false;
    }
    dialog->SetDialogTitle(title);
    m_pProgress = std::move(dialog);
    return true;
}

void CAppMidiHost::CloseProgress()
{
    // A second call ends here, which keeps Hide from running without its Show.
    if (m_pProgress == nullptr)
        return;
    m_pProgress->Destroy();
    m_pProgress.reset();
    CDialogFlag::Hide();
}

void CAppMidiHost::SetProgressMax(int32_t maximum)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetMaxProgress(maximum);
}

void CAppMidiHost::SetProgress(int32_t progress)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetProgress(progress);
}

int32_t CAppMidiHost::GetProgress()
{
    return m_pProgress != nullptr ? m_pProgress->GetProgress() : 0;
}

void CAppMidiHost::SetProgressComment(const juce::String& text)
{
    if (m_pProgress != nullptr)
        m_pProgress->SetComment(text);
}

CMMTimer* CAppMidiHost::GetTimer()
{
    return g_sGlobal.pTimer;
}

CWindowManager* CAppMidiHost::GetWindowManager()
{
    return g_sGlobal.pWindowManager;
}

CPslMessageDispatchEngine* CAppMidiHost::GetDispatchEngine()
{
    // The default engine stands in while g_sGlobal holds none.
    return g_sGlobal.pDispatchEngine != nullptr ? g_sGlobal.pDispatchEngine : CPslMessageDispatchEngine::GetDefault();
}

void CAppMidiHost::EchoToMonitor(bool sent, int32_t length, const uint8_t* bytes)
{
    CEfSemaphore* lock = g_sGlobal.pMidiMonitorSemaphore;
    if (lock == nullptr)
        return;
    lock->Wait();
    // Loaded once, so the pointer tested is the pointer called even if SetMonitorEchoProc changes
    // it in between.
    MonitorEchoProc proc = s_pfnMonitorEcho.load();
    if (g_sGlobal.pMidiMonitorWindow != nullptr && proc != nullptr)
        proc(g_sGlobal.pMidiMonitorWindow, sent, length, bytes);
    lock->Signal();
}

// A null info keeps the stored indices and changes only the program; a null program makes
// GetCurrentProgram return null.
void CAppMidiHost::SetCurrentProgram(const tagCurrentProgramInfo* info, CProgram* program)
{
    if (info != nullptr) {
        g_sGlobal.sCurrent = *info;
        // Set after the copy, which would otherwise overwrite it with the caller's bSet.
        g_sGlobal.sCurrent.bSet = 1;
    }
    g_sGlobal.pCurrentProgram = program;
}

// Needs both bSet and a program; when it returns null, neither output is written. Either output
// pointer may be null.
CProgram* CAppMidiHost::GetCurrentProgram(int32_t* programIndex, int32_t* windowNumber)
{
    if (g_sGlobal.sCurrent.bSet == 0 || g_sGlobal.pCurrentProgram == nullptr)
        return nullptr;
    if (programIndex != nullptr)
        *programIndex = g_sGlobal.sCurrent.iProgramIndex;
    if (windowNumber != nullptr)
        *windowNumber = g_sGlobal.sCurrent.iWindowNumber;
    return g_sGlobal.pCurrentProgram;
}
