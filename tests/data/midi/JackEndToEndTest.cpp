// End to end over a real MIDI server: a JACK server of the test's own (dummy
// driver, synchronous mode), the emulated instrument as a separate process on
// its own JACK ports, and the framework's port on the editor side. Runs the
// device search, the Identity Request and a receive of all 200 programs and
// the global data; dumps and messages whose last piece is an event of its
// own; the editor's own MIDI manager: its search, receive-all and write-all,
// with every program and the global data compared byte for byte on both
// sides; and checks that every client has left the server before it stops.
#include "data/midi/CDeviceLister.h"
#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/midi/PlatMidi.h"
#include "platform/qt/PlatScript.h"
#include "shell/AppGlobal.h"
#include "tests/support/CMidiInbox.h"
#include "tests/support/CMidiTestHost.h"
#include "tests/support/EmulatedInstrument.h"
#include "tests/support/MidiPieceCases.h"
#include "tests/support/TestProcess.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int32_t kAnswerMs = 5000;
constexpr int32_t kSearchMs = 3000;
const char kEmulatorClient[] = "TL2Emulator";
constexpr int32_t kEmulatorChannel = 3;

std::vector<std::string> Names(CHfcMidi& port, bool input)
{
    std::vector<std::string> names;
    const int n = input ? port.GetNumMidiInDevices() : port.GetNumMidiOutDevices();
    for (int i = 0; i < n; ++i) {
        char buf[256] = {};
        if (input)
            port.GetMidiInDeviceName(i, buf, sizeof buf);
        else
            port.GetMidiOutDeviceName(i, buf, sizeof buf);
        names.emplace_back(buf);
    }
    return names;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v)
        s += (s.empty() ? "" : ", ") + x;
    return s.empty() ? "(none)" : s;
}

bool Contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Sends m on port and returns the next SysEx that the inbox gets.
Bytes Ask(CHfcMidi& port, CMidiInbox& inbox, Bytes m)
{
    const size_t before = inbox.GetCount();
    if (!port.Out(int(m.size()), m.data()))
        return {};
    CMidiInbox::tagEntry e;
    return inbox.WaitFor(before, kAnswerMs, &e) ? e.bytes : Bytes();
}

// The semaphore files JACK keeps in /dev/shm for the clients of server
// ("jack_sem.<uid>_<server>_<client>"), leaving out the server's own
// clients: the server removes each while it handles the client's close, so
// any left once every client of the test has closed belong to a client that
// never did.
std::vector<std::string> JackClientSemaphores(const std::string& server)
{
    const std::string prefix = "jack_sem." + std::to_string(getuid()) + "_" + server + "_";
    std::vector<std::string> names;
    if (DIR* dir = opendir("/dev/shm")) {
        while (const dirent* e = readdir(dir)) {
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
                continue;
            const std::string client = e->d_name + prefix.size();
            if (client != "system" && client != "freewheel")
                names.push_back(client);
        }
        closedir(dir);
    }
    return names;
}

class JackEndToEndTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Every client leaves the server before it stops: the editor's ports,
        // other clients of the test, the backend's port-listing clients, the
        // instrument; then the server.
        editor.reset();
        sender.reset();
        backend.reset();
        emulator.Stop();
        // Asked while the server still runs: what it leaves behind when it
        // stops is its own affair. A close the server has not handled yet
        // (on a loaded machine) is given a moment; a client that never
        // closed stays.
        if (!server.empty() && jack.IsRunning()) {
            std::vector<std::string> left = JackClientSemaphores(server);
            const auto until = Clock::now() + std::chrono::seconds(3);
            while (!left.empty() && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                left = JackClientSemaphores(server);
            }
            EXPECT_EQ(Join(left), "(none)") << "clients left on the JACK server";
        }
        jack.Stop();
        if (!server.empty()) {
            CleanUpServerFiles();
            if (HasFailure())
                std::fprintf(stderr, "jackd printed:\n%s\nthe emulator printed:\n%s\n", jack.GetOutput().c_str(),
                             emulator.GetOutput().c_str());
        }
        for (const char* name :
             {"JACK_DEFAULT_SERVER", "JACK_NO_AUDIO_RESERVATION", "JACK_NO_START_SERVER", "TL2_MIDI_BACKEND"})
            unsetenv(name);
    }

    // A server that did not tidy up when it stopped leaves its semaphores in
    // /dev/shm; only this test's server's are removed.
    void CleanUpServerFiles()
    {
        const std::string prefix = "jack_sem." + std::to_string(getuid()) + "_" + server + "_";
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/dev/shm", ec))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::remove(e.path(), ec);
    }

    // Starts a JACK server of the test's own and sets backend; skips the
    // test when jackd is missing or cannot start here.
    void StartServer()
    {
        const std::string jackd = FindInPath("jackd");
        if (jackd.empty())
            GTEST_SKIP() << "jackd is not installed: the JACK end-to-end test cannot run";
        // A server of our own, so that nothing else on the machine is touched.
        server = "tl2test-" + std::to_string(getpid()) + "-" +
                 std::to_string(Clock::now().time_since_epoch().count() % 1000000);
        env = {
            {"JACK_DEFAULT_SERVER", server},
            {"JACK_NO_AUDIO_RESERVATION", "1"},
            {"JACK_NO_START_SERVER", "1"},
            {"TL2_MIDI_BACKEND", "jack"},
        };
        for (const auto& kv : env)
            setenv(kv.first.c_str(), kv.second.c_str(), 1);

        // Synchronous mode: in the default mode a message was seen lost under
        // load. A short period keeps the 200 round trips quick.
        ASSERT_TRUE(jack.Start(jackd, {"-S", "-d", "dummy", "-p", "256"}, env)) << jack.GetError();
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until && jack.IsRunning()) {
            backend = PlatMidiCreateBackend(PlatMidiBackendKind::Jack);
            if (backend && backend->IsAvailable())
                return;
            backend.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        jack.Stop();  // also reads the rest of what it printed
        GTEST_SKIP() << "jackd could not start here, so the JACK end-to-end test cannot run. Its output:\n"
                     << jack.GetOutput();
    }

    // Runs tl2emulator on ports of its own with the extra options.
    void StartEmulator(std::vector<std::string> options)
    {
        const std::string tool = TestBinPath("tl2emulator");
        ASSERT_FALSE(tool.empty()) << "tl2emulator not found in TL2_BIN_DIR";
        std::vector<std::string> args = {"--client", kEmulatorClient, "--channel", std::to_string(kEmulatorChannel)};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(emulator.Start(tool, args, env)) << emulator.GetError();
        ASSERT_TRUE(emulator.WaitForLine("ready", 10000)) << "tl2emulator did not come up:\n" << emulator.GetOutput();
    }

    // The editor's port on the named pair.
    void OpenEditor(const std::string& inName, const std::string& outName)
    {
        editor = std::make_unique<CHfcMidi>(backend);
        ASSERT_TRUE(editor->Create("TL2SoundEditor"));
        editor->SetListener(&inbox);
        ASSERT_TRUE(editor->MidiInOpen(inName.c_str())) << inName;
        ASSERT_TRUE(editor->MidiOutOpen(outName.c_str())) << outName;
    }

    // The server, the emulator with the options, and the editor on the
    // emulator's ports found by name.
    void StartWithEmulator(std::vector<std::string> options)
    {
        StartServer();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartEmulator(std::move(options));
        if (HasFatalFailure())
            return;
        std::string inName, outName;
        {
            CHfcMidi probe(backend);
            ASSERT_TRUE(probe.Create("Probe"));
            for (const std::string& n : Names(probe, true))
                if (Contains(n, kEmulatorClient))
                    inName = n;
            for (const std::string& n : Names(probe, false))
                if (Contains(n, kEmulatorClient))
                    outName = n;
        }
        ASSERT_FALSE(inName.empty() || outName.empty());
        OpenEditor(inName, outName);
    }

    // Asks for programs 0 to count - 1 and the global data one after another;
    // each answer must be the dump asked for, whole.
    void ReceiveProgramsAndGlobal(int32_t channel, int32_t count)
    {
        for (int32_t k = 0; k < count; ++k) {
            const Bytes dump = Ask(*editor, inbox, CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, channel, k));
            Bytes rec(kVxProgramRecordSize);
            int32_t number = -1;
            ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgProgramDump, dump.data(), int32_t(dump.size()), rec.data(),
                                                  int32_t(rec.size()), &number))
                << "program " << k << ": " << dump.size() << " bytes";
            ASSERT_EQ(number, k);
            ASSERT_EQ(rec, CEmulatedInstrument::MakeProgramPattern(k)) << "program " << k;
        }
        const Bytes global = Ask(*editor, inbox, CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, channel));
        Bytes grec(kVxGlobalRecordSize);
        ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, global.data(), int32_t(global.size()), grec.data(),
                                              int32_t(grec.size())))
            << global.size() << " bytes";
        EXPECT_EQ(grec, CEmulatedInstrument::MakeGlobalPattern());
        EXPECT_EQ(editor->GetDroppedSysExCount(), 0u);
    }

    std::string server;
    std::vector<std::pair<std::string, std::string>> env;
    std::shared_ptr<PlatMidiBackend> backend;
    std::unique_ptr<PlatMidiClient> sender;  // a far end of the test's own
    CTestProcess jack;
    CTestProcess emulator;
    CMidiInbox inbox;
    std::unique_ptr<CHfcMidi> editor;
};

}  // namespace

