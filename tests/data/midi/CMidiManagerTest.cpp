// The MIDI manager's transactions end to end against the emulated instrument
// on the loopback: data, progress steps, log lines and alert texts, the
// instrument's faults, Cancel, and the late or doubled answers that must not
// move a program into the wrong slot.
#include "data/midi/CMidiManager.h"

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CTNWResource.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/CMidiTransactionRig.h"
#include "tests/support/CScriptedUi.h"
#include "tests/support/EmulatedInstrument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using Emu = CEmulatedInstrument;

constexpr int32_t kChannel = 2;

// Copies the record bytes, so that a state can be kept and compared after the program has changed.
Bytes Record(CProgram* p)
{
    return Bytes(p->GetDataPtr(), p->GetDataPtr() + kVxProgramRecordSize);
}

Bytes Record(CGlobal* g)
{
    return Bytes(g->GetDataPtr(), g->GetDataPtr() + kVxGlobalRecordSize);
}

std::string Text(CTNWResource& res, const std::string& key)
{
    return res.GetLocalizedString(juce::String(key)).toStdString();
}

class MidiManagerTest : public ::testing::Test {
protected:
    // Programmer name, comment and category are kept in the program, outside its record. Each
    // program gets its own values here so that a receive can be shown to replace the record and
    // leave them alone.
    void SetUp() override
    {
        g_sGlobal.pResource = &res;
        g_sGlobal.pLogManager = &log;
        InstallAppGlobalServiceHooks();
        ASSERT_TRUE(rig.IsReady());
        programs = library.GetProgramList();
        for (int32_t k = 0; k < kVxNumPrograms; ++k) {
            programs->GetProgram(k)->SetProgrammerName(("Author " + std::to_string(k)).c_str());
            programs->GetProgram(k)->SetComment("kept");
            programs->GetProgram(k)->SetCategory(k % 16);
        }
    }

    // The globals point at members of this fixture and must not outlive it.
    void TearDown() override
    {
        g_sGlobal.pResource = nullptr;
        g_sGlobal.pLogManager = nullptr;
        RemoveAppGlobalServiceHooks();
    }

    // The alert shown last (title, message, icon).
    PlatScriptPrompt LastAlert()
    {
        // With no prompt shown this gives an empty one, so the comparison fails with a clear
        // message where back() on an empty list would be undefined.
        const auto prompts = PlatScriptPrompts();
        return prompts.empty() ? PlatScriptPrompt() : prompts.back();
    }

    // Builds the text keys from two parts. For "ReceiveProgram" and "MidiErrorTimeout" the alert
    // has the title TitleReceiveProgram and the message MidiErrorTimeout, and the log line joins
    // TitleLogReceiveProgram and MidiErrorTimeoutLog with " : ".
    void ExpectErrorAlert(const std::string& key, const std::string& error)
    {
        const PlatScriptPrompt p = LastAlert();
        EXPECT_EQ(p.sTitle, Text(res, "Title" + key));
        EXPECT_EQ(p.sMessage, Text(res, error));
        EXPECT_EQ(p.iIcon, int32_t(PlatAlertIcon::Caution));
        const auto lines = LogLines(log, 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], Text(res, "TitleLog" + key) + " : " + Text(res, error + "Log"));
    }

    // Programs first to 199 are still the cleared programs they started as.
    bool ProgramsUnchangedFrom(int32_t first)
    {
        // Just the records are compared, so the names, comments and categories that SetUp gave the
        // programs do not count as a change.
        CProgram cleared;
        cleared.Clear();
        const Bytes initial = Record(&cleared);
        for (int32_t k = first; k < kVxNumPrograms; ++k)
            if (Record(programs->GetProgram(k)) != initial)
                return false;
        return true;
    }

    CScriptedUi ui;
    CTNWResource res;
    CLogManager log;
    CMidiTestHost host{&res};
    // Declared after host, whose address it takes, and before the references below, which are
    // names for its members.
    CMidiTransactionRig rig{&host, kChannel};
    Emu& emu = rig.emu;
    std::shared_ptr<PlatMidiLoopbackDevice>& device = rig.device;
    std::unique_ptr<CMidiManager>& manager = rig.manager;
    CBankList& library = rig.library;
    CProgramList* programs = nullptr;
};

}  // namespace

