// Start-up of the editor. Until the shell's application object exists this
// is the minimal start: the status log and the MIDI port come up (a missing
// MIDI system is no error: the program runs without ports and says so), the
// event loop runs, the frame and an empty library window made of layers
// appear, and Quit (Ctrl+Q), SIGTERM or closing a window stops the
// application in order. "--version" prints the name and version and exits
// before anything starts.
#include <cstdio>
#include <string>

#include "framework/hfc/CHfcAppBase.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMdiFrameWindow.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CLogManager.h"
#include "shell/AppGlobal.h"

namespace
{
constexpr unsigned int kDocumentWindowAttributes = 0x1 | 0x8;  // close and collapse boxes

// A layer filled with one colour and a frame line, where a page will be.
class CPlainLayer : public CHfcWindowLayer
{
public:
    CPlainLayer(unsigned int fill, unsigned int line) : m_uFill(fill), m_uLine(line) {}

    bool OnCreate() override
    {
        CHfcOffscreenContext* ctx = GetBackBuffer();
        ctx->SetBrushColor(m_uFill);
        ctx->FillRect(0, 0, GetWidth(), GetHeight());
        ctx->SetPenColor(m_uLine);
        ctx->FrameRect(0, 0, GetWidth(), GetHeight());
        return true;
    }

private:
    unsigned int m_uFill;
    unsigned int m_uLine;
};

class CEmptyLibraryWindow : public CHfcMdiChildWindow
{
public:
    bool OnCreate() override
    {
        m_mBackground.Create(0, 0, GetWidth(), GetHeight(), this);
        m_mPanel.Create(16, 16, GetWidth() - 32, 48, this);
        m_mBackground.Show(false);
        m_mPanel.Show(false);
        return true;
    }

    void OnDestroy() override
    {
        m_mPanel.Destroy();
        m_mBackground.Destroy();
        CHfcMdiChildWindow::OnDestroy();
    }

    // Closing the only document window quits, as there is nothing else yet.
    bool OnClose() override
    {
        CHfcAppBase::RequestQuit();
        return false;
    }

private:
    CPlainLayer m_mBackground{0xFF2B2E33u, 0xFF2B2E33u};
    CPlainLayer m_mPanel{0xFF3C4048u, 0xFF6A7080u};
};

class CMinimalApp : public CHfcApp
{
public:
    bool InitInstance() override
    {
        if (!CHfcApp::InitInstance())
            return false;
        InstallAppGlobalServiceHooks();
        StartServices();
        // Without the interface file the windows simply have no menu bar.
        m_mEmptyMenuBar.LoadFromNib("main", "EmptyMenuBar");
        m_mMainMenuBar.LoadFromNib("main", "MainMenuBar");
        m_pFrame = new CHfcMdiFrameWindow;
        m_pFrame->SetApp(this);
        m_pFrame->Create("Tolvane 2 Sound Editor", 0, 0, 1024, 768, 0, MenuBarOrNull(m_mEmptyMenuBar));
        SetMainWindow(m_pFrame);
        m_pFrame->Show();
        m_pLibrary = new CEmptyLibraryWindow;
        if (!m_pLibrary->Create("Untitled", 40, 40, 640, 420, kDocumentWindowAttributes,
                               MenuBarOrNull(m_mMainMenuBar), m_pFrame))
        {
            delete m_pLibrary;
            m_pLibrary = nullptr;
            std::fprintf(stderr, "Failed to initialize the application. : the window could not be created\n");
            return false;
        }
        m_pLibrary->Show();
        m_pLibrary->Activate();
        std::printf("Tolvane 2 Sound Editor started\n");
        std::fflush(stdout);
        return true;
    }

    void ExitInstance() override
    {
        if (m_pLibrary != nullptr)
        {
            // Deletes itself from the loop after its OnDestroy: let it.
            m_pLibrary->Destroy();
            m_pLibrary = nullptr;
            ProcessMessage();
        }
        delete m_pFrame;
        m_pFrame = nullptr;
        SetMainWindow(nullptr);
        CHfcMenuBar::ClearMenuBar();
        // Their menus are Qt objects: gone while the application object is.
        m_mMainMenuBar.Destroy();
        m_mEmptyMenuBar.Destroy();
        StopServices();
        RemoveAppGlobalServiceHooks();
        CHfcApp::ExitInstance();
        std::printf("Tolvane 2 Sound Editor stopped\n");
        std::fflush(stdout);
    }

    int32_t OnMacEventKeyboardRawKeyDown(PlatEvent& e) override
    {
        // Ctrl+Q (Command+Q) is the Quit command's key equivalent.
        const bool command = (CHfcMouse::MacConvertKeyModifiers(e.modifiers) & 2) != 0;
        if (command && (e.charCode == 'q' || e.charCode == 'Q'))
            return CHfcAppBase::SendCommand(HfcMakeCommandId("quit"));
        return CHfcApp::OnMacEventKeyboardRawKeyDown(e);
    }

private:
    // The status log first, so that the MIDI system's line has a place.
    void StartServices()
    {
        m_pLog = new CLogManager;
        g_sGlobal.pLogManager = m_pLog;
        m_pMidi = new CHfcMidi;
        g_sGlobal.pMidi = m_pMidi;
        std::string status = m_pMidi->GetStatusText();
        if (!m_pMidi->Create("TL2SoundEditor"))
            status += " (the MIDI client could not be created)";
        m_pLog->AddLog(status.c_str());
        std::printf("%s\n", status.c_str());
        std::fflush(stdout);
    }

    void StopServices()
    {
        g_sGlobal.pMidi = nullptr;
        delete m_pMidi;
        m_pMidi = nullptr;
        g_sGlobal.pLogManager = nullptr;
        delete m_pLog;
        m_pLog = nullptr;
    }

    static CHfcMenuBar* MenuBarOrNull(CHfcMenuBar& bar) { return bar.GetMenuHandle() != nullptr ? &bar : nullptr; }

    CHfcMenuBar m_mEmptyMenuBar;
    CHfcMenuBar m_mMainMenuBar;
    CHfcMdiFrameWindow* m_pFrame = nullptr;
    CEmptyLibraryWindow* m_pLibrary = nullptr;
    CLogManager* m_pLog = nullptr;
    CHfcMidi* m_pMidi = nullptr;
};

CMinimalApp g_mApp;
}  // namespace

int main()
{
    if (CHfcAppBase::HasCommandLineOption("--version")) {
        std::printf("Tolvane 2 Sound Editor %s\n", TL2_VERSION);
        return 0;
    }
    return g_mApp.Run();
}
