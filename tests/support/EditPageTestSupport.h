// What the tests of the program-editing pages share: the shell's services, a
// library of 200 programs owned by a stand-in library window, the MIDI
// manager on the loopback with the emulated instrument, the block accessor
// and drags, a log of window messages, and input through the page window's
// real routing (content coordinates are page coordinates: every editing page
// lies at 0, 0). The table helpers turn a page's controls one by one and
// report what the edit changed: the record bytes, the window message 7 and
// the parameter change the instrument received. Header only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/CCustomControl.h"
#include "controls/CCustomLed.h"
#include "data/midi/CVxMidiProtocol.h"
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcDrag.h"
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatInput.h"
#include "shell/CAppMidiHost.h"
#include "shell/CEditLayerBase.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

namespace edittest {

using shelltest::CMessageLog;
using shelltest::CStubLibraryWindow;

// What one edit left behind.
struct tagEditResult {
    std::vector<int> aiChangedBytes;               // offsets in the record, ascending
    std::vector<tagWindowMessage> asMessages7;     // window messages 7 delivered
    std::vector<std::vector<uint8_t>> asReceived;  // SysEx the instrument took, in order
};

class EditPageTest : public shelltest::ShellWindowEnv {
protected:
    static constexpr int kProgram = 7;
    // An address no parameter has.
    static constexpr int32_t kMarkerAddress = 0x3FFF;

    void SetUp() override
    {
        ShellWindowEnv::SetUp();
        ParamFuncInitialize();
        ASSERT_TRUE(CHfcDrag::Initialize());
        m_pBlocks = std::make_unique<CBlockAccessor>();
        m_mBanks.AddBank(CBank::kTypeProgram);
        m_mBanks.AddBank(CBank::kTypeGlobal);
        ASSERT_TRUE(m_mRig.IsReady());
        g_sGlobal.pMidi = m_mRig.port.get();
        g_sGlobal.pMidiManager = m_mRig.manager.get();
        m_pLibrary = new CStubLibraryWindow;
        ASSERT_TRUE(m_pLibrary->Create("Untitled", 0, 0, m_pFrame, &m_mBanks));
        m_pRegistry->AddWindow(nullptr, &m_mLog, tagWindowId{});
    }
    void TearDown() override
    {
        PlatDragSetTracker(nullptr);
        m_pRegistry->DeleteWindow(&m_mLog);
        ShellWindowEnv::TearDown();
        g_sGlobal.pMidiManager = nullptr;
        g_sGlobal.pMidi = nullptr;
        m_pBlocks.reset();
        CHfcDrag::Uninitialize();
        ParamFuncUninitialize();
    }

    // The six words an editing window gets from the program page of the
    // library (the program window stands in as the opener `parent`).
    tagWindowParam Param(CBaseWindow* parent = nullptr)
    {
        return tagWindowParam{m_pFrame, parent != nullptr ? parent : m_pLibrary, m_pLibrary, m_pLibrary, Bank(),
                              &m_mBanks};
    }
    CBank* Bank() { return m_mBanks.GetBank(CBank::kTypeProgram); }
    CProgram* Program(int index = kProgram) { return m_mBanks.GetProgramList()->GetProgram(index); }
    std::vector<uint8_t> Record(int index = kProgram)
    {
        const uint8_t* p = Program(index)->GetDataPtr();
        return std::vector<uint8_t>(p, p + CProgram::kRecordSize);
    }
    int32_t Library() const { return m_pLibrary->GetWindowId().windowNumber; }
    CVxProgramAccessor* Accessor() { return VxGetProgramAccessor(); }
    int Get(const tagVxCommonParamId& id, int index = kProgram) { return Accessor()->GetParameter(Program(index), id); }
    void Set(const tagVxCommonParamId& id, int value, int index = kProgram)
    {
        Accessor()->SetParameter(Program(index), id, value);
    }

    // Shown, in front and delivered, so that input reaches it.
    void Front(CBaseWindow* w)
    {
        w->Show();
        w->Activate();
        Deliver();
    }