TEST_F(MidiManagerTest, ReceiveAllDataFillsEveryProgramAndTheGlobalDataAndKeepsTheProgramInformation)
{
    // Queues the answer for the box that the transaction shows at its end. It has to be there
    // before the call, which returns after the box.
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager->ReceiveAllData(&library, true));

    for (int32_t k = 0; k < kVxNumPrograms; ++k) {
        SCOPED_TRACE(k);
        CProgram* p = programs->GetProgram(k);
        ASSERT_EQ(Record(p), Emu::MakeProgramPattern(k));
        // The number in the name is filled up to three digits, so program 7 is called "Emu  007".
        EXPECT_EQ(std::string(p->GetProgramName()),
                  "Emu  " + std::string(3 - std::to_string(k).size(), '0') + std::to_string(k));
        EXPECT_EQ(std::string(p->GetProgrammerName()), "Author " + std::to_string(k));
        EXPECT_EQ(std::string(p->GetComment()), "kept");
        EXPECT_EQ(p->GetCategory(), k % 16);
    }
    EXPECT_EQ(Record(library.GetGlobal()), Emu::MakeGlobalPattern());
    EXPECT_TRUE(manager->HasReplacedData());

    // One dialog, maximum 201, one step per program, ending at 200.
    EXPECT_EQ(host.iOpenCount, 1);
    EXPECT_EQ(host.iCloseCount, 1);
    EXPECT_EQ(host.sTitle, Text(res, "TitleReceiveAll"));
    EXPECT_EQ(host.iMaximum, 201);
    ASSERT_EQ(host.aiProgress.size(), 201u);
    for (int32_t i = 0; i <= 200; ++i)
        EXPECT_EQ(host.aiProgress[size_t(i)], i);
    // The three texts also show the order of the work: the inquiry, then the programs, then the
    // global data.
    EXPECT_EQ(host.asComments,
              (std::vector<std::string>{Text(res, "ProgressDeviceInquiry"), Text(res, "ProgressReceiveAllPrograms"),
                                        Text(res, "ProgressReceiveGlobal")}));
    const PlatScriptPrompt box = LastAlert();
    EXPECT_EQ(box.sTitle, Text(res, "TitleReceiveAll"));
    EXPECT_EQ(box.sMessage, Text(res, "SuccessReceiveAll"));
    EXPECT_EQ(box.iIcon, int32_t(PlatAlertIcon::None));
    EXPECT_EQ(LogLines(log, 1),
              (std::vector<std::string>{Text(res, "TitleLogReceiveAll") + " : " + Text(res, "SuccessLogReceiveAll")}));
    EXPECT_EQ(manager->GetChannel(), kChannel);
    EXPECT_FALSE(manager->IsTransactionRunning());
    // The values start at -1 so that a call that wrote nothing would give -3 and not the 0
    // expected of an idle manager.
    int32_t op = -1, awaited = -1, status = -1;
    manager->GetState(&op, &awaited, &status);
    EXPECT_EQ(op + awaited + status, 0);
}

TEST_F(MidiManagerTest, WriteAllDataPutsEveryProgramAndTheGlobalDataOnTheInstrument)
{
    for (int32_t k = 0; k < kVxNumPrograms; ++k) {
        // Slot k gets the pattern of 199 - k, and these two are different for all k. A slot that
        // was not written would still hold its own pattern and fail the check.
        const Bytes r = Emu::MakeProgramPattern(kVxNumPrograms - 1 - k);
        std::memcpy(programs->GetProgram(k)->GetDataPtr(), r.data(), r.size());
    }
    Bytes global = Emu::MakeGlobalPattern();
    // Reversed for the same reason: the instrument starts with the pattern the right way round.
    std::reverse(global.begin(), global.end());
    std::memcpy(library.GetGlobal()->GetDataPtr(), global.data(), global.size());

    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager->WriteAllData(&library));
    // The instrument works apart from this thread, so its memory is read after it has dealt with
    // all that was sent.
    ASSERT_TRUE(emu.WaitUntilIdle(5000));
    for (int32_t k = 0; k < kVxNumPrograms; ++k)
        ASSERT_EQ(emu.GetProgram(k), Emu::MakeProgramPattern(kVxNumPrograms - 1 - k)) << k;
    EXPECT_EQ(emu.GetGlobal(), global);
    // Writing changes the instrument and not the library, so no data counts as replaced.
    EXPECT_FALSE(manager->HasReplacedData());
    EXPECT_EQ(host.iMaximum, 201);
    ASSERT_FALSE(host.aiProgress.empty());
    // A write ends at 201, with the global data counted; a receive of everything ends at 200.
    EXPECT_EQ(host.aiProgress.back(), 201);
    EXPECT_EQ(LastAlert().sMessage, Text(res, "SuccessWriteAll"));
    EXPECT_EQ(host.iCloseCount, 1);
}

