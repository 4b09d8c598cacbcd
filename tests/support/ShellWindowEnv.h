// The shell's process-wide services for the tests of windows and pages: the
// event loop and the mouse and key singletons, the bitmap registry over the
// resources the build drew, the dispatch engine, the window registry, the
// 60 ms tick (ticked by hand), the locks, the status log and the frame
// window, all entered in g_sGlobal as the application enters them. Quit
// requests are counted instead of ending anything. Header only: the shell
// tests include it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMidiHost.h"
#include "shell/CBaseWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CResourceManager.h"
#include "tests/framework/hfc/WindowTestSupport.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/PixelSupport.h"
#include "tests/support/PngFile.h"

namespace shelltest {

// Records every window message it hears.
class CMessageLog : public CWindowManagerListener {
public:
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender) override
    {
        messages.push_back(message);
        senders.push_back(sender);
    }
    std::vector<tagWindowMessage> Of(int32_t id) const
    {
        std::vector<tagWindowMessage> found;
        for (const tagWindowMessage& m : messages)
            if (m.id == id)
                found.push_back(m);
        return found;
    }
    std::vector<tagWindowMessage> messages;
    std::vector<CWindowManagerListener*> senders;
};

inline bool SameMessage(const tagWindowMessage& m, int32_t id, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
    return m.id == id && m.p1 == p1 && m.p2 == p2 && m.p3 == p3 && m.p4 == p4;
}

// The MIDI manager on the loopback with the emulated instrument, its host
// the editor's own (the link to the program on the instrument and the
// monitor's echo through g_sGlobal), entered in g_sGlobal while it lives.
// Made after the window environment's SetUp, gone before its TearDown.
class CShellMidi {
public:
    CShellMidi()
    {
        EXPECT_TRUE(rig.IsReady());
        g_sGlobal.pMidi = rig.port.get();
        g_sGlobal.pMidiManager = rig.manager.get();
    }
    ~CShellMidi()
    {
        g_sGlobal.pMidiManager = nullptr;
        g_sGlobal.pMidi = nullptr;
        CAppMidiHost::SetMonitorEchoProc(nullptr);
    }
    CShellMidi(const CShellMidi&) = delete;
    CShellMidi& operator=(const CShellMidi&) = delete;

    std::vector<uint8_t> EditBuffer() const { return rig.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer); }

    CScriptedUi ui;
    CAppMidiHost host;
    CMidiTransactionRig rig{&host, 0};
};

