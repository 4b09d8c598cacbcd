// The dialog base: loading from the interface file, the two ways of running,
// and the item access.
#include "shell/CModalDialog.h"

#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatDialog.h"
#include "shell/AppGlobal.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies at most size - 1 bytes and always terminates what it copies: "HELLO" into a buffer of 4
// gives "HEL" and still returns true. False means that there was no buffer to write to, not that
// the text was cut.
bool CopyOut(const std::string& text, char* buffer, int32_t size)
{
    // A size below 1 must stop here, because size - 1 is converted to an unsigned type below and a
    // negative value would become a huge limit.
    if (buffer == nullptr || size < 1)
        return false;
    const size_t n = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

}  // namespace

CModalDialog::CModalDialog() = default;

CModalDialog::~CModalDialog()
{
    // Takes down a dialog that is still up when its object goes, since the window's callbacks
    // point to this object. After a normal end Destroy finds no dialog and returns.
    Destroy();
}

void CModalDialog::Fail(const char* where, const char* text)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s : %s", where, text);
    m_sError = line;
    // The line is passed as an argument and not as the format, so a per cent sign in it is printed
    // as it stands.
    HfcDebugPrintf("%s", line);
}

// The common first half of Execute and ShowModalWindow. The parent, the user data and the result
// are set only after the dialog exists, so a failed call leaves those of the previous run in
// place.
bool CModalDialog::SetUp(CHfcWindow* parent, void* userData, const char* where)
{
    // One object runs one dialog at a time. A second start is refused without an error text and
    // leaves the running dialog alone.
    if (m_pDialog != nullptr)
        return false;
    const char* nib = MacGetNibName();
    if (nib == nullptr || nib[0] == '\0') {
        Fail(where, "Nib file name is not specified.");
        return false;
    }
    const char* name = GetDialogName();
    if (name == nullptr || name[0] == '\0') {
        Fail(where, "Dialog name is not specified.");
        return false;
    }
    std::string document;
    if (!HfcReadInterfaceFile(nib, &document)) {
        Fail(where, "Can not create nib reference.");
        return false;
    }
    PlatDialogSpec spec;
    if (!HfcParseDialogSpec(document, name, &spec)) {
        Fail(where, "Can not create window from nib.");
        return false;
    }
    // Over the window it belongs to; the frame has none of its own, so its
    // dialogs go over the active window.
    m_pDialog = PlatCreateDialog(
        spec, parent != nullptr ? parent->GetPlatWindow() : nullptr,
        [this](uint32_t command, int32_t) { OnEvent(command, 0, m_pUserData); }, [this]() { OnCloseRequest(); });
    if (m_pDialog == nullptr) {
        Fail(where, "Can not create window from nib.");
        return false;
    }
    // The command callback reads m_pUserData when a command arrives, so it passes on the value
    // stored here although it was built earlier.
    m_pParent = parent;
    m_pUserData = userData;
    // Drops the result of an earlier run of the same object.
    m_iResult = 0;
    return true;
}

int32_t CModalDialog::Execute(CHfcWindow* parent, void* userData)
{
    // The count lasts until this function returns, on the failing path too.
    // CPageSelectLayer::ChangePage, for one, refuses to switch pages while a dialog is shown.
    CDialogFlag counted;
    if (!SetUp(parent, userData, "CModalDialog::Execute"))
        return 0;
    // Exit reads this flag to choose how to end the dialog, so it is set before the subclass gets
    // its first call.
    m_bModeless = false;
    OnInitialize(userData);
    m_bModal = true;
    PlatRunDialogLoop(m_pDialog);
    // Exit has only ended the loop, so the window still exists here. Destroy leaves m_iResult
    // alone, which keeps the value returned below valid.
    Destroy();
    return m_iResult;
}

bool CModalDialog::ShowModalWindow(CHfcWindow* parent, bool modal, void* userData)
{
    if (!SetUp(parent, userData, "CModalDialog::ShowModalWindow"))
        return false;
    // From now on Exit destroys the dialog itself, because no loop is waiting to do it.
    m_bModeless = true;
    OnInitialize(userData);
    m_bModal = modal;
    PlatShowDialog(m_pDialog, modal);
    return true;
}

void CModalDialog::Exit(int32_t result)
{
    // Stored before the dialog is looked at, so GetResult returns it even if the dialog has
    // already gone.
    m_iResult = result;
    if (m_pDialog == nullptr)
        return;
    if (m_bModeless)
        Destroy();
    else
        PlatEndDialogLoop(m_pDialog);
}

void CModalDialog::Destroy()
{
    if (m_pDialog == nullptr)
        return;
    // The member is cleared before the window is hidden and disposed of, so a call to Exit or
    // Destroy that comes back in meanwhile finds no dialog and does not dispose of it twice.
    PlatDialog* dialog = m_pDialog;
    m_pDialog = nullptr;
    m_bModal = false;
    PlatHideDialog(dialog);
    PlatDisposeDialog(dialog);
}