    // ---- input through the window (page coordinates)
    static PlatWindow* Plat(CHfcWindow* w) { return w->GetPlatWindow(); }
    void MoveTo(CHfcWindow* w, int x, int y, uint32_t mods = 0) { PlatSimulateMouse(Plat(w), 3, 1, x, y, mods); }
    // A press near the one before would make a double click: a press on
    // the background far from both comes between them (at m_sNeutral, or
    // the window's bottom-right corner).
    void Press(CHfcWindow* w, int x, int y, uint32_t mods = 0)
    {
        if (std::abs(x - m_sLastPress.x) + std::abs(y - m_sLastPress.y) <= kDoubleClickDistance) {
            tagHfcRect client{0, 0, 0, 0};
            w->GetClientRect(&client);
            const tagHfcPoint n = m_sNeutral.x >= 0 ? m_sNeutral : tagHfcPoint{client.right - 2, client.bottom - 2};
            PlatSimulateMouse(Plat(w), 3, 1, n.x, n.y, 0);
            PlatSimulateMouse(Plat(w), 1, 1, n.x, n.y, 0);
            PlatSimulateMouse(Plat(w), 2, 1, n.x, n.y, 0);
            PlatSimulateMouse(Plat(w), 3, 1, x, y, mods);
        }
        m_sLastPress = tagHfcPoint{x, y};
        PlatSimulateMouse(Plat(w), 1, 1, x, y, mods);
    }
    void Release(CHfcWindow* w, int x, int y, uint32_t mods = 0) { PlatSimulateMouse(Plat(w), 2, 1, x, y, mods); }
    // Onto the point, pressed and let go there.
    void Click(CHfcWindow* w, int x, int y, uint32_t mods = 0)
    {
        MoveTo(w, x, y, mods);
        Press(w, x, y, mods);
        Release(w, x, y, mods);
    }
    // One notch up for a positive count: ten steps of a knob or field, one
    // with Shift (kShift).
    static constexpr uint32_t kShift = 0x02000000;
    void Wheel(CHfcWindow* w, int x, int y, int notches, uint32_t mods = 0)
    {
        MoveTo(w, x, y, mods);
        PlatSimulateWheel(Plat(w), x, y, notches * 120, mods);
    }
    static tagHfcPoint Centre(CHfcControl* c)
    {
        const tagHfcRect& r = c->GetRect();
        return tagHfcPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // ---- what an edit did
    void StartEdit()
    {
        Deliver();
        // What earlier steps sent (the program sent on activation among
        // them) is in before the edit's first byte.
        WaitForMarker();
        m_mLog.messages.clear();
        m_mLog.senders.clear();
        m_mRig.emu.ClearLog();
        m_asBefore = Record();
    }
    // After the edit: the messages delivered, and what the instrument took
    // up to a marker sent after the edit (the wire keeps the order, so
    // everything the edit sent is in, and nothing more is coming).
    tagEditResult EndEdit(size_t expected)
    {
        Deliver();
        tagEditResult r;
        const std::vector<uint8_t> after = Record();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != m_asBefore[i])
                r.aiChangedBytes.push_back(static_cast<int>(i));
        r.asMessages7 = m_mLog.Of(kWmProgramParamChanged);
        r.asReceived = WaitForMarker();
        EXPECT_EQ(r.asReceived.size(), expected);
        return r;
    }
    // Sends the marker and waits until the instrument has it; what came
    // in before it.
    std::vector<std::vector<uint8_t>> WaitForMarker()
    {
        const std::vector<uint8_t> marker =
            CVxMidiProtocol::BuildParameterChange(m_mRig.manager->GetChannel(), kMarkerAddress, kMarkerAddress, 0);
        const size_t seen = m_mRig.emu.GetReceivedSysEx().size();
        m_mRig.manager->SendParameterChange(kMarkerAddress, kMarkerAddress, 0);
        EXPECT_TRUE(m_mRig.emu.WaitForReceived(seen + 1, 5000));
        for (int pass = 0; pass < 500; ++pass) {
            std::vector<std::vector<uint8_t>> in = m_mRig.emu.GetReceivedSysEx();
            for (size_t i = 0; i < in.size(); ++i) {
                if (in[i] == marker) {
                    in.resize(i);
                    return in;
                }
            }
            m_mRig.emu.WaitForReceived(in.size() + 1, 10);
        }
        ADD_FAILURE() << "the marker did not arrive";
        return {};
    }
    // The 14 bytes of the change of id to value on the instrument's channel.
    static std::vector<uint8_t> ParameterChangeBytes(const tagVxCommonParamId& id, int value)
    {
        tagVxDeviceParamId address{0, 0};
        EXPECT_TRUE(VxGetIdConverter()->CommonToDevice(id, address));
        return CVxMidiProtocol::BuildParameterChange(0, address.a, address.b, value);
    }
    // The record as the accessor leaves it when it writes value alone into
    // the record before the edit: the bytes an edit of id may change.
    std::vector<uint8_t> ExpectedRecord(const tagVxCommonParamId& id, int value)
    {
        CProgram copy;
        std::memcpy(copy.GetDataPtr(), m_asBefore.data(), m_asBefore.size());
        Accessor()->SetParameter(&copy, id, value);
        return std::vector<uint8_t>(copy.GetDataPtr(), copy.GetDataPtr() + CProgram::kRecordSize);
    }
    // Checks one edit of id to value: the record is the one before with
    // value written, one message 7 {7, program, -1, library, -1}, and the
    // instrument took exactly the parameter change.
    void ExpectEdit(const tagEditResult& r, const tagVxCommonParamId& id, int value)
    {
        EXPECT_FALSE(r.aiChangedBytes.empty()) << "the record did not change";
        EXPECT_EQ(Record(), ExpectedRecord(id, value));
        ASSERT_EQ(r.asMessages7.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
        ASSERT_EQ(r.asReceived.size(), 1u);
        EXPECT_EQ(r.asReceived[0], ParameterChangeBytes(id, value));
    }

    // Turns control `index` of the page one step through the window's input
    // routing and checks the edit (ExpectEdit): knobs, fields and sliders
    // by one notch of the wheel with Shift (down at the maximum), switches
    // by a click, LEDs by a click on one that stands for another value
    // than the parameter's. The control must be enabled and of edit kind 0,
    // 1 or 2.
    void ExpectTurnEdits(CBaseWindow* w, CEditLayerBase* page, int index)
    {
        CCustomControl* c = page->GetCustomControl(index);
        CHfcControl* widget = page->GetControl(index);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->GetEnabled());
        const tagVxCommonParamId id = page->GetControlCommonId(c);
        const int before = Get(id);
        const int max = Accessor()->GetParameterMax(Program(), id);
        const tagHfcPoint p = Centre(widget);
        int expected = before;
        StartEdit();
        switch (c->GetControlType()) {
        case kCustomTypeKnob:
        case kCustomTypeEditText:
        case kCustomTypeSlider:
            expected = before < max ? before + 1 : before - 1;
            Wheel(w, p.x, p.y, before < max ? 1 : -1, kShift);
            break;
        case kCustomTypeSwitch:
            expected = 1 - before;
            Click(w, p.x, p.y);
            break;
        case kCustomTypeLed: {
            auto* led = dynamic_cast<CCustomLed*>(c);
            ASSERT_NE(led, nullptr);
            ASSERT_NE(led->GetLedValue(), before) << "an LED of another value is the one to press";
            expected = led->GetLedValue();
            Click(w, p.x, p.y);
            break;
        }
        default: FAIL() << "control type " << c->GetControlType() << " is not turned";
        }
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(Get(id), expected);
        ExpectEdit(r, id, expected);
        EXPECT_EQ(c->GetValue(), c->GetControlType() == kCustomTypeLed ? 1 : expected)
            << "the control shows what the page wrote";
    }

