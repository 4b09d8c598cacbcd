// The MIDI manager's ports (by saved name or by the device search), the
// device search itself, and the parameter changes the instrument reports,
// applied on the main thread with their window messages.
#include "data/midi/CDeviceLister.h"
#include "data/midi/CMidiManager.h"

#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/platform/qt/PumpUntil.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/EmulatedInstrument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using Emu = CEmulatedInstrument;

// Keeps the window messages it receives.
class CMessageLog : public CWindowManagerListener {
public:
    // Messages are kept in order of arrival, and the tests compare that order as well as the ids.
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*) override
    {
        messages.push_back(message);
    }
    std::vector<tagWindowMessage> messages;
};

// A device that answers a device-search request with the given replies
// (echo taken from the request unless fixed).
class CSearchAnswerer {
public:
    // With the default of -1 each reply carries the echo number of the request it answers. A value
    // of 0 or more is sent instead, to play a device that answers with a number nobody asked for.
    CSearchAnswerer(PlatMidiLoopback& loopback, const std::string& name, std::vector<tagVxSearchReply> replies,
                    int32_t fixedEcho = -1)
        : m_aReplies(std::move(replies)), m_iFixedEcho(fixedEcho)
    {
        m_pDevice = loopback.AttachDevice(name);
        // The callback gets a plain pointer. A shared pointer kept in the device's own callback
        // would make the device own itself, and it would never be freed.
        PlatMidiLoopbackDevice* raw = m_pDevice.get();
        m_pDevice->SetReceiveProc([this, raw](const uint8_t* d, size_t n) {
            int32_t echo = 0;
            if (!CVxMidiProtocol::IsSearchRequest(d, int32_t(n), &echo))
                return;
            // Taken by value, so that setting the echo does not alter the stored reply.
            for (tagVxSearchReply r : m_aReplies) {
                r.echo = uint8_t(m_iFixedEcho >= 0 ? m_iFixedEcho : echo);
                raw->Send(CVxMidiProtocol::BuildSearchReply(r));
            }
        });
    }
    // The callback holds this object's address, and others may keep the shared device alive
    // longer. It is therefore removed before the members are destroyed.
    ~CSearchAnswerer() { m_pDevice->SetReceiveProc(nullptr); }
    std::shared_ptr<PlatMidiLoopbackDevice> m_pDevice;

private:
    std::vector<tagVxSearchReply> m_aReplies;
    int32_t m_iFixedEcho;
};

class MidiPortsTest : public ::testing::Test {
protected:
    // Built from the bottom up, as each part takes a pointer to an earlier one: the dispatch
    // engine, the window manager on it, the loopback, the port on that, and last the manager with
    // the port and the host. The global pointers are set before any of these is created.
    void SetUp() override
    {
        g_sGlobal.pResource = &res;
        g_sGlobal.pLogManager = &log;
        InstallAppGlobalServiceHooks();
        engine = std::make_unique<CPslMessageDispatchEngine>();
        windows = std::make_unique<CWindowManager>(engine.get());
        ASSERT_TRUE(windows->Create());
        host.pWindowManager = windows.get();
        loopback = PlatMidiLoopback::Create();
        port = std::make_unique<CHfcMidi>(loopback);
        ASSERT_TRUE(port->Create("TL2SoundEditor"));
        manager = std::make_unique<CMidiManager>(port.get(), &host);
        ASSERT_TRUE(manager->Create());
        // Kept short, since a search may have to wait for devices that do not answer. Tests with a
        // slower device set a longer time.
        manager->SetSearchTimeout(200);
    }

    // The manager goes first because it was given plain pointers to the port and the host, and the
    // window manager goes before its engine. The globals are cleared because they point at members
    // of this fixture.
    void TearDown() override
    {
        manager.reset();
        port.reset();
        windows.reset();
        engine.reset();
        g_sGlobal.pResource = nullptr;
        g_sGlobal.pLogManager = nullptr;
        RemoveAppGlobalServiceHooks();
    }

    CScriptedUi ui;
    CTNWResource res;
    CLogManager log;
    // Takes the address of res, so it has to be declared after it.
    CMidiTestHost host{&res};
    std::unique_ptr<CPslMessageDispatchEngine> engine;
    std::unique_ptr<CWindowManager> windows;
    std::shared_ptr<PlatMidiLoopback> loopback;
    std::unique_ptr<CHfcMidi> port;
    std::unique_ptr<CMidiManager> manager;
};

}  // namespace