void CModalDialog::SetDialogTitle(const char* title)
{
    PlatSetDialogTitle(m_pDialog, title != nullptr ? title : "");
}

void CModalDialog::SetDialogTitle(const juce::String& title)
{
    PlatSetDialogTitle(m_pDialog, title.toStdString());
}

juce::String CModalDialog::GetDialogTitle() const
{
    return HfcStringFromUtf8(PlatGetDialogTitle(m_pDialog));
}

bool CModalDialog::GetItemText(int32_t id, char* buffer, int32_t size, uint32_t signature) const
{
    // An item that does not exist gives an empty buffer and false, which tells it apart from an
    // existing item whose text is empty.
    if (!PlatDialogHasItem(m_pDialog, signature, id)) {
        CopyOut(std::string(), buffer, size);
        return false;
    }
    return CopyOut(PlatGetDialogItemText(m_pDialog, signature, id), buffer, size);
}

juce::String CModalDialog::GetItemText(int32_t id, uint32_t signature) const
{
    return HfcStringFromUtf8(PlatGetDialogItemText(m_pDialog, signature, id));
}

void CModalDialog::SetItemText(int32_t id, const char* text, uint32_t signature)
{
    PlatSetDialogItemText(m_pDialog, signature, id, text != nullptr ? text : "");
}

void CModalDialog::SetItemText(int32_t id, const juce::String& text, uint32_t signature)
{
    PlatSetDialogItemText(m_pDialog, signature, id, text.toStdString());
}

int32_t CModalDialog::GetItemValue(int32_t id, uint32_t signature) const
{
    return PlatGetDialogItemValue(m_pDialog, signature, id);
}

void CModalDialog::SetItemValue(int32_t id, int32_t value, uint32_t signature)
{
    PlatSetDialogItemValue(m_pDialog, signature, id, value);
}

bool CModalDialog::GetItemCheck(int32_t id, uint32_t signature) const
{
    // Every value other than 0 counts as checked.
    return GetItemValue(id, signature) != 0;
}

void CModalDialog::SetItemCheck(int32_t id, bool check, uint32_t signature)
{
    SetItemValue(id, check ? 1 : 0, signature);
}

void CModalDialog::SetItemProgress(int32_t id, int32_t value, int32_t maximum, uint32_t signature)
{
    PlatSetDialogProgress(m_pDialog, signature, id, value, maximum);
}

void CModalDialog::ClearComboItem(int32_t id, uint32_t signature)
{
    PlatClearDialogPopup(m_pDialog, signature, id);
}

void CModalDialog::AddComboItem(int32_t id, const char* text, uint32_t signature)
{
    PlatAddDialogPopupEntry(m_pDialog, signature, id, text != nullptr ? text : "");
}

void CModalDialog::AddComboItem(int32_t id, const juce::String& text, uint32_t signature)
{
    PlatAddDialogPopupEntry(m_pDialog, signature, id, text.toStdString());
}

bool CModalDialog::GetComboItem(int32_t id, int32_t index, char* buffer, int32_t size, uint32_t signature) const
{
    // A bad index empties the buffer and returns false. An item that is not a popup has a count of
    // 0, so it fails here for every index.
    if (index < 0 || index >= GetComboCount(id, signature)) {
        CopyOut(std::string(), buffer, size);
        return false;
    }
    return CopyOut(PlatGetDialogPopupEntry(m_pDialog, signature, id, index), buffer, size);
}

int32_t CModalDialog::GetComboCount(int32_t id, uint32_t signature) const
{
    // Other kinds of item report 0 entries, whatever their maximum is.
    if (PlatGetDialogItemKind(m_pDialog, signature, id) != PlatDialogItemKind::PopupButton)
        return 0;
    return PlatGetDialogItemMaximum(m_pDialog, signature, id);
}

void CModalDialog::SetComboSelected(int32_t id, int32_t index, uint32_t signature)
{
    // Popup values start at 1 and indexes at 0: index 0 is stored as 1, and index -1 as 0, which
    // means nothing is selected.
    SetItemValue(id, index + 1, signature);
}

int32_t CModalDialog::GetComboSelected(int32_t id, uint32_t signature) const
{
    // The reverse of SetComboSelected: value 3 is index 2, and value 0 gives -1.
    return GetItemValue(id, signature) - 1;
}

bool CModalDialog::SetFocus(int32_t id, uint32_t signature)
{
    return PlatSetDialogFocus(m_pDialog, signature, id);
}

bool CModalDialog::GetFocus(uint32_t* signature, int32_t* id) const
{
    return PlatGetDialogFocus(m_pDialog, signature, id);
}

void CModalDialog::SetItemEnable(int32_t id, bool enable, uint32_t signature)
{
    PlatSetDialogItemEnabled(m_pDialog, signature, id, enable);
}

bool CModalDialog::GetItemEnable(int32_t id, uint32_t signature) const
{
    return PlatIsDialogItemEnabled(m_pDialog, signature, id);
}