TEST_F(JackEndToEndTest, DeviceSearchAndReceiveAllProgramsAndGlobal)
{
    StartServer();
    if (IsSkipped() || HasFatalFailure())
        return;
    StartEmulator({});
    if (HasFatalFailure())
        return;

    // Device search as the editor runs it: one port per source, one per
    // destination, the request on every destination with echo index + 1.
    CHfcMidi probe(backend);
    ASSERT_TRUE(probe.Create("DeviceLister"));
    const std::vector<std::string> sources = Names(probe, true);
    const std::vector<std::string> destinations = Names(probe, false);
    ASSERT_FALSE(sources.empty()) << "no JACK MIDI sources";
    ASSERT_FALSE(destinations.empty()) << "no JACK MIDI destinations";

    CMidiInbox searchInbox;
    std::vector<std::unique_ptr<CHfcMidi>> ins, outs;
    for (const std::string& name : sources) {
        ins.push_back(std::make_unique<CHfcMidi>(backend));
        ins.back()->Create("DeviceListerIn");
        ins.back()->AddListener(&searchInbox);
        ins.back()->MidiInOpen(name.c_str());
    }
    for (const std::string& name : destinations) {
        outs.push_back(std::make_unique<CHfcMidi>(backend));
        outs.back()->Create("DeviceListerOut");
        outs.back()->MidiOutOpen(name.c_str());
    }
    for (size_t j = 0; j < outs.size(); ++j) {
        Bytes req = CVxMidiProtocol::BuildSearchRequest(int32_t(j + 1));
        outs[j]->Out(int(req.size()), req.data());
    }
    // Wait until every destination has answered or the time-out has passed.
    searchInbox.WaitFor(outs.size() - 1, kSearchMs);
    const auto replies = searchInbox.GetMessages();
    std::string inName, outName;
    for (const auto& r : replies) {
        tagVxSearchReply info{};
        if (!CVxMidiProtocol::ReadSearchReply(r.bytes.data(), int32_t(r.bytes.size()), &info) ||
            !CVxMidiProtocol::IsTargetDevice(info))
            continue;
        const int32_t out = int32_t(info.echo) - 1;
        ASSERT_GE(out, 0);
        ASSERT_LT(size_t(out), destinations.size());
        EXPECT_EQ(info.channel, kEmulatorChannel);
        for (size_t i = 0; i < ins.size(); ++i)
            if (ins[i].get() == r.port)
                inName = sources[i];
        outName = destinations[size_t(out)];
        break;
    }
    for (auto& p : ins)
        p->MidiInClose();
    for (auto& p : outs)
        p->MidiOutClose();
    ins.clear();
    outs.clear();

    ASSERT_FALSE(outName.empty()) << "the device search found no instrument; sources: " << Join(sources)
                                  << "; destinations: " << Join(destinations) << "; " << replies.size()
                                  << " replies\nemulator output:\n"
                                  << emulator.GetOutput();
    EXPECT_TRUE(Contains(outName, kEmulatorClient)) << outName;
    EXPECT_TRUE(Contains(inName, kEmulatorClient)) << inName;

    OpenEditor(inName, outName);
    if (HasFatalFailure())
        return;

    const Bytes id = Ask(*editor, inbox, CVxMidiProtocol::BuildIdentityRequest());
    tagVxIdentityReply identity{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(id.data(), int32_t(id.size()), &identity)) << id.size() << " bytes";
    EXPECT_EQ(identity.family, kVxIdentityFamily);
    EXPECT_EQ(identity.channel, kEmulatorChannel);

    ReceiveProgramsAndGlobal(identity.channel, kVxNumPrograms);
    if (HasFatalFailure())
        return;

    editor->MidiInClose();
    editor->MidiOutClose();
}

