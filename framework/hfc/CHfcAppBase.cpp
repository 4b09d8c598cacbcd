#include "framework/hfc/CHfcAppBase.h"

#include <cstdlib>

#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "platform/core/PlatCommandLine.h"
#include "platform/core/PlatProcess.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"

CHfcAppBase* CHfcAppBase::sm_pInstance = nullptr;
const uint32_t CHfcAppBase::sm_amMacEventList[8][2] = {
    {kPlatClassCommand, 1},  {kPlatClassCommand, 2},  {kPlatClassKeyboard, 1}, {kPlatClassKeyboard, 2},
    {kPlatClassKeyboard, 3}, {kPlatClassKeyboard, 4}, {kPlatClassKeyboard, 5}, {kPlatClassKeyboard, 6}};

CHfcAppBase::CHfcAppBase() : m_pMainWindow(nullptr), m_pEventHandler(nullptr)
{
    if (sm_pInstance == nullptr)
        sm_pInstance = this;
}

// The handler is not removed (the process ends with the object).
CHfcAppBase::~CHfcAppBase() = default;

bool CHfcAppBase::InitInstance()
{
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    return true;
}

void CHfcAppBase::ExitInstance()
{
    CHfcKey::Uninitialize();
    CHfcMouse::Uninitialize();
}

int CHfcAppBase::Run()
{
    // Before anything can save: a save over the file-size limit then fails
    // with an error instead of ending the process.
    PlatStartProcess();
    if (!PlatEventLoopInitialise())
        std::_Exit(1);
    PlatSetQuitHandler([this] { return OnMacQuitApplication(this); });
    PlatInstallTerminationSignals();
    std::vector<std::pair<uint32_t, uint32_t>> kinds;
    for (const auto& k : sm_amMacEventList)
        kinds.emplace_back(k[0], k[1]);
    m_pEventHandler = PlatInstallApplicationHandler(kinds, [this](PlatEvent& e) { return OnMacEvent(e, this); });
    // A chosen menu item is a command event of the application.
    PlatSetMenuCommandHandler([](uint32_t command) { PlatSendCommand(command); });
    if (!InitInstance())
        std::_Exit(1);
    PlatEventLoopRun();
    // Windows disposed of at the end wait in the queue to delete themselves.
    PlatProcessPendingEvents();
    ExitInstance();
    // Nothing reaches this object once its run is over.
    PlatRemoveTerminationSignals();
    PlatSetMenuCommandHandler(nullptr);
    PlatSetQuitHandler(nullptr);
    PlatRemoveApplicationHandler(m_pEventHandler);
    m_pEventHandler = nullptr;
    return 0;
}

int32_t CHfcAppBase::SendCommand(uint32_t commandId)
{
    return PlatSendCommand(commandId);
}

int32_t CHfcAppBase::RequestQuit()
{
    return PlatRequestQuit();
}

void CHfcAppBase::OnCommandFileQuit()
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->Destroy();
    else
        PlatEventLoopQuit(0);
}

int32_t CHfcAppBase::OnMacQuit()
{
    OnCommandFileQuit();
    return 0;
}

int32_t CHfcAppBase::OnMacCommand(uint32_t id)
{
    switch (id) {
    case PlatFourCC("pref"): OnCommandPreferences(); return 0;
    case PlatFourCC("new "): OnCommandFileNew(); return 0;
    case PlatFourCC("open"): OnCommandFileOpen(); return 0;
    case PlatFourCC("clos"): OnCommandFileClose(); return 0;
    case PlatFourCC("save"): OnCommandFileSave(); return 0;
    case PlatFourCC("svas"): OnCommandFileSaveAs(); return 0;
    case PlatFourCC("quit"): OnCommandFileQuit(); return 0;
    case PlatFourCC("undo"): OnCommandEditUndo(); return 0;
    case PlatFourCC("cut "): OnCommandEditCut(); return 0;
    case PlatFourCC("copy"): OnCommandEditCopy(); return 0;
    case PlatFourCC("past"): OnCommandEditPaste(); return 0;
    case PlatFourCC("clea"): OnCommandEditClear(); return 0;
    case PlatFourCC("sall"): OnCommandEditSelectAll(); return 0;
    default: return kPlatEventNotHandled;
    }
}

int32_t CHfcAppBase::OnMacEventCommand(PlatEvent& e, uint32_t kind)
{
    if (kind == 1)
        return OnMacEventCommandProcess(e);
    if (kind == 2)
        return OnMacEventCommandUpdateStatus(e);
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboard(PlatEvent& e, uint32_t kind)
{
    switch (kind) {
    case 1: return OnMacEventKeyboardRawKeyDown(e);
    case 2: return OnMacEventKeyboardRawKeyRepeat(e);
    case 3: return OnMacEventKeyboardRawKeyUp(e);
    case 4: return OnMacEventKeyboardRawKeyModifiersChanged(e);
    case 5: return OnMacEventKeyboardHotKeyPressed(e);
    case 6: return OnMacEventKeyboardHotKeyReleased(e);
    default: return kPlatEventNotHandled;
    }
}

int32_t CHfcAppBase::OnMacEventCommandProcess(PlatEvent& e)
{
    return OnMacCommand(e.commandId);
}

int32_t CHfcAppBase::OnMacEventCommandUpdateStatus(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyDown(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyRepeat(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyUp(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardRawKeyModifiersChanged(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardHotKeyPressed(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEventKeyboardHotKeyReleased(PlatEvent&)
{
    return kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacQuitApplication(CHfcAppBase* app)
{
    // No quit while a transaction pumps events: it would pull the library
    // out from under it. The request is taken and ignored.
    if (CHfcModalBusy::IsBusy())
        return 0;
    return app != nullptr ? app->OnMacQuit() : kPlatEventNotHandled;
}

int32_t CHfcAppBase::OnMacEvent(PlatEvent& e, CHfcAppBase* app)
{
    if (app == nullptr)
        return kPlatEventNotHandled;
    if (e.eventClass == kPlatClassKeyboard)
        return app->OnMacEventKeyboard(e, e.kind);
    // Commands (close window, quit, another transaction...) wait until the
    // busy work has ended: they are taken and ignored meanwhile.
    if (e.eventClass == kPlatClassCommand && e.kind == 1 && CHfcModalBusy::IsBusy())
        return 0;
    if (e.eventClass == kPlatClassCommand)
        return app->OnMacEventCommand(e, e.kind);
    return kPlatEventNotHandled;
}

std::vector<std::string> CHfcAppBase::GetCommandLineFiles()
{
    return PlatGetCommandLineFiles();
}

bool CHfcAppBase::HasCommandLineOption(const char* option)
{
    return option != nullptr && PlatCommandLineHasOption(PlatGetCommandLineArguments(), option);
}
