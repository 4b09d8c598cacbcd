// Windows and a page built the way the editor's windows and pages are built,
// which record what reaches them: an editing window with its page, and a
// stand-in for the library window (it owns the data, answers the save
// question as told and lists itself with the frame). Header only: the shell
// tests include it.
#pragma once

#include <string>
#include <vector>

#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseLayer.h"
#include "shell/CBaseWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "tests/framework/hfc/WindowTestSupport.h"

namespace shelltest {

inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A bound control: a widget that records its input, bound to a parameter
// whose value the overlay prints below it (position 4) unless told not to.
class CBoundTestControl : public hfctest::TestControl, public CCustomControl {
public:
    CBoundTestControl(int x, int y, tagVxCommonParamId id, int width = 20, int height = 20, int valueDisplay = 1,
                      int position = 4)
        : hfctest::TestControl("bound", x, y, width, height)
    {
        SetControlInfo(tagCustomControlInfo{id, valueDisplay, position});
    }
    int GetControlType() override { return kCustomTypeKnob; }
};

// A page that counts its ticks and, when told to, records the commands and
// notices that reach it instead of acting on them.
class CTestPage : public CBaseLayer {
public:
    bool OnCreate() override
    {
        if (uFill != 0) {
            GetBackBuffer()->SetBrushColor(uFill);
            GetBackBuffer()->FillRect(0, 0, GetWidth(), GetHeight());
        }
        SetInitialized(true);
        if (GetBaseWindow() != nullptr && bOpenOnCreate)
            GetBaseWindow()->SetOpen(true);
        return true;
    }
    void OnTimer() override { ++iTicks; }
    void OnIdle() override { ++iIdles; }
    int GetEditType() override { return iEditType; }
    void OnActivate() override { Record("OnActivate"); }
    void OnDeactivate() override { Record("OnDeactivate"); }
    void OnParameterChanged(int a, int b, int c) override
    {
        Record("OnParameterChanged " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
#define SHELLTEST_PAGE_COMMAND(Name) \
    void Name() override             \
    {                                \
        if (bRecordCommands)         \
            Record(#Name);           \
        else                         \
            CBaseLayer::Name();      \
    }
    SHELLTEST_PAGE_COMMAND(OnCommandFileReport)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiReceive)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiTransmit)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiReceiveAll)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiTransmitAll)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiReceiveSelected)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiTransmitSelected)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiReceiveCurrent)
    SHELLTEST_PAGE_COMMAND(OnCommandMidiTransmitCurrent)
    SHELLTEST_PAGE_COMMAND(OnCommandEditClearWindowPosition)
#undef SHELLTEST_PAGE_COMMAND
    bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int x, int y, int flags) override
    {
        Record("right " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(flags));
        return bRightResult;
    }
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender) override
    {
        messages.push_back(message);
        fromSelf.push_back(sender == static_cast<CWindowManagerListener*>(this));
    }

    void Record(const std::string& call)
    {
        Calls().push_back("page." + call);
    }

    int iTicks = 0;
    int iIdles = 0;
    int iEditType = 0;
    bool bOpenOnCreate = true;
    bool bRecordCommands = false;
    bool bRightResult = true;
    uint32_t uFill = 0;
    std::vector<tagWindowMessage> messages;
    std::vector<bool> fromSelf;
};

// A window of any kind that records every area it paints.
template <class Window>
class CPaintCounting : public Window {
public:
    void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) override
    {
        asUpdates.push_back(*rect);
        Window::OnUpdate(ctx, rect);
    }
    std::vector<tagHfcRect> asUpdates;
};

// What a test window is: its kind, size, program and timbre, and the
// answers of its virtual operations.
struct tagTestWindowSetup {
    int32_t iKind = kWindowKindProgram;
    int iWidth = 200;
    int iHeight = 100;
    int iProgram = -1;
    int iTimbre = -1;
    int iEditType = 2;
    int iMode = 1;
    bool bOpenPage = true;
    // The window number when the window has no library window to take it
    // from.
    int32_t iLibraryNumber = 0;
};

