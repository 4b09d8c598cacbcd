// The global page's frame: background, function buttons, transfers, files
// and restore.
#include "pages/CGlobalEditLayer.h"
#include "framework/services/tagWindowMessage.h"

#include "controls/CCustomButton.h"
#include "controls/CCustomPageButton.h"
#include "data/midi/CMidiManager.h"
#include "data/model/CGlobal.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/services/CAlert.h"
#include "framework/services/CTNWResource.h"
#include "pages/CGlobalBaseLayer.h"
#include "pages/CGlobalEditCcMapPageLayer.h"
#include "pages/CGlobalEditGlobalPageLayer.h"
#include "pages/GlobalEditTable.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CFileManager.h"
#include "shell/CSemaphoreLock.h"
#include "shell/LibraryPageFactory.h"
#include "shell/ShellUtility.h"

namespace {

// Gives an empty string while no resource object is set, so callers can pass the result straight
// on without a test of their own.
juce::String Localized(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

// Takes two resource keys, not finished texts, and looks both up before the alert opens. Callers
// put it ahead of the transfer or the restore, so a refusal leaves the global data and the
// instrument untouched.
bool Confirm(const char* title, const char* text)
{
    CAlert alert;
    return alert.ShowOkCancelBox(Localized(title), Localized(text), true);
}

// The strip the frame keeps for a second page of the global data; it has
// no tabs, so it shows only its back.
const tagHfcCtrlPageButtonParam kPageStripParam = {27, 114, 400, 20, 27, 114, nullptr, nullptr, nullptr, nullptr,
                                                   6,  9,   60,  20, 0,  -1,  -1,      0,       0,       0};

}  // namespace

CGlobalEditLayer::CGlobalEditLayer() = default;

CGlobalEditLayer::~CGlobalEditLayer() = default;

CBaseLayer* CGlobalEditLayer::Make(CHfcWindow* window)
{
    return MakeGlobalPageLayer<CGlobalEditLayer>(window);
}

// Hands over plain function pointers, so no layer is made here; a null factory is ignored.
void FillGlobalPageFactory(tagLibraryPageFactory* factory)
{
    if (factory == nullptr)
        return;
    factory->pfnCreateGlobalEditLayer = &CGlobalEditLayer::Make;
    factory->pfnCreateGlobalPageLayer = &CGlobalEditGlobalPageLayer::Make;
    factory->pfnCreateCcMapPageLayer = &CGlobalEditCcMapPageLayer::Make;
}

bool CGlobalEditLayer::Create(CHfcWindow* window)
{
    // The rectangle is given by its edges, so right and bottom are sums: at (0, 37) with 982 x 630
    // it ends at 982 and 667.
    const tagHfcRect rect{kGlobalEditX, kGlobalEditY, kGlobalEditX + kGlobalEditWidth,
                          kGlobalEditY + kGlobalEditHeight};
    return CreateGlobalPageLayer(this, kWindowSubMainPage, rect, window);
}

bool CGlobalEditLayer::OnCreate()
{
    CHfcBmp* button = GetBitmap("ButtonFunction");
    CHfcBmp* buttonDim = GetBitmap("ButtonFunctionDim");
    // Must come before the buttons, since each takes m_pBackground as its back image. With no
    // bitmap to be had, the layer keeps the background it already has.
    if (CHfcBmp* background = GlobalEditBackground())
        m_pBackground = background;
    DrawBackground(false);

    // Control ids start again at 0: the strip takes 0 and the buttons the numbers after it. The
    // count advances even when a button cannot be made, so the later ones keep their ids.
    m_iControlCount = 0;
    tagHfcCtrlPageButtonParam strip = kPageStripParam;
    strip.pBmpFont = GetBitmap("LcdCharWhite");
    strip.pBmpFontSelected = GetBitmap("LcdChar");
    strip.pBmpFontDisabled = GetBitmap("LcdCharWhiteDim");
    m_pPageButtons = AddGlobalPageStrip(this, strip, m_iControlCount++);
    for (int i = 0; i < 4; ++i) {
        const tagGlobalButtonRow& row = kGlobalEditButtons[i];
        const tagCustomButtonParam p{row.iX, row.iY, button, m_pBackground, buttonDim};
        auto* c = new CCustomButton;
        if (!c->Create(&p, m_iControlCount++, i)) {
            // The slot of a button that could not be made stays null; GetButton and OnDestroy both
            // allow for that.
            delete c;
            continue;
        }
        m_apButtons[i] = c;
        AddPageControl(c, c);
    }
    Refresh();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

bool CGlobalEditLayer::OnDestroy()
{
    WaitInitializing();
    // Leaving the window manager comes before the controls go, so that no window message reaches a
    // layer whose buttons are already deleted.
    DeleteFromWindowManager();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(false);
    // Both lists are emptied before the objects are deleted; otherwise they would hold dangling
    // pointers.
    RemoveAllControls();
    RemoveAllCustomControls();
    if (m_pPageButtons != nullptr) {
        m_pPageButtons->Destroy();
        delete m_pPageButtons;
        m_pPageButtons = nullptr;
    }
    // A reference to the pointer, so that setting it to null clears the array slot and not a copy.
    for (CCustomButton*& button : m_apButtons) {
        if (button == nullptr)
            continue;
        button->Destroy();
        delete button;
        button = nullptr;
    }
    return CBaseLayer::OnDestroy();
}

void CGlobalEditLayer::OnActivate()
{
    m_bRedrawBackground = true;
}

void CGlobalEditLayer::OnTimer()
{
    const CSemaphoreLock lock(g_sGlobal.pSemaphore);
    // The flag is copied and cleared before drawing: a request raised while the page is being
    // drawn survives until the next tick.
    const bool whole = m_bRedrawBackground;
    m_bRedrawBackground = false;
    RedrawPage(whole, false);
}

CCustomButton* CGlobalEditLayer::GetButton(int button) const
{
    return button >= 0 && button < 4 ? m_apButtons[button] : nullptr;
}

void CGlobalEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    // Null has to be refused here, because the slot of a button that was not made is null too and
    // would compare equal.
    if (control == nullptr)
        return;
    // The strip is tested ahead of the buttons because its value is a page number: page 1 would be
    // dropped by the test for 0 below.
    if (control == m_pPageButtons) {
        if (value == 0 || value == 1)
            ChangePage(value);
        return;
    }
    // A click is reported once, with the button's resting value 0.
    if (value != 0)
        return;
    if (control == m_apButtons[kGlobalButtonLoad])
        ExecuteLoad();
    else if (control == m_apButtons[kGlobalButtonSave])
        ExecuteSave();
    else if (control == m_apButtons[kGlobalButtonReceive])
        ReceiveGlobal();
    else if (control == m_apButtons[kGlobalButtonTransmit])
        TransmitGlobal();
}

void CGlobalEditLayer::ChangePage(int page)
{
    if (page != 0 && page != 1)
        return;
    // Nothing is written to the global data; the message carries this window's number so that a
    // listener can tell whose page changed.
    m_iCurrentPage = page;
    if (m_pPageButtons != nullptr)
        m_pPageButtons->SetIntValue(page, true);
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(
            EfMakeMessage(kWmGlobalPageChanged, m_sWindowId.windowNumber, page, -1, 0), this);
}

void CGlobalEditLayer::ExecuteLoad()
{
    if (CDialogFlag::IsDialogShown() || g_sGlobal.pFileManager == nullptr || m_pGlobal == nullptr)
        return;
    // 2 is the one result that counts as loaded; after any other, nothing is announced or marked.
    if (g_sGlobal.pFileManager->OpenLoadGlobalDialog(m_pGlobal) != 2)
        return;
    SendGlobalParameterChanged(this);
    Modified();
}

void CGlobalEditLayer::ExecuteSave()
{
    if (CDialogFlag::IsDialogShown() || g_sGlobal.pFileManager == nullptr || m_pGlobal == nullptr)
        return;
    // Saving leaves the data as it is, so no message follows and the library is not marked.
    g_sGlobal.pFileManager->OpenSaveGlobalDialog(m_pGlobal);
}

bool CGlobalEditLayer::ReceiveGlobal()
{
    if (CDialogFlag::IsDialogShown() || m_pGlobal == nullptr)
        return false;
    CMidiManager* midi = MidiForCommand("ReceiveGlobal");
    // The order matters: without a MIDI manager the user is not asked, and without a yes the
    // transfer does not start.
    if (midi == nullptr || !Confirm("TitleReceiveGlobal", "ConfirmReceiveGlobal") || !midi->ReceiveGlobal(m_pGlobal))
        return false;
    SendGlobalParameterChanged(this);
    Modified();
    return true;
}

bool CGlobalEditLayer::TransmitGlobal()
{
    if (CDialogFlag::IsDialogShown() || m_pGlobal == nullptr)
        return false;
    CMidiManager* midi = MidiForCommand("WriteGlobal");
    // The same chain as for receiving, but the library's data does not change, so there is nothing
    // to announce.
    return midi != nullptr && Confirm("TitleWriteGlobal", "ConfirmWriteGlobal") && midi->SendGlobal(m_pGlobal);
}

void CGlobalEditLayer::ExecuteRestore()
{
    if (!Confirm("TitleRestoreGlobal", "ConfirmRestoreGlobal") || m_pGlobal == nullptr)
        return;
    m_pGlobal->Restore();
    // Sent after the data is back, since listeners read the values anew on this message.
    SendGlobalParameterChanged(this);
}
