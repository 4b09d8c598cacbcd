// A library window with its program list for the tests of the list's input,
// commands, transfers, drags and clipboard: the list's cells by index, the
// programs told apart by name, presses and keys sent to the list, the
// window messages it sends, and the MIDI manager on the loopback with the
// emulated instrument. Header only: the shell tests include it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "shell/CProgramListLayer.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/LibraryWindowEnv.h"

namespace shelltest {

class ProgramListEnv : public LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        m_pRegistry->AddWindow(nullptr, &m_mMessages, tagWindowId{});
        m_pHost = std::make_unique<CMidiTestHost>(m_pResource.get());
        m_pHost->pTimer = m_pTimer.get();
        m_pHost->pWindowManager = m_pRegistry.get();
        m_pRig = std::make_unique<CMidiTransactionRig>(m_pHost.get(), 0);
        ASSERT_TRUE(m_pRig->IsReady());
        m_pRig->manager->SetReplyTimeout(400);
        g_sGlobal.pMidiManager = m_pRig->manager.get();
        m_pWindow = OpenNew();
        m_pList = m_pWindow->GetProgramListLayer();
        ASSERT_NE(m_pList, nullptr);
        NamePrograms(m_pWindow);
        Settle();
        m_mMessages.messages.clear();
        m_mMessages.senders.clear();
    }
    void TearDown() override
    {
        m_pRegistry->DeleteWindow(&m_mMessages);
        LibraryWindowEnv::TearDown();
        g_sGlobal.pMidiManager = nullptr;
        m_pRig.reset();
        m_pHost.reset();
    }

    // Every program named after its place ("P000" ... "P199", or with
    // another letter), so that an order can be read back by name.
    static void NamePrograms(CLibraryWindow* window, char letter = 'P')
    {
        CProgramList* programs = window->GetBankList()->GetProgramList();
        for (int i = 0; i < 200; ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "%c%03d", letter, i);
            programs->GetProgram(i)->SetProgramName(name);
            programs->GetProgram(i)->UpdateBackup();
        }
    }
    CProgram* Program(int i, CLibraryWindow* window = nullptr)
    {
        return (window != nullptr ? window : m_pWindow)->GetBankList()->GetProgramList()->GetProgram(i);
    }
    std::string Name(int i, CLibraryWindow* window = nullptr) { return Program(i, window)->GetProgramName(); }
    static std::string NameOf(int i, char letter = 'P')
    {
        char name[16];
        std::snprintf(name, sizeof(name), "%c%03d", letter, i);
        return name;
    }
    // Exactly these programs selected.
    void Select(const std::vector<int>& indices)
    {
        m_pList->ClearSelectedFlag();
        for (int i : indices)
            m_pList->SelectCell(i, 1);
    }
    bool Selected(int i) const { return (m_pList->GetCellFlag(i) & CProgramListLayer::kCellSelected) != 0; }
    std::vector<int> Selection() const
    {
        std::vector<int> out;
        for (int i = 0; i < 200; ++i)
            if (Selected(i))
                out.push_back(i);
        return out;
    }
    // The middle of program i's cell on the current page (layer points).
    void CellPoint(int i, int* x, int* y, CProgramListLayer* list = nullptr) const
    {
        CProgramListLayer* l = list != nullptr ? list : m_pList;
        int cx = 0;
        int cy = 0;
        EXPECT_TRUE(l->GetCellPosition(i, &cx, &cy)) << "program " << i << " is not on the page";
        *x = cx + 10;
        *y = cy + 6;
    }
    void FavoritePoint(int slot, int* x, int* y) const
    {
        m_pList->GetFavoritePosition(slot, x, y);
        *x += 10;
        *y += 6;
    }
    // A plain left click on program i, with modifiers (1 Shift, 2 Command).
    void ClickCell(int i, int modifiers = 0)
    {
        int x = 0;
        int y = 0;
        CellPoint(i, &x, &y);
        m_pList->OnHfcMouseLButtonDown(nullptr, x, y, modifiers);
        m_pList->OnHfcMouseLButtonUp(nullptr, x, y, modifiers);
    }
    void Key(int code) { m_pList->OnHfcKeyChar(nullptr, code, 0); }
    int Sent(int32_t id) { return static_cast<int>(m_mMessages.Of(id).size()); }
    // The programs sent to (or received from) the instrument's edit buffer
    // so far, counted on the main thread as the manager finished each.
    int Dumps() const { return m_pHost->iCurrentLinkCount; }

    CLibraryWindow* m_pWindow = nullptr;
    CProgramListLayer* m_pList = nullptr;
    CMessageLog m_mMessages;
    std::unique_ptr<CMidiTestHost> m_pHost;
    std::unique_ptr<CMidiTransactionRig> m_pRig;
};

}  // namespace shelltest