// An editing window made as every editing window is made: parameter and
// position stored, the id from its library window, CBaseWindow::Create with
// its size, then on the tick, in the registry and initialised.
class CTestWindow : public CBaseWindow {
public:
    bool Create(const char* title, int x, int y, const tagWindowParam& param, const tagTestWindowSetup& setup = {})
    {
        m_sSetup = setup;
        m_sWindowParam = param;
        m_iX = x;
        m_iY = y;
        m_iProgramIndex = setup.iProgram;
        m_iTimbre = setup.iTimbre;
        const int32_t library =
            param.pLibraryWindow != nullptr ? param.pLibraryWindow->GetWindowId().windowNumber : setup.iLibraryNumber;
        SetWindowId(library, 1, setup.iProgram, setup.iTimbre, setup.iKind, 0);
        const bool created = CBaseWindow::Create(title, x, y, setup.iWidth, setup.iHeight, kDocumentAttributes,
                                                 g_sGlobal.apMenuBar[1], param.pFrame);
        SetTimerActive(true);
        RegistToWindowManager();
        SetInitialized(true);
        return created;
    }
    using CBaseWindow::Create;
    bool OnCreate() override
    {
        if (!CBaseWindow::OnCreate())
            return false;
        auto* page = new CTestPage;
        page->iEditType = m_sSetup.iEditType;
        page->bOpenOnCreate = m_sSetup.bOpenPage;
        page->uFill = 0xFF30343Au;
        page->Create(0, 0, m_sSetup.iWidth, m_sSetup.iHeight, this);
        page->Show(false);
        SetMainLayer(page);
        return true;
    }
    void OnDestroy() override
    {
        Calls().push_back("destroy " + std::to_string(GetWindowId().kind));
        CBaseWindow::OnDestroy();
    }
    bool OnClose() override
    {
        Calls().push_back("close " + std::to_string(GetWindowId().kind));
        return bAllowClose && CBaseWindow::OnClose();
    }
    int GetEditType() override { return m_sSetup.iEditType; }
    int GetWindowX5520Mode() override { return m_sSetup.iMode; }
    void OnUpdate(CHfcDrawContext* ctx, tagHfcRect* rect) override
    {
        asUpdates.push_back(*rect);
        CBaseWindow::OnUpdate(ctx, rect);
    }
    CTestPage* Page() const { return static_cast<CTestPage*>(GetMainLayer()); }

    bool bAllowClose = true;
    // Every area painted, in order.
    std::vector<tagHfcRect> asUpdates;

private:
    tagTestWindowSetup m_sSetup;
};

// A stand-in for the library window: it owns the data (parameter words 2
// and 3 are itself), records what is forwarded to it, answers the save
// question as told (recording that it was asked) and lists itself with the
// frame's library windows while it exists.
class CStubLibraryWindow : public CTestWindow {
public:
    explicit CStubLibraryWindow(std::string name = "library") : sName(std::move(name)) {}

    bool Create(const char* title, int x, int y, CMdiFrameWindow* frame, CBankList* bankList = nullptr)
    {
        tagWindowParam param{frame, nullptr, this, this, nullptr, bankList};
        tagTestWindowSetup setup;
        setup.iKind = kWindowKindLibrary;
        setup.iEditType = 0;
        setup.iMode = 5;
        setup.iLibraryNumber =
            g_sGlobal.pWindowManager != nullptr ? g_sGlobal.pWindowManager->TakeNextWindowNumber() : 0;
        return CTestWindow::Create(title, x, y, param, setup);
    }
    using CTestWindow::Create;
    bool OnCreate() override
    {
        if (!CTestWindow::OnCreate())
            return false;
        if (GetFrameWindow() != nullptr)
            GetFrameWindow()->AddLibraryWindow(this);
        return true;
    }
    void OnDestroy() override
    {
        if (GetFrameWindow() != nullptr)
            GetFrameWindow()->DeleteLibraryWindow(this);
        CTestWindow::OnDestroy();
    }
    bool CheckSaveChanges() override
    {
        Record("asked");
        return bAnswer;
    }
    void SetModified(bool modified) override
    {
        bModified = modified;
        Record(std::string("SetModified ") + (modified ? "1" : "0"));
    }
    bool GetModified() override
    {
        Record("GetModified");
        return bModified;
    }
    void OnCommandSave() override { Record("OnCommandSave"); }
    void OnCommandLoad() override { Record("OnCommandLoad"); }
    void OnCommandSaveAs() override { Record("OnCommandSaveAs"); }
    void OnCommandMidiReceiveAllData() override { Record("OnCommandMidiReceiveAllData"); }
    void OnCommandMidiWriteAllData() override { Record("OnCommandMidiWriteAllData"); }

    void Record(const std::string& call) { Calls().push_back(sName + "." + call); }

    std::string sName;
    bool bAnswer = true;
    bool bModified = false;
};

}  // namespace shelltest
