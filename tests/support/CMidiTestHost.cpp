// The MIDI manager's host for tests.
#include "tests/support/CMidiTestHost.h"

#include "data/midi/CMidiManager.h"
#include "framework/services/CTNWResource.h"
#include "shell/AppGlobal.h"

// Stands in for the program around the MIDI manager: it answers from fields a test sets and
// records what the manager reports. Progress calls count only between OpenProgress and
// CloseProgress, and their record stays readable after closing. A cancel is armed by SetProgress
// and delivered by the next ProcessMessage. The echoes have a mutex of their own, which the
// dialog's record does not use.
juce::String CMidiTestHost::GetLocalizedString(const char* key)
{
    return m_pStrings != nullptr ? m_pStrings->GetLocalizedString(key) : juce::String();
}

bool CMidiTestHost::OpenProgress(CMidiManager* manager, const juce::String& title)
{
    // A second opening is refused and leaves the running record as it is.
    if (m_bOpen)
        return false;
    m_bOpen = true;
    m_pManager = manager;
    m_bCancelPending = false;
    ++iOpenCount;
    sTitle = title.toStdString();
    iMaximum = 100;
    m_iProgress = 0;
    aiProgress.clear();
    asComments.clear();
    return true;
}

void CMidiTestHost::CloseProgress()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    ++iCloseCount;
}

void CMidiTestHost::SetProgressMax(int32_t maximum)
{
    if (m_bOpen)
        iMaximum = maximum < 1 ? 1 : maximum;
}

void CMidiTestHost::SetProgress(int32_t progress)
{
    if (!m_bOpen)
        return;
    // Leaving the cancel step: the press made while it ran is handled at
    // the next pump.
    if (iCancelAtStep >= 0 && m_iProgress == iCancelAtStep && progress > iCancelAtStep)
        m_bCancelPending = true;
    // Stored after the test above, which needs the step being left: with iCancelAtStep 3, going
    // from 3 to 4 arms the cancel, but going from 2 to 4 does not.
    m_iProgress = progress;
    aiProgress.push_back(progress);
}

void CMidiTestHost::SetProgressComment(const juce::String& text)
{
    if (m_bOpen)
        asComments.push_back(text.toStdString());
}

void CMidiTestHost::ProcessMessage()
{
    ++iPumpCount;
    if (m_bCancelPending && m_pManager != nullptr) {
        // Cleared before the call, so a pump run from within it would not cancel a second time.
        m_bCancelPending = false;
        m_pManager->TerminateProcess();
    }
    if (fnOnPump)
        fnOnPump();
    CMidiManagerHost::ProcessMessage();
}

void CMidiTestHost::EchoToMonitor(bool sent, int32_t length, const uint8_t* bytes)
{
    std::lock_guard<std::mutex> lock(m_mEcho);
    m_aEchoes.push_back({sent, std::vector<uint8_t>(bytes, bytes + length)});
}

std::vector<CMidiTestHost::tagEcho> CMidiTestHost::GetEchoes()
{
    std::lock_guard<std::mutex> lock(m_mEcho);
    return m_aEchoes;
}

void CMidiTestHost::ClearEchoes()
{
    std::lock_guard<std::mutex> lock(m_mEcho);
    m_aEchoes.clear();
}

void CMidiTestHost::SetCurrentProgram(const tagCurrentProgramInfo* info, CProgram* program)
{
    ++iSetCurrentCount;
    // A null info still counts as a call and replaces the program, but keeps the window, the index
    // and bCurrentSet from before.
    if (info != nullptr) {
        ++iCurrentLinkCount;
        bCurrentSet = true;
        iCurrentWindow = info->iWindowNumber;
        iCurrentIndex = info->iProgramIndex;
    }
    pCurrentProgram = program;
}

CProgram* CMidiTestHost::GetCurrentProgram(int32_t* programIndex, int32_t* windowNumber)
{
    // On this path the caller's two output values stay untouched.
    if (!bCurrentSet || pCurrentProgram == nullptr)
        return nullptr;
    if (programIndex != nullptr)
        *programIndex = iCurrentIndex;
    if (windowNumber != nullptr)
        *windowNumber = iCurrentWindow;
    return pCurrentProgram;
}