TEST_F(MidiManagerTest, SingleTransactionsMoveTheirDataAndLogTheirSuccess)
{
    struct Case {
        const char* name;
        const char* key;
        // run carries out one transaction and returns its result, and check then looks at the side
        // that should have changed: the program or global data for a receive, the instrument for a
        // write. All cases share one instrument and run in this order.
        std::function<bool(CMidiManager&, CProgram&, CGlobal&)> run;
        std::function<void(CProgram&, CGlobal&)> check;
        bool withName;
    };
    Emu* e = &emu;
    // The edit buffer is a target of its own beside the numbered programs. The number -1 selects
    // it, both for receiving and for sending.
    const Bytes edit = Emu::MakeProgramPattern(123);
    emu.SetProgram(Emu::kTargetEditBuffer, edit);
    const Case cases[] = {
        {"receive numbered", "ReceiveProgram",
         [](CMidiManager& mm, CProgram& p, CGlobal&) { return mm.ReceiveProgram(&p, 130); },
         [](CProgram& p, CGlobal&) { EXPECT_EQ(Record(&p), Emu::MakeProgramPattern(130)); }, true},
        {"receive edit buffer", "ReceiveCurrentProgram",
         [](CMidiManager& mm, CProgram& p, CGlobal&) { return mm.ReceiveProgram(&p, -1); },
         [edit](CProgram& p, CGlobal&) { EXPECT_EQ(Record(&p), edit); }, true},
        {"write numbered", "WriteProgram",
         [](CMidiManager& mm, CProgram& p, CGlobal&) {
             // Pattern 7 goes into slot 42, which began with pattern 42, so the check can tell a
             // write from no write.
             const Bytes r = Emu::MakeProgramPattern(7);
             std::memcpy(p.GetDataPtr(), r.data(), r.size());
             return mm.SendProgram(&p, 42, true);
         },
         [e](CProgram&, CGlobal&) {
             // The send has returned, but the instrument may still be storing the data, so the
             // check waits for it.
             e->WaitUntilIdle(5000);
             EXPECT_EQ(e->GetProgram(42), Emu::MakeProgramPattern(7));
         },
         true},
        {"transmit edit buffer", "TransmitCurrentProgram",
         [](CMidiManager& mm, CProgram& p, CGlobal&) {
             const Bytes r = Emu::MakeProgramPattern(9);
             std::memcpy(p.GetDataPtr(), r.data(), r.size());
             return mm.SendProgram(&p, -1, true);
         },
         [e](CProgram&, CGlobal&) { EXPECT_EQ(e->GetProgram(Emu::kTargetEditBuffer), Emu::MakeProgramPattern(9)); },
         true},
        {"receive global", "ReceiveGlobal",
         [](CMidiManager& mm, CProgram&, CGlobal& g) { return mm.ReceiveGlobal(&g); },
         [](CProgram&, CGlobal& g) { EXPECT_EQ(Record(&g), Emu::MakeGlobalPattern()); }, false},
        {"write global", "WriteGlobal",
         [](CMidiManager& mm, CProgram&, CGlobal& g) {
             std::memset(g.GetDataPtr(), 0x11, kVxGlobalRecordSize);
             return mm.SendGlobal(&g);
         },
         [e](CProgram&, CGlobal&) {
             e->WaitUntilIdle(5000);
             EXPECT_EQ(e->GetGlobal(), Bytes(kVxGlobalRecordSize, 0x11));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProgram program;
        program.Clear();
        CGlobal global;
        ASSERT_TRUE(c.run(*manager, program, global));
        c.check(program, global);
        // The name is read after the transaction. For a receive it is therefore the name that has
        // just arrived, not that of the cleared program.
        std::string line = Text(res, std::string("SuccessLog") + c.key);
        if (c.withName)
            line += " : " + std::string(program.GetProgramName());
        EXPECT_EQ(LogLines(log, 1), std::vector<std::string>{line});
        EXPECT_EQ(host.sTitle, Text(res, std::string("Title") + c.key));
        // A single transaction has one step, where those that move everything have 201.
        EXPECT_EQ(host.iMaximum, 1);
        EXPECT_EQ(host.iOpenCount, host.iCloseCount);
    }
}

TEST_F(MidiManagerTest, CancelWhileProgram57IsAwaitedEndsAfterItAndSkipsTheGlobalData)
{
    const Bytes globalBefore = Record(library.GetGlobal());
    // The host reports Cancel once step 57 is shown, which is while program 57 is awaited. Its
    // answer is still taken and stored, so 0 to 57 are filled, the progress ends at 58, and 58 to
    // 199 are untouched.
    host.iCancelAtStep = 57;
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->ReceiveAllData(&library, true));

    for (int32_t k = 0; k <= 57; ++k)
        ASSERT_EQ(Record(programs->GetProgram(k)), Emu::MakeProgramPattern(k)) << k;
    EXPECT_TRUE(ProgramsUnchangedFrom(58));
    EXPECT_EQ(Record(library.GetGlobal()), globalBefore);
    // Cancel does not undo anything: 58 programs have been replaced, and the manager says so.
    EXPECT_TRUE(manager->HasReplacedData());
    // The library's global data could also be unchanged because an answer was ignored. Going
    // through what the instrument got shows that it was not even asked.
    for (const Bytes& m : emu.GetReceivedSysEx())
        EXPECT_FALSE(CVxMidiProtocol::CheckMessage(kVxMsgGlobalRequest, m.data(), int32_t(m.size())));

    const PlatScriptPrompt box = LastAlert();
    EXPECT_EQ(box.sTitle, Text(res, "TitleReceiveAll"));
    // A cancelled receive gets the "failed" texts with the caution icon, not one of the error
    // messages.
    EXPECT_EQ(box.sMessage, Text(res, "FailedReceiveAll"));
    EXPECT_EQ(box.iIcon, int32_t(PlatAlertIcon::Caution));
    EXPECT_EQ(LogLines(log, 1),
              (std::vector<std::string>{Text(res, "TitleLogReceiveAll") + " : " + Text(res, "FailedLogReceiveAll")}));
    EXPECT_EQ(host.aiProgress.back(), 58);
    EXPECT_EQ(host.iCloseCount, 1);
}

TEST_F(MidiManagerTest, ARefusalOfProgram12DuringWriteAllEndsItWithTheReceiveError)
{
    // Writes 16 bytes behind the 8 characters of the name, so that the library's records differ
    // from the patterns the instrument starts with.
    for (int32_t k = 0; k < kVxNumPrograms; ++k)
        std::memset(programs->GetProgram(k)->GetDataPtr() + 8, 0x22, 16);
    // The instrument refuses program 12, once. Programs 0 to 11 have been stored by then and stay
    // written; from 12 on it keeps its own data, and the global data is not sent.
    emu.AddFault({Emu::EFault::Refuse, 12, 1});
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->WriteAllData(&library));
    ASSERT_TRUE(emu.WaitUntilIdle(5000));

    for (int32_t k = 0; k < 12; ++k)
        EXPECT_EQ(emu.GetProgram(k), Record(programs->GetProgram(k))) << k;
    for (int32_t k = 12; k < kVxNumPrograms; ++k)
        ASSERT_EQ(emu.GetProgram(k), Emu::MakeProgramPattern(k)) << k;
    EXPECT_EQ(emu.GetGlobal(), Emu::MakeGlobalPattern());
    ExpectErrorAlert("WriteAll", "MidiErrorReceiveError");
    EXPECT_EQ(host.aiProgress.back(), 12);
    EXPECT_EQ(host.iOpenCount, 1);
    EXPECT_EQ(host.iCloseCount, 1);
}

