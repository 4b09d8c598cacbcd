#pragma once
// The progress of a MIDI transfer or of the device search: a comment, a bar
// showing progress * 100 / maximum per cent and a Cancel button. Shown with
// ShowModalWindow (application-modal) by the MIDI manager's host; Cancel and
// the close box call TerminateProcess of the MIDI manager given as the user
// data (the application's when none), and the dialog stays up until its
// owner closes it.

#include "shell/CModalDialog.h"

class CMidiManager;

class CProgressDialog : public CModalDialog {
public:
    static constexpr int32_t kItemCancel = 9000;
    static constexpr int32_t kItemProgress = 9001;
    static constexpr int32_t kItemComment = 9002;

    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "DialogProgress"; }
    void OnInitialize(void* userData) override;
    void OnEvent(uint32_t command, int32_t param, void* userData) override;

    void SetProgress(int32_t progress);
    // At least 1.
    void SetMaxProgress(int32_t maximum);
    int32_t GetProgress() const { return m_iProgress; }
    int32_t GetMaxProgress() const { return m_iMaxProgress; }
    void SetComment(const char* text);
    void SetComment(const juce::String& text);

protected:
    // The close box cancels as the button does; the owner closes the dialog.
    void OnCloseRequest() override;

private:
    void Cancel();
    void ShowProgress();

    int32_t m_iProgress = 0;
    int32_t m_iMaxProgress = 100;
    CMidiManager* m_pManager = nullptr;
};
