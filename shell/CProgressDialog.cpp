// The progress dialog of the MIDI transfers and the device search.
#include "shell/CProgressDialog.h"

#include "data/midi/CMidiManager.h"
#include "shell/AppGlobal.h"

void CProgressDialog::OnInitialize(void* userData)
{
    // Taken before anything else so that Cancel can reach the manager; progress, maximum and
    // comment set before this call are overwritten below.
    m_pManager = static_cast<CMidiManager*>(userData);
    m_iProgress = 0;
    m_iMaxProgress = 100;
    SetItemText(kItemComment, "");
    ShowProgress();
}

void CProgressDialog::OnEvent(uint32_t command, int32_t param, void* userData)
{
    (void)param, (void)userData;
    if (command == kItemCancel || IsCancel(command))
        Cancel();
}

void CProgressDialog::OnCloseRequest()
{
    Cancel();
}

void CProgressDialog::Cancel()
{
    // The fallback is looked up at each cancel and not stored; with neither manager present,
    // cancelling does nothing.
    CMidiManager* manager = m_pManager != nullptr ? m_pManager : g_sGlobal.pMidiManager;
    if (manager != nullptr)
        manager->TerminateProcess();
}

void CProgressDialog::ShowProgress()
{
    SetItemProgress(kItemProgress, m_iProgress, m_iMaxProgress);
}

void CProgressDialog::SetProgress(int32_t progress)
{
    // Stored unclamped and drawn against the current maximum: 50 shows 50 per cent of the initial
    // 100, but 25 once the maximum is 200.
    m_iProgress = progress;
    ShowProgress();
}

void CProgressDialog::SetMaxProgress(int32_t maximum)
{
    // Zero or a negative count becomes 1, which keeps the percentage's divisor above zero.
    m_iMaxProgress = maximum < 1 ? 1 : maximum;
    ShowProgress();
}

void CProgressDialog::SetComment(const char* text)
{
    SetItemText(kItemComment, text);
}

void CProgressDialog::SetComment(const juce::String& text)
{
    SetItemText(kItemComment, text);
}