TEST_F(MidiPortsTest, SavedPortNamesOpenThePortsAndSayWhichInTheLog)
{
    Emu emu;
    auto device = emu.AttachTo(*loopback, "Tolvane 2");
    struct Case {
        const char* name;
        std::string in;
        std::string out;
        bool open;
        std::vector<std::string> lines;
    };
    const std::string src = device->GetSourceName();
    const std::string dst = device->GetDestinationName();
    // In the third case the input fails but the output is opened and logged all the same. The call
    // still returns false, as it needs both sides.
    const Case cases[] = {
        {"both names", src, dst, true, {"MIDI input port:  " + src, "MIDI output port:  " + dst}},
        {"no names: nothing opened, nothing logged as opened", "", "", false, {}},
        {"an input that is not there",
         "Gone - MIDI Out",
         dst,
         false,
         {"Failed to open MIDI input port. (Gone - MIDI Out)", "MIDI output port:  " + dst}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.ClearLog();
        // Turns the search off, so that MidiDeviceOpen uses the two names set here.
        host.bAutoScan = false;
        host.sInDevice = c.in;
        host.sOutDevice = c.out;
        EXPECT_EQ(manager->MidiDeviceOpen(), c.open);
        EXPECT_EQ(manager->IsMidiEnabled(), c.open);
        EXPECT_EQ(LogLines(log, CLogManager::kLineCount), c.lines);
    }
    // An index that is not there: the port-open error, no log line.
    log.ClearLog();
    // The answer to the alert is queued before the call that shows it.
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->MidiInOpenByIndex(7));
    const PlatScriptPrompt p = PlatScriptPrompts().back();
    EXPECT_EQ(p.sTitle, res.GetLocalizedString("TitlePortOpen").toStdString());
    EXPECT_EQ(p.sMessage, res.GetLocalizedString("MidiErrorOpenMidiInFailed").toStdString());
    EXPECT_TRUE(LogLines(log, CLogManager::kLineCount).empty());
    EXPECT_STREQ(manager->GetErrorText(), "CMidiManager::MidiInOpenByIndex : Can not open midi in device.");
}

TEST_F(MidiPortsTest, TheSearchOpensTheFirstInstrumentThatQualifies)
{
    // An old one (version 01FF) answers first, then the right one, with a
    // keyboard between them that never answers.
    Emu old;
    auto oldDevice = old.AttachTo(*loopback, "Old Tolvane");
    old.SetSearchReply(kVxSearchFamily, kVxSearchMember, 0x01FF, 1);
    auto keys = loopback->AttachEcho("Keys");
    Emu good(5);
    auto goodDevice = good.AttachTo(*loopback, "Tolvane 2");
    // A second instrument that qualifies too answers later: the list holds
    // the replies in order of arrival, and the first entry wins.
    Emu second(6);
    auto secondDevice = second.AttachTo(*loopback, "Tolvane 2 B");
    // The second instrument answers about 300 ms late. That is after the good one but inside the
    // search time of 1000 ms, so it does get into the list; the 200 ms from SetUp would end the
    // search before it answered.
    PlatMidiLinkTiming later;
    later.delayMs = 300;
    secondDevice->SetTimingToEditor(later);
    manager->SetSearchTimeout(1000);

    host.bAutoScan = true;
    EXPECT_TRUE(manager->MidiDeviceOpen());
    // Devices are numbered in the order they were attached: the old one is 0, the keyboard 1 and
    // the good one 2.
    EXPECT_EQ(port->GetMidiInIndex(), 2);
    EXPECT_EQ(port->GetMidiOutIndex(), 2);
    EXPECT_EQ(LogLines(log, CLogManager::kLineCount),
              (std::vector<std::string>{"MIDI input port:  " + goodDevice->GetSourceName(),
                                        "MIDI output port:  " + goodDevice->GetDestinationName()}));
    // The search result is not saved.
    EXPECT_TRUE(host.sInDevice.empty());

    // None qualifies: the not-found line, both sides closed.
    goodDevice->Detach();
    secondDevice->Detach();
    log.ClearLog();
    EXPECT_FALSE(manager->MidiDeviceOpen());
    EXPECT_EQ(LogLines(log, CLogManager::kLineCount),
              std::vector<std::string>{res.GetLocalizedString("MidiErrorDeviceNotFoundLog").toStdString()});
    EXPECT_FALSE(port->MidiInIsOpen());
    EXPECT_FALSE(port->MidiOutIsOpen());
}

