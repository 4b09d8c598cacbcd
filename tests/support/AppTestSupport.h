// The application object under test: the editor's own CAppMain run in the
// test process (its Run, its event loop and its services), with a preferences
// folder of the test's own, the scripted mode for everything modal, seams
// for the services that must fail, and a scenario that runs once the loop
// does. Header only: the application tests include it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcPreferences.h"
#include "framework/services/CLogManager.h"
#include "platform/midi/PlatMidi.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMain.h"
#include "shell/CAppSettings.h"
#include "shell/CBaseWindow.h"
#include "shell/CLibraryWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "tests/support/CScriptedUi.h"

namespace apptest {

// Handles pending events until done() holds or limitMs have passed; the
// result of done() at the end.
inline bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < until) {
        PlatProcessPendingEvents(5);
        // What is awaited may come from another thread (the MIDI input).
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The application with the seams of the tests.
class CTestApp : public CAppMain {
public:
    std::function<CMMTimer*(CPslMessageDispatchEngine*)> fnNewTimer;
    std::function<CMidiManager*(CHfcMidi*, CAppMidiHost*)> fnNewMidiManager;
    std::function<CHfcPreferences*()> fnNewPreferences;
    std::vector<std::string> asStartupFiles;
    // The most library windows open at once (0: the editor's own).
    size_t iMaxOpenLibraries = 0;
    // Runs once the loop runs, before the start-up event is handled: the
    // scenario is the outermost handler, so that the start (and its nested
    // loops: the device search, the start-up receive) runs inside its waits
    // and never under them. The loop is ended after it when the scenario did
    // not quit.
    std::function<void(CTestApp& app)> fnScenario;
    bool bRan = false;

    ~CTestApp() override { *m_pAlive = false; }

    bool InitInstance() override
    {
        if (fnScenario) {
            // Queued ahead of the start-up event; dropped if the start fails
            // and the loop never runs.
            std::shared_ptr<bool> alive = m_pAlive;
            PlatPostToMainThread([this, alive] {
                if (*alive && m_bInitialised)
                    RunScenario();
            });
        }
        m_bInitialised = CAppMain::InitInstance();
        return m_bInitialised;
    }

    // Waits for the end of start-up; false (the test fails) when it did not
    // come.
    bool WaitForStartup(int limitMs = 10000)
    {
        return PumpUntil([this] { return IsStartupDone(); }, limitMs);
    }

    CLibraryWindow* Library(int index) const
    {
        CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
        return frame != nullptr ? dynamic_cast<CLibraryWindow*>(frame->GetLibraryWindow(index)) : nullptr;
    }

protected:
    CMMTimer* NewTimer(CPslMessageDispatchEngine* engine) override
    {
        return fnNewTimer ? fnNewTimer(engine) : CAppMain::NewTimer(engine);
    }
    CMidiManager* NewMidiManager(CHfcMidi* port, CAppMidiHost* host) override
    {
        return fnNewMidiManager ? fnNewMidiManager(port, host) : CAppMain::NewMidiManager(port, host);
    }
    CHfcPreferences* CreatePreferences() override
    {
        return fnNewPreferences ? fnNewPreferences() : CAppMain::CreatePreferences();
    }
    std::vector<std::string> GetStartupFiles() override { return asStartupFiles; }
    size_t GetMaxOpenLibraries() const override
    {
        return iMaxOpenLibraries != 0 ? iMaxOpenLibraries : CAppMain::GetMaxOpenLibraries();
    }

private:
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    bool m_bInitialised = false;

    void RunScenario()
    {
        bRan = true;
        fnScenario(*this);
        // A scenario that failed half way must not leave the loop running.
        PlatEventLoopQuit(0);
    }
};

// A test of the application: its own preferences folder and scratch folder
// (XDG_CONFIG_HOME), the scripted mode, no MIDI system unless the test sets
// one, the record as it was afterwards.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sSaved = g_sGlobal;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadConfig = old != nullptr;
        if (m_bHadConfig)
            m_sOldConfig = old;
        char folder[] = "/tmp/tl2apptestXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sFolder = folder;
        ::setenv("XDG_CONFIG_HOME", m_sFolder.c_str(), 1);
        ASSERT_TRUE(PlatEventLoopInitialise());
        m_pUi = std::make_unique<CScriptedUi>();
        PlatMidiSetBackend(PlatMidiCreateBackend(PlatMidiBackendKind::None));
    }

    void TearDown() override
    {
        // What a start that failed posted and never ran goes now: its engine
        // is gone, and a new one at the same address must not take it.
        PlatProcessPendingEvents();
        m_pUi.reset();
        PlatMidiSetBackend(nullptr);
        g_sGlobal = m_sSaved;
        if (m_bHadConfig)
            ::setenv("XDG_CONFIG_HOME", m_sOldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_sFolder, ignored);
    }

    // A stored setting, read back from the domain (missing: fallback).
    static int32_t StoredInteger(const char* key, int32_t fallback)
    {
        CHfcPreferences prefs;
        prefs.Open(kAppPreferencesDomain);
        const int32_t value = prefs.ReadInteger(key, fallback);
        prefs.Close();
        return value;
    }
    // Settings stored before the program starts.
    static void Store(const std::vector<std::pair<const char*, int32_t>>& values)
    {
        CHfcPreferences prefs;
        ASSERT_TRUE(prefs.Open(kAppPreferencesDomain));
        for (const auto& v : values)
            prefs.WriteInteger(v.first, v.second);
        prefs.Synchronize();
        prefs.Close();
    }
    bool PreferencesFileExists() const
    {
        return std::filesystem::exists(m_sFolder + "/" + kAppPreferencesDomain + ".json");
    }
    // A path in the test's scratch folder.
    std::string PathOf(const std::string& name) const { return m_sFolder + "/" + name; }

    std::string m_sFolder;
    tagAppGlobal m_sSaved{};
    std::unique_ptr<CScriptedUi> m_pUi;

private:
    bool m_bHadConfig = false;
    std::string m_sOldConfig;
};

// The status log's newest lines, without their time stamps.
inline std::vector<std::string> NewestLogLines(int count)
{
    return g_sGlobal.pLogManager != nullptr ? LogLines(*g_sGlobal.pLogManager, count) : std::vector<std::string>{};
}

inline bool LogHas(const std::string& text)
{
    for (const std::string& line : NewestLogLines(CLogManager::kLineCount))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace apptest