class ShellWindowEnv : public hfctest::WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        m_sSaved = g_sGlobal;
        ASSERT_NE(CResourceManager::CreateInstance(false), nullptr);
        m_pEngine = std::make_unique<CPslMessageDispatchEngine>();
        m_pRegistry = std::make_unique<CWindowManager>(m_pEngine.get());
        ASSERT_TRUE(m_pRegistry->Create());
        m_pTimer = std::make_unique<CMMTimer>(m_pEngine.get());
        ASSERT_TRUE(m_pTimer->Create());
        m_pLog = std::make_unique<CLogManager>();
        g_sGlobal.pDispatchEngine = m_pEngine.get();
        g_sGlobal.pWindowManager = m_pRegistry.get();
        g_sGlobal.pTimer = m_pTimer.get();
        g_sGlobal.pLogManager = m_pLog.get();
        InstallAppGlobalServiceHooks();
        g_sGlobal.pSemaphore = &m_mSemaphore;
        g_sGlobal.pTimerSemaphore = &m_mTimerSemaphore;
        g_sGlobal.pMidiMonitorSemaphore = &m_mMonitorSemaphore;
        g_sGlobal.pValueLayerSemaphore = &m_mValueSemaphore;
        g_sGlobal.bShowTipsLayer = true;
        g_sGlobal.bShowValueLayer = false;
        g_sGlobal.iBackgroundColourInUse = 0;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;
        g_sGlobal.pMidiMonitorWindow = nullptr;
        g_sGlobal.pStatusLogWindow = nullptr;
        g_sGlobal.pVersionInfoWindow = nullptr;
        g_sGlobal.sMidiMonitorWindow = tagToolWindowSetting{0, -1, -1};
        g_sGlobal.sStatusLogWindow = tagToolWindowSetting{0, -1, -1};
        PlatSetQuitHandler([this] {
            ++m_iQuitRequests;
            return 0;
        });
        m_pFrame = MakeFrame();
        ASSERT_TRUE(m_pFrame->Create("Tolvane 2 Sound Editor", 0, 0, 800, 600, 0, nullptr));
        g_sGlobal.pFrameWindow = m_pFrame;
    }

    void TearDown() override
    {
        Deliver();
        // Whatever a test left open closes now, newest first, without asking.
        if (m_pFrame != nullptr) {
            while (m_pFrame->GetWindowCount() > 0) {
                const int count = m_pFrame->GetWindowCount();
                CBaseWindow* w = m_pFrame->GetWindow(count - 1);
                if (w->GetPlatWindow() != nullptr)
                    w->CHfcWindow::Destroy();
                if (m_pFrame->GetWindowCount() == count)
                    m_pFrame->removeWindow(w);
            }
        }
        Deliver();
        PlatSetQuitHandler(nullptr);
        delete m_pFrame;
        m_pFrame = nullptr;
        g_sGlobal = m_sSaved;
        RemoveAppGlobalServiceHooks();
        m_pLog.reset();
        m_pTimer.reset();
        m_pRegistry.reset();
        m_pEngine.reset();
        while (CResourceManager::GetRefCount() > 0)
            CResourceManager::DestroyInstance();
        WindowEnv::TearDown();
    }

    // The frame of the test (a test may make its own kind).
    virtual CMdiFrameWindow* MakeFrame() { return new CMdiFrameWindow; }

    // Window messages and posted deletions run now.
    void Deliver() { PlatProcessPendingEvents(); }
    // One 60 ms tick of every window on it.
    void Tick() { m_pTimer->OnPslTimer(m_pTimer->GetMainTimerId()); }

    // The composed image of a window as a PNG in TL2_RENDER_DIR, when set.
    static void Render(CHfcWindow* window, const std::string& name)
    {
        const char* dir = std::getenv("TL2_RENDER_DIR");
        if (dir == nullptr || window == nullptr)
            return;
        EXPECT_TRUE(WritePngFile(std::string(dir) + "/" + name + ".png", *window->GetImage())) << name;
    }
    // A part of the composed window image enlarged three times, to look at
    // its pixels, as a PNG in TL2_RENDER_DIR, when set.
    static void RenderDetail(CHfcWindow* window, const std::string& name, int x, int y, int w, int h)
    {
        const char* dir = std::getenv("TL2_RENDER_DIR");
        if (dir == nullptr || window == nullptr)
            return;
        CHfcBmp part;
        ASSERT_TRUE(part.Create(w, h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                part.SetPixel(i, j, window->GetImage()->GetPixel(x + i, y + j));
        EXPECT_TRUE(WritePngFile(std::string(dir) + "/" + name + ".png", *pixeltest::Enlarged(part, 3))) << name;
    }

    tagAppGlobal m_sSaved{};
    std::unique_ptr<CPslMessageDispatchEngine> m_pEngine;
    std::unique_ptr<CWindowManager> m_pRegistry;
    std::unique_ptr<CMMTimer> m_pTimer;
    std::unique_ptr<CLogManager> m_pLog;
    CEfSemaphore m_mSemaphore{CHfcSemaphore::kPolicyFifo, 1, "Semaphore"};
    CEfSemaphore m_mTimerSemaphore{CHfcSemaphore::kPolicyFifo, 1, "TimerSemaphore"};
    CEfSemaphore m_mMonitorSemaphore{CHfcSemaphore::kPolicyFifo, 1, "MidiMonitorSemaphore"};
    CEfSemaphore m_mValueSemaphore{CHfcSemaphore::kPolicyFifo, 1, "ValueLayerSemaphore"};
    CMdiFrameWindow* m_pFrame = nullptr;
    int m_iQuitRequests = 0;
};

}  // namespace shelltest