TEST_F(MidiManagerTest, ADumpOfTheWrongLengthIsRefusedAndOverwritesNothing)
{
    struct Case {
        const char* name;
        int32_t target;  // program number, or the edit buffer
        int32_t cut;     // data bytes missing
    };
    // A full dump of a numbered program has 413 bytes and one of the edit buffer 411. The first
    // case therefore cuts a numbered dump to exactly the length of a good edit-buffer dump, which
    // a check that accepted either length would let through.
    const Case cases[] = {
        {"numbered dump of 411 bytes", 5, 2},
        {"numbered dump one byte short (412)", 6, 1},
        {"edit-buffer dump one byte short (410)", Emu::kTargetEditBuffer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the fault of the case before, so that just the one for this target is in force.
        emu.ClearFaults();
        emu.AddFault({Emu::EFault::ShortDump, c.target, c.cut});
        CProgram program;
        program.Clear();
        const Bytes before = Record(&program);
        PlatScriptPushAlert(1);
        // The target doubles as the program number to ask for; the negative edit-buffer value
        // selects the edit buffer here too.
        EXPECT_FALSE(manager->ReceiveProgram(&program, c.target));
        EXPECT_EQ(Record(&program), before);
        ExpectErrorAlert(c.target < 0 ? "ReceiveCurrentProgram" : "ReceiveProgram", "MidiErrorReceiveError");
    }
}

TEST_F(MidiManagerTest, ASilentOrForeignInstrumentFailsTheInquiryAndChangesNothing)
{
    struct Case {
        const char* name;
        bool silent;
        int32_t family;
    };
    const Case cases[] = {{"switched off", true, kVxIdentityFamily}, {"another family", false, 0x10}};
    // The silent cases have to wait for the whole reply time, so it is made short.
    manager->SetReplyTimeout(150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are made anew in each case, which also takes back the one before: the
        // second case needs an instrument that answers.
        emu.SetSilent(c.silent);
        emu.SetIdentityFamily(c.family);
        PlatScriptPushAlert(1);
        EXPECT_FALSE(manager->ReceiveAllProgram(library.GetBank(CBank::kTypeProgram)));
        EXPECT_TRUE(ProgramsUnchangedFrom(0));
        // The inquiry comes before the first request for data, so a failure here has replaced
        // nothing.
        EXPECT_FALSE(manager->HasReplacedData());
        ExpectErrorAlert("ReceiveAllPrograms", "MidiErrorDeviceInquiry");
        EXPECT_EQ(host.iOpenCount, host.iCloseCount);
    }
    // The silent receive at start-up shows the error too.
    emu.SetSilent(true);
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->ReceiveAllData(&library, false));
    ExpectErrorAlert("ReceiveAll", "MidiErrorDeviceInquiry");
}