TEST_F(JackEndToEndTest, FaultsSwitchedOnForTheInstrumentProgramReachTheEditor)
{
    StartWithEmulator({"--family", "0x10", "--identity-twice", "--short", "3:2", "--refuse", "12", "--split", "64"});
    if (IsSkipped() || HasFatalFailure())
        return;

    // Another family, answered twice.
    const Bytes id = Ask(*editor, inbox, CVxMidiProtocol::BuildIdentityRequest());
    tagVxIdentityReply identity{};
    ASSERT_TRUE(CVxMidiProtocol::ReadIdentityReply(id.data(), int32_t(id.size()), &identity));
    EXPECT_EQ(identity.family, 0x10);
    CMidiInbox::tagEntry second;
    ASSERT_TRUE(inbox.WaitFor(1, kAnswerMs, &second));
    EXPECT_EQ(second.bytes, id);

    // Program 3 comes two bytes short, split in packets with clocks inside;
    // program 4 whole.
    const Bytes shortDump =
        Ask(*editor, inbox, CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, kEmulatorChannel, 3));
    EXPECT_EQ(shortDump.size(), size_t(kVxProgramDumpSize - 2));
    EXPECT_FALSE(CVxMidiProtocol::IsCompleteDump(kVxMsgProgramDump, shortDump.data(), int32_t(shortDump.size())));
    const Bytes whole = Ask(*editor, inbox, CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, kEmulatorChannel, 4));
    Bytes rec(kVxProgramRecordSize);
    ASSERT_TRUE(CVxMidiProtocol::ReadDump(kVxMsgProgramDump, whole.data(), int32_t(whole.size()), rec.data(),
                                          int32_t(rec.size())));
    EXPECT_EQ(rec, CEmulatedInstrument::MakeProgramPattern(4));
    EXPECT_GE(inbox.GetShortCount(), 7u);  // the clocks inside the two dumps

    // Writing program 12 is refused, program 11 accepted.
    const Bytes refused =
        Ask(*editor, inbox,
            CVxMidiProtocol::BuildDump(kVxMsgProgramDump, kEmulatorChannel, 12, rec.data(), int32_t(rec.size())));
    EXPECT_TRUE(CVxMidiProtocol::CheckMessage(kVxMsgRefused, refused.data(), int32_t(refused.size())));
    const Bytes accepted =
        Ask(*editor, inbox,
            CVxMidiProtocol::BuildDump(kVxMsgProgramDump, kEmulatorChannel, 11, rec.data(), int32_t(rec.size())));
    EXPECT_TRUE(CVxMidiProtocol::CheckMessage(kVxMsgAccepted, accepted.data(), int32_t(accepted.size())));
    editor->MidiInClose();
    editor->MidiOutClose();
}

TEST_F(JackEndToEndTest, EachDumpArrivesAtOnceWhenItsLastPieceBeginsWithAClock)
{
    // Every dump in events of 64 bytes, each after the first led by a clock:
    // the last event of a dump begins with F8 and ends with F7. Each answer
    // must be the dump asked for, not the one before it.
    StartWithEmulator({"--split", "64", "--clock-first"});
    if (IsSkipped() || HasFatalFailure())
        return;
    ReceiveProgramsAndGlobal(kEmulatorChannel, 20);
}

TEST_F(JackEndToEndTest, AnEventThatEndsAMessageIsHandedOnAtOnce)
{
    StartServer();
    if (IsSkipped() || HasFatalFailure())
        return;
    // A far end of the test's own sends each packet of a case as one event.
    sender = backend->CreateClient("TL2PieceSender");
    ASSERT_TRUE(sender->OpenVirtualOutput("MIDI Out"));
    editor = std::make_unique<CHfcMidi>(backend);
    ASSERT_TRUE(editor->Create("TL2SoundEditor"));
    editor->SetListener(&inbox);
    ASSERT_TRUE(editor->MidiInOpen("TL2PieceSender - MIDI Out")) << Join(Names(*editor, true));

    RunMidiPieceCases(inbox, kAnswerMs, [this](const std::vector<Bytes>& packets) {
        for (const Bytes& packet : packets)
            if (!sender->SendShort(packet.data(), packet.size()))
                return false;
        return true;
    });
    editor->MidiInClose();
}

