// The shared window of the program-editing pages: identity, creation, page,
// overlay and pop-up, title, close and the window messages they all answer.
#include "shell/CEditWindowBase.h"

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "framework/services/Utility.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseLayer.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMessageWindowLayer.h"
#include "shell/CValueDisplayLayer.h"

CEditWindowBase::CEditWindowBase(int32_t kind, int width, int height)
    : m_iWidth(width), m_iHeight(height), m_iKind(kind)
{
}

CEditWindowBase::~CEditWindowBase() = default;

bool CEditWindowBase::Create(const char* title, int x, int y, const tagWindowParam& param, int program, int timbre)
{
    // The parameter and program index are stored before anything else because SetWindowTitle below
    // builds its text from them.
    m_sWindowParam = param;
    m_iX = x;
    m_iY = y;
    m_iProgramIndex = program;
    m_iTimbre = timbre;
    // Library number 0 stands for an opener that passed no library window.
    const int32_t library = param.pLibraryWindow != nullptr ? param.pLibraryWindow->GetWindowId().windowNumber : 0;
    // The program bank, as the opener has it; a library window opens its
    // program windows on it.
    const bool fromLibrary = param.pParent == nullptr || param.pParent->GetWindowId().kind == kWindowKindLibrary;
    // A null opener also counts as fromLibrary, so pParent is dereferenced here only when there is
    // one. A window opened from another editing window inherits that window's bank.
    const int32_t bank = fromLibrary ? 1 : param.pParent->GetWindowId().bank;
    SetWindowId(library, bank, program, timbre, m_iKind, kWindowSubWindow);
    const bool created = CBaseWindow::Create(title, x, y, m_iWidth, m_iHeight, kDocumentAttributes,
                                             g_sGlobal.apMenuBar[1], param.pFrame);
    SetWindowTitle();
    SetTimerActive(true);
    RegistToWindowManager();
    SetInitialized(true);
    return created;
}

bool CEditWindowBase::OnCreate()
{
    const bool created = CBaseWindow::OnCreate();
    CBaseLayer* page = CreatePage();
    // The overlay is created over the page, so without a page creation ends here with false,
    // whatever the base answered.
    if (page == nullptr)
        return false;
    page->Show(true);
    SetMainLayer(page);
    if (HasValueOverlay()) {
        auto* overlay = new CValueDisplayLayer;
        if (overlay->Create(this, page)) {
            SetValueLayer(1, overlay);
            // Created shown; the setting says whether it stays so.
            ShowValueLayer(false);
        } else {
            // An overlay that fails is not fatal: it is taken down and deleted here, and the
            // window goes on without one.
            overlay->Destroy(false);
            delete overlay;
        }
    }
    if (HasMessagePopup()) {
        tagMessageWindowParam popup{0, 0, 0, 0, 1, 1, 0, nullptr};
        CreateMessageWindow(&popup);
    }
    return created;
}

void CEditWindowBase::OnDestroy()
{
    // The order matters: the window leaves the tick and the registry before the base frees its
    // layers, so no tick or window message arrives for layers that are gone.
    WaitInitializing();
    SetTimerActive(false);
    DeleteFromWindowManager();
    DeleteFromTimer();
    CBaseWindow::OnDestroy();
}

bool CEditWindowBase::OnClose()
{
    // The refusal comes before the opener is told, so the opener does not forget a window that
    // stays open.
    if (!canCloseWindow())
        return false;
    if (m_sWindowParam.pParent != nullptr)
        m_sWindowParam.pParent->OnChildClose(this);
    return CBaseWindow::OnClose();
}

void CEditWindowBase::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    // The subclass is asked first, and true from it ends the handling, so it can replace a shared
    // answer as well as add one.
    if (HandlesMessage(message))
        return;
    switch (message.id) {
    case kWmFileNameChanged:
    case kWmProgramEntryChanged:
    case kWmProgramNameChanged: SetWindowTitle(); break;
    case kWmProgramParamChanged:
        if (message.p1 == m_iProgramIndex && message.p3 == m_sWindowId.windowNumber)
            SetWindowTitle();
        break;
    case kWmValueOverlaySwitched: ShowValueLayer(true); break;
    case kWmTargetProgramChanged:
        // The test needs the index still shown: p3 is the program being left and p4 the one to
        // follow.
        if (message.p1 == m_sWindowId.windowNumber && message.p2 == 1 && message.p3 == m_iProgramIndex) {
            OnReceiveChangeTargetProgram(message.p4);
            // The title names the program the window now shows.
            SetWindowTitle();
        }
        break;
    default: break;
    }
}

juce::String CEditWindowBase::MakeWindowTitle()
{
    // The suffix brings the closing bracket: file "Lib", number text "A01", name "Bass" and suffix
    // "] Arpeggiator" give "Lib [A01:Bass] Arpeggiator". Without a bank, list or program the name
    // is left out and the rest stays.
    juce::String title = m_sWindowParam.pBankList != nullptr ? m_sWindowParam.pBankList->GetFileName() : "Untitled";
    char number[8] = {};
    GetProgramNumberString(m_iProgramIndex, number, sizeof(number));
    title << " [" << number << ":";
    if (CBank* bank = m_sWindowParam.pBank) {
        CProgramList* programs = bank->GetProgramList();
        if (CProgram* program = programs != nullptr ? programs->GetProgram(m_iProgramIndex) : nullptr)
            title << program->GetProgramName();
    }
    return title + GetTitleSuffix();
}

void CEditWindowBase::SetWindowTitle()
{
    if (GetPlatWindow() == nullptr)
        return;
    const juce::String title = MakeWindowTitle();
    if (title != GetTitleUnicode())
        SetTitleUnicode(title);
}
