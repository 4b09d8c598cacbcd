// The MIDI manager in the editor's shell: its host over the process-wide
// record with the real progress dialog. Cancel pressed in the dialog, the
// library window that must not close and the quit that must not happen while
// a transaction pumps events, the link to the program on the instrument and
// the echo to the MIDI monitor.
#include "shell/CAppMidiHost.h"

#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcAppBase.h"
#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CProgressDialog.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/EmulatedInstrument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using Emu = CEmulatedInstrument;

// Copies the raw kVxProgramRecordSize bytes of the program, so that gtest compares contents and
// prints bytes on a mismatch. p must not be null.
Bytes Record(CProgram* p)
{
    return Bytes(p->GetDataPtr(), p->GetDataPtr() + kVxProgramRecordSize);
}

// A library window that would close (and count it) if asked.
class CLibraryStandIn : public CHfcMdiChildWindow {
public:
    explicit CLibraryStandIn(int* closeAsked) : m_piCloseAsked(closeAsked) {}
    bool OnClose() override
    {
        ++*m_piCloseAsked;
        return true;
    }

private:
    // Points at a counter in the test, because the window deletes itself on closing and could not
    // be asked afterwards.
    int* m_piCloseAsked;
};

// Counts the quits that get through instead of ending the test process. The quit handler reaches
// it by way of CHfcAppBase::OnMacQuitApplication.
class CCountingApp : public CHfcApp {
public:
    int32_t OnMacQuit() override
    {
        ++iQuits;
        return 0;
    }
    int iQuits = 0;
};

// File-wide because the echo proc is a plain function pointer with no context argument. Entries
// outlive a test, so a test that uses it clears it first.
std::vector<std::pair<bool, Bytes>> g_echoes;
void RecordEcho(CMidiMonitorWindow*, bool sent, int32_t length, const uint8_t* bytes)
{
    g_echoes.emplace_back(sent, Bytes(bytes, bytes + length));
}

// Points the process-wide record at members of the fixture for one test, then puts the old record
// back. The member order matters: rig takes the address of host, so host comes first and is
// destroyed later, and the references below rig are bound to rig's own members.
class AppMidiHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole record is copied before any pointer in it is replaced. TearDown must restore
        // it, or the pointers would refer to members of a destroyed fixture.
        saved = g_sGlobal;
        engine = std::make_unique<CPslMessageDispatchEngine>();
        g_sGlobal.pResource = &res;
        g_sGlobal.pLogManager = &log;
        g_sGlobal.pMidiMonitorSemaphore = &monitorLock;
        g_sGlobal.pDispatchEngine = engine.get();
        g_sGlobal.iDialogCount = 0;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;

        g_sGlobal.pMidi = rig.port.get();
        g_sGlobal.pMidiManager = manager.get();
        ASSERT_TRUE(rig.IsReady());
    }

    void TearDown() override
    {
        // A transaction that opened its progress dialog must also have counted it out again by
        // now.
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        // The loopback thread reads the record while the ports are open.
        rig.Stop();
        g_sGlobal = saved;
        // The proc is static and would otherwise stay set for the next test.
        CAppMidiHost::SetMonitorEchoProc(nullptr);
    }

    CScriptedUi ui;
    tagAppGlobal saved{};
    CTNWResource res;
    CLogManager log;
    CEfSemaphore monitorLock{CHfcSemaphore::kPolicyFifo, 1, "MidiMonitorSemaphore"};
    std::unique_ptr<CPslMessageDispatchEngine> engine;
    CAppMidiHost host;
    CMidiTransactionRig rig{&host, 1};
    std::shared_ptr<PlatMidiLoopbackDevice>& device = rig.device;
    std::unique_ptr<CHfcMidi>& port = rig.port;
    std::unique_ptr<CMidiManager>& manager = rig.manager;
    CBankList& library = rig.library;
};

}  // namespace

TEST_F(AppMidiHostTest, CancelInTheProgressDialogWhileProgram57IsAwaitedStopsAfterIt)
{
    // Both script entries are queued beforehand because ReceiveAllData returns only when the
    // transaction is over. Program 57 still arrives after the press, so the loop below includes
    // 57, and 58 is the first one still equal to a cleared program.
    PlatScriptPushPressAtProgress(CProgressDialog::kItemCancel, 57);
    PlatScriptPushAlert(1);
    int32_t dialogs = -1;
    std::string title;
    // Runs inside ReceiveAllData, when the transaction pumps events. That is the only moment at
    // which the dialog can be seen, since the host holds none after the call.
    PlatPostToMainThread([&] {
        dialogs = g_sGlobal.iDialogCount;
        if (host.GetProgressDialog() != nullptr)
            title = host.GetProgressDialog()->GetDialogTitle().toStdString();
    });
    EXPECT_FALSE(manager->ReceiveAllData(&library, true));

    CProgramList* programs = library.GetProgramList();
    for (int32_t k = 0; k <= 57; ++k)
        ASSERT_EQ(Record(programs->GetProgram(k)), Emu::MakeProgramPattern(k)) << k;
    CProgram cleared;
    cleared.Clear();
    EXPECT_EQ(Record(programs->GetProgram(58)), Record(&cleared));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(title, res.GetLocalizedString("TitleReceiveAll").toStdString());
    EXPECT_EQ(host.GetProgressDialog(), nullptr);
    const PlatScriptPrompt box = PlatScriptPrompts().back();
    EXPECT_EQ(box.sMessage, res.GetLocalizedString("FailedReceiveAll").toStdString());
}

