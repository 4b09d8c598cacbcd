#pragma once
// The base of the editor's dialogs laid out in the interface file "main":
// it loads a dialog by name, routes its commands to the subclass and runs it
// either as a blocking application-modal loop (Execute) or as a window that
// stays up while the caller goes on working (ShowModalWindow: the progress
// of MIDI transfers and of the device search).
//
// Items are addressed by a control signature and an id; every item of our
// dialogs carries 'X883'. An item that does not exist is no error: a call on
// it acts on nothing. Texts are UTF-8 (the system encoding here).
//
// Main thread only. Commands: OK is 500 or 'ok  ', Cancel 501 or 'not!'.

#include <cstdint>
#include <string>

#include <juce_core/juce_core.h>

#include "platform/core/PlatBytes.h"

class CHfcWindow;
struct PlatDialog;

class CModalDialog {
public:
    static constexpr uint32_t kSignature = PlatFourCC("X883");
    static constexpr uint32_t kCommandOk = 500;
    static constexpr uint32_t kCommandCancel = 501;
    static constexpr uint32_t kCommandOkId = PlatFourCC("ok  ");
    static constexpr uint32_t kCommandCancelId = PlatFourCC("not!");
    static bool IsOk(uint32_t command) { return command == kCommandOk || command == kCommandOkId; }
    static bool IsCancel(uint32_t command) { return command == kCommandCancel || command == kCommandCancelId; }

    CModalDialog();
    virtual ~CModalDialog();
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;

    virtual void OnInitialize(void* userData) { (void)userData; }
    virtual void OnEvent(uint32_t command, int32_t param, void* userData)
    {
        (void)command, (void)param, (void)userData;
    }
    virtual const char* MacGetNibName() { return nullptr; }
    virtual const char* GetDialogName() { return nullptr; }
    virtual bool GetEscapeCloseEnable() { return true; }

    // Counts a modal dialog for its whole run, runs the dialog until Exit and
    // returns the result; 0 when the dialog could not be made.
    int32_t Execute(CHfcWindow* parent, void* userData);
    // The same set-up without a loop; returns at once. The dialog ends with
    // Destroy or Exit. False when it could not be made.
    bool ShowModalWindow(CHfcWindow* parent, bool modal, void* userData);
    // Stores the result; a ShowModalWindow dialog is destroyed, an Execute
    // dialog leaves its loop.
    void Exit(int32_t result);
    // Clears the modality, hides and disposes of the window.
    void Destroy();

    int32_t GetResult() const { return m_iResult; }
    bool IsShown() const { return m_pDialog != nullptr; }
    void* GetUserData() const { return m_pUserData; }
    CHfcWindow* GetParent() const { return m_pParent; }
    // The last debug text of a failed Execute or ShowModalWindow.
    const std::string& GetErrorText() const { return m_sError; }
    PlatDialog* GetPlatDialog() const { return m_pDialog; }

    // Items.
    void SetDialogTitle(const char* title);
    void SetDialogTitle(const juce::String& title);
    juce::String GetDialogTitle() const;
    bool GetItemText(int32_t id, char* buffer, int32_t size, uint32_t signature = kSignature) const;
    juce::String GetItemText(int32_t id, uint32_t signature = kSignature) const;
    void SetItemText(int32_t id, const char* text, uint32_t signature = kSignature);
    void SetItemText(int32_t id, const juce::String& text, uint32_t signature = kSignature);
    int32_t GetItemValue(int32_t id, uint32_t signature = kSignature) const;
    void SetItemValue(int32_t id, int32_t value, uint32_t signature = kSignature);
    bool GetItemCheck(int32_t id, uint32_t signature = kSignature) const;
    void SetItemCheck(int32_t id, bool check, uint32_t signature = kSignature);
    // A progress bar: value * 100 / maximum per cent.
    void SetItemProgress(int32_t id, int32_t value, int32_t maximum, uint32_t signature = kSignature);
    void ClearComboItem(int32_t id, uint32_t signature = kSignature);
    void AddComboItem(int32_t id, const char* text, uint32_t signature = kSignature);
    void AddComboItem(int32_t id, const juce::String& text, uint32_t signature = kSignature);
    bool GetComboItem(int32_t id, int32_t index, char* buffer, int32_t size, uint32_t signature = kSignature) const;
    int32_t GetComboCount(int32_t id, uint32_t signature = kSignature) const;
    // 0-based; -1 none.
    void SetComboSelected(int32_t id, int32_t index, uint32_t signature = kSignature);
    int32_t GetComboSelected(int32_t id, uint32_t signature = kSignature) const;
    bool SetFocus(int32_t id, uint32_t signature = kSignature);
    bool GetFocus(uint32_t* signature, int32_t* id) const;
    void SetItemEnable(int32_t id, bool enable, uint32_t signature = kSignature);
    bool GetItemEnable(int32_t id, uint32_t signature = kSignature) const;

protected:
    // The dialog's own close box (and Escape without a Cancel button).
    virtual void OnCloseRequest() { Exit(-1); }

private:
    bool SetUp(CHfcWindow* parent, void* userData, const char* where);
    void Fail(const char* where, const char* text);

    CHfcWindow* m_pParent = nullptr;
    void* m_pUserData = nullptr;
    int32_t m_iResult = 0;
    bool m_bModeless = false;
    bool m_bModal = false;
    PlatDialog* m_pDialog = nullptr;
    std::string m_sError;
};