    // A parameter change the instrument itself reports over the wire, taken
    // while the setting ReceiveParameterChange is on and applied to the
    // program on the instrument (this library's program kProgram); true
    // once the program holds the value.
    bool InstrumentChanges(const tagVxCommonParamId& id, int value)
    {
        g_sGlobal.bReceiveParameterChange = true;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{1, Library(), kProgram, &m_mBanks};
        g_sGlobal.pCurrentProgram = Program();
        tagVxDeviceParamId address{0, 0};
        EXPECT_TRUE(VxGetIdConverter()->CommonToDevice(id, address));
        m_mRig.emu.SendParameterChange(address.a, address.b, value);
        EXPECT_TRUE(m_mRig.emu.WaitUntilIdle(5000));
        // The change crosses to the main thread as a posted message.
        for (int pass = 0; pass < 500 && Get(id) != value; ++pass) {
            Deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Deliver();
        return Get(id) == value;
    }

    CScriptedUi m_mUi;
    CBankList m_mBanks;
    CAppMidiHost m_mHost;
    CMidiTransactionRig m_mRig{&m_mHost, 0};
    std::unique_ptr<CBlockAccessor> m_pBlocks;
    CStubLibraryWindow* m_pLibrary = nullptr;
    CMessageLog m_mLog;
    std::vector<uint8_t> m_asBefore;
    // A background point of the page, -1: the window's bottom-right corner.
    tagHfcPoint m_sNeutral{-1, -1};
    tagHfcPoint m_sLastPress{-1000, -1000};
    // The platform's double-click distance (Manhattan), with a margin.
    static constexpr int kDoubleClickDistance = 16;
};

}  // namespace edittest