TEST_F(MidiPortsTest, TheDeviceSearchCountsDestinationsAnsweredAndChecksTheEchoNumber)
{
    tagVxSearchReply reply{3, 1, 0, kVxSearchFamily, kVxSearchMember, 0x0200, 1};
    // Two instruments behind one merger answer destination 1 twice; the
    // keyboard on destination 2 never answers; a third device answers with
    // an echo number that names no destination we asked.
    CSearchAnswerer merger(*loopback, "Merger", {reply, reply});
    auto keys = loopback->AttachEcho("Keys");
    // Its echo number is 9, while there are just three destinations, so the reply is dropped: it
    // counts neither as a reply nor as an answered destination.
    CSearchAnswerer stray(*loopback, "Stray", {reply}, 9);

    CDeviceList list;
    CDeviceLister lister(150, &host, loopback);
    lister.Execute(list);
    EXPECT_EQ(lister.GetReplyCount(), 2);
    EXPECT_EQ(lister.GetAnsweredCount(), 1);
    ASSERT_EQ(list.GetNumDevices(), 2);
    CDeviceList::tagDeviceInfo info{};
    // Entry 1 is the second of the two replies. With two entries, index 2 is already past the end
    // and gives false.
    ASSERT_TRUE(list.GetDeviceInfo(1, info));
    // The merger was attached first, so its input and its output both have index 0.
    EXPECT_EQ(info.iInputIndex, 0);
    EXPECT_EQ(info.iOutputIndex, 0);
    EXPECT_EQ(info.iChannel, 3);
    EXPECT_EQ(info.iFlag, 1);
    EXPECT_EQ(info.iVersion1, 0x0200);
    EXPECT_STREQ(info.szInputName, merger.m_pDevice->GetSourceName().c_str());
    EXPECT_STREQ(info.szOutputName, merger.m_pDevice->GetDestinationName().c_str());
    EXPECT_FALSE(list.GetDeviceInfo(2, info));
    // The progress dialog of the search.
    EXPECT_EQ(host.sTitle, res.GetLocalizedString("TitleDeviceScan").toStdString());
    // The dialog's steps count answered destinations, not replies: the maximum is 1 although two
    // replies came.
    EXPECT_EQ(host.iMaximum, 1);
    EXPECT_EQ(host.aiProgress, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(host.iCloseCount, 1);

    // Replies of the wrong form are no replies.
    const Bytes good = CVxMidiProtocol::BuildSearchReply(reply);
    // Drops the last byte and then writes the end mark 0xF7 over the new last one. The result is a
    // properly ended message that is one byte too short, so the length is what gives it away.
    Bytes shortReply(good.begin(), good.end() - 1);
    shortReply.back() = 0xF7;
    Bytes notAReply = good;
    notAReply[3] = 0x02;
    for (const Bytes& b : {shortReply, notAReply})
        lister.TakeReply(0, b.data(), int32_t(b.size()));
    EXPECT_EQ(list.GetNumDevices(), 2);
}

TEST_F(MidiPortsTest, ASearchWithoutDestinationsSendsNothingAndKeepsTheList)
{
    CDeviceList list;
    // An entry from before the search. It has to survive, because with no destination to ask there
    // is no new result to replace it.
    list.AddDeviceInfo(CDeviceList::tagDeviceInfo{});
    CDeviceLister lister(5000, &host, loopback);
    lister.Execute(list);
    EXPECT_EQ(list.GetNumDevices(), 1);
    // The dialog is opened and closed once even though no step is shown.
    EXPECT_EQ(host.iOpenCount, 1);
    EXPECT_EQ(host.iCloseCount, 1);
    EXPECT_TRUE(host.aiProgress.empty());
}

TEST_F(MidiPortsTest, AParameterChangeFromTheInstrumentIsAppliedOnTheMainThread)
{
    // This fixture does not set up the parameter tables, so the test does it and undoes it at the
    // end.
    ParamFuncInitialize();
    Emu emu(4);
    auto device = emu.AttachTo(*loopback, "Tolvane 2");
    ASSERT_TRUE(manager->MidiInOpenByName(device->GetSourceName().c_str()));
    ASSERT_TRUE(manager->MidiOutOpenByName(device->GetDestinationName().c_str()));
    CMessageLog messages;
    // The window manager now knows the address of a local object, so it has to be unregistered
    // before the test ends.
    windows->AddWindow(nullptr, &messages, tagWindowId{});

    CProgram program;
    program.Clear();
    program.SetProgramName("Bright");
    // The host plays the application: it says which program is on the instrument and where it is
    // shown. The index 17 and the window 3 come back in the messages checked below.
    host.bCurrentSet = true;
    host.pCurrentProgram = &program;
    host.iCurrentIndex = 17;
    host.iCurrentWindow = 3;

    struct Case {
        const char* name;
        bool enabled;
        int32_t a, b, value;
        std::vector<int32_t> ids;  // window messages that follow
    };
    // The first two cases send the same change and differ in the switch alone. A name character
    // brings message 7 and then 2, another parameter just 7, and an address that does not convert
    // brings none.
    const Case cases[] = {
        {"name character 3 while off: ignored", false, 0, 3, 'X', {}},
        {"name character 3", true, 0, 3, 'X', {7, 2}},
        {"an address that does not convert", true, 99, 99, 1, {}},
        {"a parameter that is no name character", true, 0, 30, 2, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        host.bReceiveParameterChange = c.enabled;
        // A copy of the record, so that the test can also tell that nothing was changed in the
        // cases that expect no message.
        const Bytes before(program.GetDataPtr(), program.GetDataPtr() + kVxProgramRecordSize);
        emu.SendParameterChange(c.a, c.b, c.value);
        // The waits cover the instrument and its link. After them the change may still be queued
        // for the main thread, so events are pumped before the messages are read.
        ASSERT_TRUE(emu.WaitUntilIdle(5000));
        ASSERT_TRUE(device->WaitIdle(5000));
        // Delivered through the dispatch engine and then the window registry.
        for (int i = 0; i < 5; ++i)
            PlatProcessPendingEvents(10);
        std::vector<int32_t> ids;
        for (const tagWindowMessage& m : messages.messages)
            ids.push_back(m.id);
        EXPECT_EQ(ids, c.ids);
        const Bytes after(program.GetDataPtr(), program.GetDataPtr() + kVxProgramRecordSize);
        // The record changes exactly in those cases that send a message.
        EXPECT_EQ(before != after, !c.ids.empty());
    }
    // Character 3, counted from 0, is the "g" of "Bright", and it is replaced by "X".
    EXPECT_STREQ(program.GetProgramName(), "BriXht");
    EXPECT_EQ(GetProgramParameter(&program, 0, 30), 2);
    EXPECT_EQ(manager->GetChannel(), 4);

    // The window messages carry the program's index and library.
    messages.messages.clear();
    host.bReceiveParameterChange = true;
    // Called directly on the main thread, without the instrument. The messages still go through
    // the dispatch engine, so the test has to pump events until both have come.
    ASSERT_TRUE(manager->ApplyParameterChange(0, 0, 'C'));
    ASSERT_TRUE(plattest::PumpUntil([&] { return messages.messages.size() == 2; }));
    const tagWindowMessage m7 = messages.messages[0];
    const tagWindowMessage m2 = messages.messages[1];
    // Message 7 carries 3, the number of the current window, where message 2 has -1.
    EXPECT_EQ((std::vector<int32_t>{m7.id, m7.p1, m7.p2, m7.p3, m7.p4}), (std::vector<int32_t>{7, 17, -1, 3, -1}));
    EXPECT_EQ((std::vector<int32_t>{m2.id, m2.p1, m2.p2, m2.p3, m2.p4}), (std::vector<int32_t>{2, 17, -1, -1, 0}));

    // No program on the instrument: nothing.
    host.pCurrentProgram = nullptr;
    // Without a current program there is nothing to change, and the call returns false.
    EXPECT_FALSE(manager->ApplyParameterChange(0, 0, 'D'));
    windows->DeleteWindow(&messages);
    ParamFuncUninitialize();
}