TEST_F(MidiManagerTest, AnIdentityReplyTwiceAndALateDumpLeaveEveryProgramInItsSlot)
{
    // If the second identity reply were taken as the answer to the first program request, each
    // later answer would be one request behind and land in the wrong slot.
    emu.SetIdentityTwice(true);
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager->ReceiveAllProgram(library.GetBank(CBank::kTypeProgram)));
    for (int32_t k = 0; k < kVxNumPrograms; ++k)
        ASSERT_EQ(Record(programs->GetProgram(k)), Emu::MakeProgramPattern(k)) << k;

    // A dump of program 3, asked for earlier, arrives while program 4 is
    // awaited: it is no answer to this request.
    emu.SetIdentityTwice(false);
    // Holds back the right answer, so that the dump of program 3 gets there first while 4 is
    // awaited.
    emu.AddFault({Emu::EFault::LateDump, 4, 300});
    // Counted before the thread starts, because the programs received above have already added
    // their requests to the list.
    const size_t before = emu.GetReceivedSysEx().size();
    // A second thread is needed because ReceiveProgram does not return until its answer has come.
    // It waits for two more messages, so the dump of 3 cannot arrive before program 4 has been
    // asked for.
    std::thread late([&] {
        // The inquiry, then the request for program 4.
        if (emu.WaitForReceived(before + 2, 5000)) {
            const Bytes dump3 = CVxMidiProtocol::BuildDump(kVxMsgProgramDump, kChannel, 3,
                                                           Emu::MakeProgramPattern(3).data(), kVxProgramRecordSize);
            device->Send(dump3);
        }
    });
    CProgram program;
    program.Clear();
    EXPECT_TRUE(manager->ReceiveProgram(&program, 4));
    // The thread uses local variables of this test and has to end before they do.
    late.join();
    EXPECT_EQ(Record(&program), Emu::MakeProgramPattern(4));
}

