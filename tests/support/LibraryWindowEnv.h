// The services a library window works with, for the tests of the library
// window, its page tabs and its program list: the shell's window services
// (ShellWindowEnv), the parameter tables and initial data, the shipped
// localised strings, the file manager, "ProgressSemaphore", the block
// accessor, drag and drop, the modify gate open, scripted answers for everything modal and
// a temporary folder. Header only: the shell tests include it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/InitialData.h"
#include "data/params/ParamFunc.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatScript.h"
#include "shell/CFileManager.h"
#include "shell/CLibraryWindow.h"
#include "shell/CPageSelectLayer.h"
#include "shell/CProgramListLayer.h"
#include "shell/LibraryPageFactory.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/ShellWindowEnv.h"

namespace shelltest {

class LibraryWindowEnv : public ShellWindowEnv {
protected:
    static void SetUpTestSuite()
    {
        ParamFuncInitialize();
        StructInitialize();
    }
    static void TearDownTestSuite()
    {
        StructUninitialize();
        ParamFuncUninitialize();
    }

    void SetUp() override
    {
        ShellWindowEnv::SetUp();
        CHfcDrag::Initialize();
        char folder[] = "/tmp/tl2-library-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sDir = folder;
        m_pUi = std::make_unique<CScriptedUi>();
        m_pResource = std::make_unique<CTNWResource>();
        ASSERT_TRUE(m_pResource->IsLoaded());
        g_sGlobal.pResource = m_pResource.get();
        m_pFiles = std::make_unique<CFileManager>();
        g_sGlobal.pFileManager = m_pFiles.get();
        g_sGlobal.pProgressSemaphore = &m_mProgressSemaphore;
        m_pBlocks = std::make_unique<CBlockAccessor>();
        g_sGlobal.pBlockAccessor = m_pBlocks.get();
        g_sGlobal.bModifyGate = true;
        g_sGlobal.bAutoDumpEnabled = true;
        g_sGlobal.iDialogCount = 0;
        s_asDebug.clear();
        CLibraryWindow::SetDebugSink([](const char* text) { s_asDebug.push_back(text); });
    }

    void TearDown() override
    {
        ShellWindowEnv::TearDown();
        CHfcDrag::Uninitialize();
        CLibraryWindow::SetDebugSink(nullptr);
        SetLibraryPageFactory(nullptr);
        m_pBlocks.reset();
        m_pFiles.reset();
        m_pResource.reset();
        m_pUi.reset();
        const std::string command = "rm -rf '" + m_sDir + "'";
        (void)std::system(command.c_str());
    }

    // A new library window, filled as the application fills one ("Untitled",
    // at (0, 0) unless told), shown and brought to the front.
    CLibraryWindow* OpenNew(int x = 0, int y = 0)
    {
        auto* window = new CLibraryWindow;
        EXPECT_TRUE(window->Create("Untitled", x, y, Param(), false));
        window->CreateNewBankList();
        window->Show();
        window->Activate();
        return window;
    }
    // A library window created but not filled: the caller fills it.
    CLibraryWindow* Made()
    {
        auto* window = new CLibraryWindow;
        EXPECT_TRUE(window->Create("Untitled", 0, 0, Param(), false));
        return window;
    }
    tagWindowParam Param() const { return tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, nullptr, nullptr}; }

    // The window drawn as it is after its pending work and one tick.
    void Settle()
    {
        Deliver();
        Tick();
        Deliver();
    }

    std::string Path(const std::string& name) const { return m_sDir + "/" + name; }
    std::string Text(const std::string& key) const { return m_pResource->GetLocalizedString(key).toStdString(); }
    std::string Title(CBaseWindow* window) const { return window->GetTitleUnicode().toStdString(); }
    std::vector<PlatScriptPrompt> Prompts(PlatScriptKind kind) const
    {
        std::vector<PlatScriptPrompt> out;
        for (const PlatScriptPrompt& p : PlatScriptPrompts())
            if (p.eKind == kind)
                out.push_back(p);
        return out;
    }
    std::vector<std::string> Log(int count = CLogManager::kLineCount) { return LogLines(*m_pLog, count); }

    static inline std::vector<std::string> s_asDebug;

    std::string m_sDir;
    std::unique_ptr<CScriptedUi> m_pUi;
    std::unique_ptr<CTNWResource> m_pResource;
    std::unique_ptr<CFileManager> m_pFiles;
    std::unique_ptr<CBlockAccessor> m_pBlocks;
    CEfSemaphore m_mProgressSemaphore{CHfcSemaphore::kPolicyFifo, 1, "ProgressSemaphore"};
};

}  // namespace shelltest