TEST_F(AppMidiHostTest, WhileATransactionPumpsEventsTheWindowStaysAndTheApplicationDoesNotQuit)
{
    CCountingApp app;
    PlatSetQuitHandler([&app] { return CHfcAppBase::OnMacQuitApplication(&app); });
    int closeAsked = 0;
    auto* window = new CLibraryStandIn(&closeAsked);
    ASSERT_TRUE(window->Create("Untitled", 40, 40, 300, 200, 1, nullptr, nullptr, nullptr));
    window->Show();
    bool busy = false;
    bool running = false;
    // Posted now but run by the pump inside ReceiveAllProgram. The close box and the quit
    // therefore arrive in mid transaction, and the two flags prove that they did.
    PlatPostToMainThread([&] {
        busy = CHfcModalBusy::IsBusy();
        running = manager->IsTransactionRunning();
        PlatSimulateCloseBox(window->GetPlatWindow());
        PlatRequestQuit();
    });
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager->ReceiveAllProgram(library.GetBank(CBank::kTypeProgram)));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(running);
    EXPECT_EQ(closeAsked, 0);
    EXPECT_EQ(app.iQuits, 0);
    EXPECT_TRUE(PlatIsWindowVisible(window->GetPlatWindow()));

    // Once it has ended both work again.
    PlatRequestQuit();
    EXPECT_EQ(app.iQuits, 1);
    PlatSimulateCloseBox(window->GetPlatWindow());
    PlatProcessPendingEvents();
    // The window has closed (and deleted itself).
    EXPECT_EQ(closeAsked, 1);
    // The handler holds a reference to the local app, so it is removed before app goes out of
    // scope.
    PlatSetQuitHandler(nullptr);
}

TEST_F(AppMidiHostTest, TheLinkToTheProgramOnTheInstrumentLivesInTheProcessWideRecord)
{
    CProgram* p = library.GetProgramList()->GetProgram(9);
    // Passed in with bSet 0; a successful send stores window 2, program 9 and the library in the
    // record and turns bSet to 1.
    const tagCurrentProgramInfo info{0, 2, 9, &library};
    ASSERT_TRUE(manager->SendProgramToCurrent(info, p, true));
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 1);
    EXPECT_EQ(g_sGlobal.sCurrent.iWindowNumber, 2);
    EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, 9);
    EXPECT_EQ(g_sGlobal.sCurrent.pBankList, &library);
    EXPECT_EQ(g_sGlobal.pCurrentProgram, p);
    int32_t index = -1, number = -1;
    // The outputs come as program index, then window number, the reverse of their order in
    // tagCurrentProgramInfo.
    EXPECT_EQ(host.GetCurrentProgram(&index, &number), p);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(number, 2);
}

TEST_F(AppMidiHostTest, MessagesReachTheMonitorOnlyWhileOneIsOpen)
{
    CAppMidiHost::SetMonitorEchoProc(&RecordEcho);
    g_echoes.clear();
    manager->SendParameterChange(1, 2, 3);
    EXPECT_TRUE(g_echoes.empty());

    int stand = 0;
    // A non-null pointer is what marks a monitor as open. The address of a local int will do here,
    // as RecordEcho ignores its window argument.
    g_sGlobal.pMidiMonitorWindow = reinterpret_cast<CMidiMonitorWindow*>(&stand);
    manager->SendParameterChange(1, 2, 3);
    ASSERT_EQ(g_echoes.size(), 1u);
    EXPECT_TRUE(g_echoes[0].first);
    EXPECT_EQ(g_echoes[0].second, CVxMidiProtocol::BuildParameterChange(0, 1, 2, 3));
    g_sGlobal.pMidiMonitorWindow = nullptr;
}

TEST_F(AppMidiHostTest, TheSearchAtStartUpUsesTheSettingsAndShowsItsProgress)
{
    g_sGlobal.bMidiDeviceAutoScan = true;
    manager->SetSearchTimeout(2000);
    EXPECT_TRUE(manager->MidiDeviceOpen());
    EXPECT_EQ(port->GetMidiInIndex(), 0);
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    // With the scan off, the device names in the record decide what is opened. The call reports
    // failure although the out port did open, so false does not mean that both ports are closed.
    g_sGlobal.bMidiDeviceAutoScan = false;
    std::strcpy(g_sGlobal.szMidiInDevice, "");
    std::strcpy(g_sGlobal.szMidiOutDevice, device->GetDestinationName().c_str());
    EXPECT_FALSE(manager->MidiDeviceOpen());
    EXPECT_TRUE(port->MidiOutIsOpen());
    EXPECT_FALSE(port->MidiInIsOpen());
}