TEST_F(MidiManagerTest, AnAnswerAfterTheTimeOutIsNotTakenForTheNextOne)
{
    // Shorter than the delay of the faulty dump, so the transaction gives up first and the dump is
    // still on its way when the next one starts.
    manager->SetReplyTimeout(150);
    emu.AddFault({Emu::EFault::LateDump, 8, 400});
    CProgram program;
    program.Clear();
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->ReceiveProgram(&program, 8));
    ExpectErrorAlert("ReceiveProgram", "MidiErrorTimeout");

    // The late dump of 8 comes during the next transaction.
    manager->SetReplyTimeout(3000);
    emu.ClearFaults();
    EXPECT_TRUE(manager->ReceiveProgram(&program, 9));
    EXPECT_EQ(Record(&program), Emu::MakeProgramPattern(9));
}

TEST_F(MidiManagerTest, ASecondTransactionWhileOneRunsIsRefusedSilently)
{
    // Starts as true, so that false afterwards shows that the inner call was made and refused.
    bool inner = true;
    bool busy = false;
    bool running = false;
    // Runs while the manager waits inside its transaction. At the third progress step it starts
    // another one from there; busy then keeps it from doing so a second time.
    host.fnOnPump = [&] {
        if (host.aiProgress.size() == 3 && !busy) {
            busy = CHfcModalBusy::IsBusy();
            running = manager->IsTransactionRunning();
            CProgram other;
            inner = manager->ReceiveProgram(&other, 1);
        }
    };
    PlatScriptPushAlert(1);
    EXPECT_TRUE(manager->ReceiveAllProgram(library.GetBank(CBank::kTypeProgram)));
    EXPECT_FALSE(inner);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(running);
    EXPECT_FALSE(CHfcModalBusy::IsBusy());
    // The refused call opened no dialog of its own.
    EXPECT_EQ(host.iOpenCount, 1);
}