TEST_F(JackEndToEndTest, TheMidiManagerFindsTheInstrumentAndReceivesAndWritesEverything)
{
    StartServer();
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string save =
        (std::filesystem::temp_directory_path() / ("tl2emulator-" + std::to_string(getpid()) + ".bin")).string();
    StartEmulator({"--save", save});
    if (HasFatalFailure())
        return;

    PlatScriptSetEnabled(true);
    PlatScriptReset();
    PlatScriptSetFailureHandler([](const std::string& d) { ADD_FAILURE() << d; });
    CTNWResource res;
    CLogManager log;
    g_sGlobal.pResource = &res;
    g_sGlobal.pLogManager = &log;
    CMidiTestHost host(&res);
    host.bAutoScan = true;
    CHfcMidi port(backend);
    ASSERT_TRUE(port.Create("TL2SoundEditor"));
    CMidiManager manager(&port, &host);
    ASSERT_TRUE(manager.Create());
    manager.SetSearchTimeout(kSearchMs);

    // Our own ports take no part in the search.
    {
        CDeviceList list;
        CDeviceLister lister(kSearchMs, nullptr, backend);
        lister.Execute(list);
        for (const auto* names : {&lister.GetSourceNames(), &lister.GetDestinationNames()})
            for (const std::string& n : *names) {
                EXPECT_FALSE(Contains(n, "DeviceLister")) << n;
                EXPECT_FALSE(Contains(n, "TL2SoundEditor")) << n;
            }
        EXPECT_GE(list.GetNumDevices(), 1);
    }

    ASSERT_TRUE(manager.MidiDeviceOpen()) << "the search found no instrument\nemulator output:\n"
                                          << emulator.GetOutput();
    char in[256] = {}, out[256] = {};
    port.GetMidiInDeviceName(port.GetMidiInIndex(), in, sizeof in);
    port.GetMidiOutDeviceName(port.GetMidiOutIndex(), out, sizeof out);
    EXPECT_TRUE(Contains(in, kEmulatorClient)) << in;
    EXPECT_TRUE(Contains(out, kEmulatorClient)) << out;

    CBankList library;
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager.ReceiveAllData(&library, true));
    EXPECT_EQ(manager.GetChannel(), kEmulatorChannel);
    for (int32_t k = 0; k < kVxNumPrograms; ++k) {
        CProgram* p = library.GetProgramList()->GetProgram(k);
        ASSERT_EQ(Bytes(p->GetDataPtr(), p->GetDataPtr() + kVxProgramRecordSize),
                  CEmulatedInstrument::MakeProgramPattern(k))
            << "program " << k;
    }
    EXPECT_EQ(Bytes(library.GetGlobal()->GetDataPtr(), library.GetGlobal()->GetDataPtr() + kVxGlobalRecordSize),
              CEmulatedInstrument::MakeGlobalPattern());
    EXPECT_EQ(host.aiProgress.back(), 200);

    // New contents go the other way: program k gets the pattern of 199 - k.
    Bytes expected;
    for (int32_t k = 0; k < kVxNumPrograms; ++k) {
        const Bytes r = CEmulatedInstrument::MakeProgramPattern(kVxNumPrograms - 1 - k);
        std::memcpy(library.GetProgramList()->GetProgram(k)->GetDataPtr(), r.data(), r.size());
        expected.insert(expected.end(), r.begin(), r.end());
    }
    Bytes global = CEmulatedInstrument::MakeGlobalPattern();
    std::reverse(global.begin(), global.end());
    std::memcpy(library.GetGlobal()->GetDataPtr(), global.data(), global.size());
    expected.insert(expected.end(), global.begin(), global.end());
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager.WriteAllData(&library));
    EXPECT_EQ(host.aiProgress.back(), 201);

    // The instrument's side, read back through the editor...
    CBankList back;
    back.AddBank(CBank::kTypeProgram);
    back.AddBank(CBank::kTypeGlobal);
    PlatScriptPushAlert(1);
    ASSERT_TRUE(manager.ReceiveAllData(&back, true));
    for (int32_t k = 0; k < kVxNumPrograms; ++k) {
        CProgram* p = back.GetProgramList()->GetProgram(k);
        ASSERT_EQ(Bytes(p->GetDataPtr(), p->GetDataPtr() + kVxProgramRecordSize),
                  CEmulatedInstrument::MakeProgramPattern(kVxNumPrograms - 1 - k))
            << "program " << k;
    }
    EXPECT_EQ(Bytes(back.GetGlobal()->GetDataPtr(), back.GetGlobal()->GetDataPtr() + kVxGlobalRecordSize), global);
    EXPECT_EQ(port.GetDroppedSysExCount(), 0u);
    manager.MidiDeviceClose();

    // ... and as the instrument itself holds it.
    emulator.Stop();
    Bytes held;
    if (std::FILE* f = std::fopen(save.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            held.insert(held.end(), buf, buf + n);
        std::fclose(f);
    }
    std::remove(save.c_str());
    EXPECT_EQ(held.size(), expected.size()) << emulator.GetOutput();
    EXPECT_TRUE(held == expected);

    EXPECT_EQ(PlatScriptPending(), 0u);
    g_sGlobal.pResource = nullptr;
    g_sGlobal.pLogManager = nullptr;
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptReset();
    PlatScriptSetEnabled(false);
}
