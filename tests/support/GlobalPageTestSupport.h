// What the tests of the global settings page share: a library window with
// the global page's three layers from their factory, showing page 1, the
// MIDI manager on the loopback with the emulated instrument, a log of window
// messages, input through the window's real routing (window content
// coordinates) and the global record before and after an edit. Header only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/CCustomEditText.h"
#include "data/model/CGlobal.h"
#include "data/params/CVxGlobalAccessor.h"
#include "pages/CGlobalEditCcMapPageLayer.h"
#include "pages/CGlobalEditGlobalPageLayer.h"
#include "pages/CGlobalEditLayer.h"
#include "platform/qt/PlatWindow.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/LibraryWindowEnv.h"

namespace globaltest {

using Bytes = std::vector<uint8_t>;

class GlobalPageTest : public shelltest::LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        FillGlobalPageFactory(&m_sFactory);
        SetLibraryPageFactory(&m_sFactory);
        m_pHost = std::make_unique<CMidiTestHost>(m_pResource.get());
        m_pHost->pTimer = m_pTimer.get();
        m_pHost->pWindowManager = m_pRegistry.get();
        m_pRig = std::make_unique<CMidiTransactionRig>(m_pHost.get(), 0);
        ASSERT_TRUE(m_pRig->IsReady());
        m_pRig->manager->SetReplyTimeout(400);
        g_sGlobal.pMidiManager = m_pRig->manager.get();
        m_pRegistry->AddWindow(nullptr, &m_mMessages, tagWindowId{});
        m_pWindow = OpenNew();
        m_pWindow->ChangeCurrentPage(1, false);
        Settle();
        ASSERT_NE(Sheet(), nullptr);
        ASSERT_NE(CcMap(), nullptr);
        m_pWindow->SetModified(false);
        m_mMessages.messages.clear();
    }
    void TearDown() override
    {
        m_pRegistry->DeleteWindow(&m_mMessages);
        LibraryWindowEnv::TearDown();
        g_sGlobal.pMidiManager = nullptr;
        m_pRig.reset();
        m_pHost.reset();
    }

    CGlobalEditLayer* Frame() const { return dynamic_cast<CGlobalEditLayer*>(m_pWindow->GetGlobalEditLayer()); }
    CGlobalEditGlobalPageLayer* Sheet() const
    {
        return dynamic_cast<CGlobalEditGlobalPageLayer*>(m_pWindow->GetGlobalPageLayer(0));
    }
    CGlobalEditCcMapPageLayer* CcMap() const
    {
        return dynamic_cast<CGlobalEditCcMapPageLayer*>(m_pWindow->GetGlobalPageLayer(1));
    }
    CGlobal* Global() const { return m_pWindow->GetBankList()->GetGlobal(); }
    Bytes Record() const { return Bytes(Global()->GetDataPtr(), Global()->GetDataPtr() + CGlobal::kDataSize); }
    static CVxGlobalAccessor* Accessor() { return VxGetGlobalAccessor(); }
    int Get(int group, int index) const
    {
        return Accessor()->GetParameter(Global(), static_cast<uint32_t>(group), static_cast<uint32_t>(index));
    }
    void Set(int group, int index, int value)
    {
        Accessor()->SetParameter(Global(), static_cast<uint32_t>(group), static_cast<uint32_t>(index), value);
    }
    int32_t Library() const { return m_pWindow->GetLibraryId(); }
    // The record as the accessor leaves it with value alone written into
    // `before`.
    static Bytes ExpectedRecord(const Bytes& before, int group, int index, int value)
    {
        CGlobal copy;
        std::copy(before.begin(), before.end(), copy.GetDataPtr());
        Accessor()->SetParameter(&copy, static_cast<uint32_t>(group), static_cast<uint32_t>(index), value);
        return Bytes(copy.GetDataPtr(), copy.GetDataPtr() + CGlobal::kDataSize);
    }
    // The messages 17 delivered since the log was cleared, each checked to
    // be {17, this library, -1, -1}.
    int Messages17()
    {
        int count = 0;
        for (const tagWindowMessage& m : m_mMessages.Of(kWmGlobalParamChanged)) {
            EXPECT_TRUE(shelltest::SameMessage(m, kWmGlobalParamChanged, Library(), -1, -1, 0));
            ++count;
        }
        return count;
    }

    // ---- input through the window (window content coordinates)
    PlatWindow* Plat() const { return m_pWindow->GetPlatWindow(); }
    // The centre of a control of a layer, in the window.
    static tagHfcPoint InWindow(CHfcWindowLayer* layer, CHfcControl* control)
    {
        const tagHfcRect& r = control->GetRect();
        return tagHfcPoint{layer->GetRect().left + (r.left + r.right) / 2,
                           layer->GetRect().top + (r.top + r.bottom) / 2};
    }
    // A click on the header's background comes first, so that two presses
    // close together never make a double click.
    void Click(int x, int y)
    {
        PlatSimulateMouse(Plat(), 3, 1, kNeutral.x, kNeutral.y, 0);
        PlatSimulateMouse(Plat(), 1, 1, kNeutral.x, kNeutral.y, 0);
        PlatSimulateMouse(Plat(), 2, 1, kNeutral.x, kNeutral.y, 0);
        PlatSimulateMouse(Plat(), 3, 1, x, y, 0);
        PlatSimulateMouse(Plat(), 1, 1, x, y, 0);
        PlatSimulateMouse(Plat(), 2, 1, x, y, 0);
        Deliver();
    }
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        PlatSimulateMouse(Plat(), 4, 1, x, y, 0);
        PlatSimulateMouse(Plat(), 2, 1, x, y, 0);
        Deliver();
    }
    // One step up (down for a negative count) of the widget under the point.
    static constexpr uint32_t kShift = 0x02000000;
    void Step(int x, int y, int steps)
    {
        PlatSimulateMouse(Plat(), 3, 1, x, y, kShift);
        PlatSimulateWheel(Plat(), x, y, steps * 120, kShift);
        Deliver();
    }
    void StartEdit()
    {
        Deliver();
        m_mMessages.messages.clear();
        m_pWindow->SetModified(false);
        m_asBefore = Record();
    }

    static constexpr tagHfcPoint kNeutral{700, 60};

    tagLibraryPageFactory m_sFactory{};
    std::unique_ptr<CMidiTestHost> m_pHost;
    std::unique_ptr<CMidiTransactionRig> m_pRig;
    shelltest::CMessageLog m_mMessages;
    CLibraryWindow* m_pWindow = nullptr;
    Bytes m_asBefore;
};

}  // namespace globaltest