TEST_F(MidiManagerTest, AnExceptionThatIsNotOursEndsTheTransactionAsAnInternalErrorAndTheNextOneRuns)
{
    // A timer on a fake event loop, running every 60 ms and known to the host. The transaction
    // must leave it at that period even when it is ended by an exception.
    FakeEventLoopPort loop;
    CPslMessageDispatchEngine engine{&loop};
    CMMTimer timer{&engine};
    ASSERT_TRUE(timer.Create());
    ASSERT_TRUE(timer.Start(60));
    host.pTimer = &timer;
    struct Case {
        const char* name;
        // With one step shown the transaction is still before the inquiry; with three it is in the
        // middle of the programs.
        size_t atProgress;  // thrown at the pump once this many steps showed
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"a dump buffer not allocated, mid-transfer", 3, [] { throw std::bad_alloc(); }},
        {"a std::exception before the inquiry", 1, [] { throw std::runtime_error("a step failed"); }},
        {"a C string", 3, [] { throw "a step failed"; }},
        {"something else", 3, [] { throw 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook goes by the length of this list, so the steps of the round before have to be
        // removed first.
        host.aiProgress.clear();
        bool raised = false;
        host.fnOnPump = [&] {
            // Throws once per case; raised also proves afterwards that the hook was reached.
            if (!raised && host.aiProgress.size() == c.atProgress) {
                raised = true;
                c.raise();
            }
        };
        PlatScriptPushAlert(1);
        EXPECT_FALSE(manager->ReceiveAllProgram(library.GetBank(CBank::kTypeProgram)));
        // Taken away before the checks, because the transaction at the end of the round pumps too.
        host.fnOnPump = nullptr;
        EXPECT_TRUE(raised);
        ExpectErrorAlert("ReceiveAllPrograms", "MidiErrorInternalError");
        // The frame's last step ran: nothing is left taken or stopped.
        EXPECT_FALSE(host.IsProgressOpen());
        EXPECT_EQ(host.iOpenCount, host.iCloseCount);
        EXPECT_FALSE(manager->IsTransactionRunning());
        EXPECT_FALSE(CHfcModalBusy::IsBusy());
        EXPECT_EQ(engine.GetTimerPeriod(timer.GetMainTimerId()), 60);
        // And the next transaction is not refused.
        CProgram program;
        program.Clear();
        EXPECT_TRUE(manager->ReceiveProgram(&program, 130));
        EXPECT_EQ(Record(&program), Emu::MakeProgramPattern(130));
    }
    // The host belongs to the fixture and outlives the timer, which is local to this test.
    host.pTimer = nullptr;
}

TEST_F(MidiManagerTest, ClosedPortsShowTheNotSpecifiedErrorOnlyWhereAsked)
{
    manager->MidiDeviceClose();
    CProgram program;
    program.Clear();
    // Silent forms: nothing shown.
    EXPECT_FALSE(manager->ReceiveAllData(&library, false));
    EXPECT_FALSE(manager->SendProgram(&program, 3, false));
    EXPECT_TRUE(PlatScriptPrompts().empty());
    // The others say so.
    PlatScriptPushAlert(1);
    // The last argument makes the difference: with false the same call returned false without a
    // prompt, with true it shows the alert.
    EXPECT_FALSE(manager->ReceiveAllData(&library, true));
    ExpectErrorAlert("ReceiveAll", "MidiErrorDeviceNotSpecified");
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->ReceiveGlobal(library.GetGlobal()));
    ExpectErrorAlert("ReceiveGlobal", "MidiErrorDeviceNotSpecified");
    // The closed ports are noticed before anything starts: no dialog was opened and nothing was
    // sent.
    EXPECT_EQ(host.iOpenCount, 0);
    EXPECT_TRUE(emu.GetReceivedSysEx().empty());
}

TEST_F(MidiManagerTest, TheProgramOnTheInstrumentIsRecordedOnlyAfterItsTransferSucceeded)
{
    // Holds, among others, the window 4 and the index 17 that the host must be told about after a
    // successful transfer.
    tagCurrentProgramInfo info{1, 4, 17, &library};
    CProgram* p = programs->GetProgram(17);
    // The instrument refuses the edit buffer, which is where the current program is sent. The host
    // must then not be told of a new current program, or it would take later parameter changes for
    // the wrong one.
    emu.AddFault({Emu::EFault::Refuse, Emu::kTargetEditBuffer, 1});
    PlatScriptPushAlert(1);
    EXPECT_FALSE(manager->SendProgramToCurrent(info, p, true));
    EXPECT_EQ(host.iSetCurrentCount, 0);
    EXPECT_EQ(host.pCurrentProgram, nullptr);

    emu.ClearFaults();
    EXPECT_TRUE(manager->SendProgramToCurrent(info, p, true));
    EXPECT_EQ(host.pCurrentProgram, p);
    EXPECT_EQ(host.iCurrentWindow, 4);
    EXPECT_EQ(host.iCurrentIndex, 17);
    EXPECT_FALSE(manager->SendProgramToCurrent(info, nullptr, true));

    // Undoes what the send has recorded, so that the receive below has to record it itself.
    host.pCurrentProgram = nullptr;
    host.bCurrentSet = false;
    EXPECT_TRUE(manager->ReceiveProgramFromCurrent(info, p));
    EXPECT_EQ(host.pCurrentProgram, p);
}

TEST_F(MidiManagerTest, EveryMessageSentAndEverySysExReceivedIsEchoedToTheMonitor)
{
    CProgram program;
    program.Clear();
    ASSERT_TRUE(manager->ReceiveProgram(&program, 2));
    const auto echoes = host.GetEchoes();
    // One receive makes four messages in turn: the identity request, its reply, the program
    // request and the dump.
    ASSERT_EQ(echoes.size(), 4u);
    EXPECT_TRUE(echoes[0].sent);
    EXPECT_EQ(echoes[0].bytes, CVxMidiProtocol::BuildIdentityRequest());
    EXPECT_FALSE(echoes[1].sent);
    EXPECT_EQ(echoes[1].bytes.size(), size_t(kVxIdentityReplySize));
    EXPECT_TRUE(echoes[2].sent);
    EXPECT_EQ(echoes[2].bytes, CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, kChannel, 2));
    EXPECT_FALSE(echoes[3].sent);
    EXPECT_EQ(echoes[3].bytes.size(), size_t(kVxProgramDumpSize));

    host.ClearEchoes();
    manager->SendParameterChange(3, 200, -1);
    // The third message for the instrument: the receive above sent it two, the identity request
    // and the program request.
    ASSERT_TRUE(emu.WaitForReceived(3, 5000));
    const Bytes expected = CVxMidiProtocol::BuildParameterChange(kChannel, 3, 200, -1);
    EXPECT_EQ(emu.GetReceivedSysEx().back(), expected);
    // A parameter change is not answered, so its own echo is the only one.
    ASSERT_EQ(host.GetEchoes().size(), 1u);
    EXPECT_EQ(host.GetEchoes()[0].bytes, expected);
}

TEST_F(MidiManagerTest, AllNotesOffGoesOnEveryChannelOnlyWhileOpen)
{
    std::vector<Bytes> received;
    // The messages may come in on another thread, so both the callback and the reading below take
    // the lock.
    std::mutex lock;
    auto keys = rig.loopback->AttachDevice("Keys");
    keys->SetReceiveProc([&](const uint8_t* d, size_t n) {
        std::lock_guard<std::mutex> g(lock);
        received.emplace_back(d, d + n);
    });
    // With the ports closed the call must send nothing, which the empty echo list shows.
    manager->MidiDeviceClose();
    manager->AllNoteOff();
    EXPECT_TRUE(host.GetEchoes().empty());

    // The output goes to the recording device and the input comes from the instrument, since the
    // ports count as open when both sides are.
    ASSERT_TRUE(manager->MidiOutOpenByName(keys->GetDestinationName().c_str()));
    ASSERT_TRUE(manager->MidiInOpenByName(device->GetSourceName().c_str()));
    manager->AllNoteOff();
    ASSERT_TRUE(keys->WaitIdle(5000));
    // The pieces are joined before comparing, so that the test does not depend on how the bytes
    // were divided on delivery.
    Bytes all;
    {
        std::lock_guard<std::mutex> g(lock);
        for (const Bytes& b : received)
            all.insert(all.end(), b.begin(), b.end());
    }
    Bytes expected;
    // Controller 0x7B with value 0 on the status bytes 0xB0 to 0xBF: sixteen messages of three
    // bytes, 48 in all.
    for (int n = 0; n < 16; ++n)
        expected.insert(expected.end(), {uint8_t(0xB0 | n), 0x7B, 0x00});
    EXPECT_EQ(all, expected);
    EXPECT_EQ(host.GetEchoes().size(), 16u);
}

TEST_F(MidiManagerTest, TheTemplateOperationsAreTheProtocolsOwn)
{
    // Compares addresses, not contents: the manager has to use the protocol's own tables and not a
    // copy that could drift apart from them.
    EXPECT_EQ(&CMidiManager::sm_pMessage[0][0], &CVxMidiProtocol::sm_pMessage[0][0]);
    EXPECT_EQ(&CMidiManager::sm_mMessageInfo[7][0], &CVxMidiProtocol::sm_mMessageInfo[7][0]);
    // MIDI data bytes have seven bits, so seven record bytes travel as eight. 352 = 50 * 7 + 2
    // gives 50 * 8 = 400 bytes for the full groups and 3 for the remaining two, 403 together.
    EXPECT_EQ(CMidiManager::CalcDumpMessageSize(352), 403);
    const uint8_t ack[] = {0xF0, 0x42, 0x35, 0x00, 0x01, 0x22, 0x23, 0xF7};
    EXPECT_TRUE(CMidiManager::CheckMessage(kVxMsgAccepted, ack, 8));
    // The program number is split into seven-bit parts, the low one first: 130 = 1 * 128 + 2 is
    // sent as 0x02, 0x01.
    EXPECT_EQ(manager->BuildMessage(kVxMsgProgramRequest, 130),
              (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x1C, 0x02, 0x01, 0xF7}));
}
