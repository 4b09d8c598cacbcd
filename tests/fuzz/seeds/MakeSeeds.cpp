// Writes the fuzz seeds that are made rather than kept in the source tree:
// whole native libraries, so that a campaign starts from files that reach
// every chunk and every one of the 200 programs, and the traffic of the
// MIDI input as our emulated instrument sends it (its answers to the
// editor's requests, in its packets), and as the protocol's encoder builds
// it. Run at build time:
//   tl2fuzzseeds <folder>   writes <folder>/NativeLibrary/*.bin and
//                           <folder>/MidiInput/*.bin
// The content is fixed (a seeded generator, the emulator's own patterns),
// so every build writes the same bytes. A MIDI input seed is the fuzz
// target's input: one byte choosing the size of its packets, then the
// bytes that arrive.
#include "data/midi/CVxMidiProtocol.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/model/CProgramRandomizer.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CX8830IdConverter.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "platform/core/PlatFile.h"
#include "tests/support/EmulatedInstrument.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// 200 programs unlike each other and the initial one: both timbres
// randomised, every category and priority, names and texts of every length.
void FillPrograms(CProgramList& programs)
{
    juce::Random random(0x7142);
    CJuceRandomSource source(random);
    CProgramRandomizer randomizer(&source);
    for (int32_t i = 0; i < CProgramList::kNumPrograms; ++i) {
        CProgram* p = programs.GetProgram(i);
        randomizer.Execute(p, 0, 0);
        randomizer.Execute(p, 0, 1);
        char text[65];
        std::snprintf(text, sizeof(text), "S%03d", i);
        p->SetProgramName(std::string(text).substr(0, static_cast<size_t>(1 + i % 8)).c_str());
        char programmer[CProgram::kProgrammerNameLength + 1] = {};
        char comment[CProgram::kCommentLength + 1] = {};
        for (int32_t k = 0; k < i % (CProgram::kProgrammerNameLength + 1); ++k)
            programmer[k] = static_cast<char>('a' + (i + k) % 26);
        for (int32_t k = 0; k < i % (CProgram::kCommentLength + 1); ++k)
            comment[k] = static_cast<char>(' ' + (i * 7 + k) % 95);
        p->SetProgrammerName(programmer);
        p->SetComment(comment);
        p->SetCategory(i % (CProgram::kMaxCategory + 1));
        p->SetPriority(i % (CProgram::kMaxPriority + 1));
    }
}

bool WriteBytes(const std::string& path, const void* bytes, int32_t size)
{
    PlatFile file;
    if (!file.OpenReplace(path, PlatFile::kModeWrite))
        return false;
    if (file.Write(bytes, size) != size) {
        file.Abandon();
        return false;
    }
    return file.Close();
}

bool WriteFile(const std::string& path, CBankList& library)
{
    CHfcMemoryOutputStream out(library.GetFileSize() + 1, 4096);
    library.WriteLibrary(out);
    return WriteBytes(path, out.GetData(), out.GetDataSize());
}

using Bytes = std::vector<uint8_t>;

void Append(Bytes& to, const Bytes& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// What the emulated instrument sends, packet after packet, as it answers
// the messages it is given.
class CInstrumentTraffic {
public:
    explicit CInstrumentTraffic(size_t split = 0, bool clockFirst = false)
    {
        m_mInstrument.SetSplit(split, clockFirst);
        m_mInstrument.SetSender([this](const uint8_t* bytes, size_t size) {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_aSent.insert(m_aSent.end(), bytes, bytes + size);
            return true;
        });
    }
    CEmulatedInstrument& Instrument() { return m_mInstrument; }
    // The answers to message, once they are all out.
    Bytes Answer(const Bytes& message)
    {
        m_mInstrument.Receive(message.data(), message.size());
        m_mInstrument.WaitUntilIdle(10000);
        std::lock_guard<std::mutex> lock(m_mMutex);
        Bytes sent;
        sent.swap(m_aSent);
        return sent;
    }
    // The instrument's own edits, reported as it reports them.
    Bytes Report(const std::vector<tagVxDeviceParamId>& ids)
    {
        int32_t value = 0;
        for (const tagVxDeviceParamId& id : ids)
            m_mInstrument.SendParameterChange(id.a, id.b, value++ * 37 % 128);
        m_mInstrument.SendParameterChange(ids.front().a, ids.front().b, -1);
        return Answer({});
    }

private:
    std::mutex m_mMutex;
    Bytes m_aSent;
    CEmulatedInstrument m_mInstrument;
};

struct tagMidiSeed {
    const char* pName;
    uint8_t uPacket;  // the packets' size is 1 + this % 64
    Bytes aBytes;
};

std::vector<tagMidiSeed> MakeMidiSeeds()
{
    using P = CVxMidiProtocol;
    const int32_t channel = 0;
    CInstrumentTraffic traffic;
    const Bytes identity = traffic.Answer(P::BuildIdentityRequest());
    const Bytes search = traffic.Answer(P::BuildSearchRequest(5));
    const Bytes program = traffic.Answer(P::BuildMessage(kVxMsgProgramRequest, channel, 5));
    const Bytes current = traffic.Answer(P::BuildMessage(kVxMsgCurrentProgramRequest, channel));
    const Bytes global = traffic.Answer(P::BuildMessage(kVxMsgGlobalRequest, channel));

    // A dump the editor writes, accepted, refused and answered with an error.
    const Bytes record = CEmulatedInstrument::MakeProgramPattern(17);
    const Bytes write = P::BuildDump(kVxMsgProgramDump, channel, 17, record.data(), kVxProgramRecordSize);
    Bytes acknowledgements = traffic.Answer(write);
    traffic.Instrument().AddFault({CEmulatedInstrument::EFault::Refuse, 17, 0});
    Append(acknowledgements, traffic.Answer(write));
    traffic.Instrument().ClearFaults();
    traffic.Instrument().AddFault({CEmulatedInstrument::EFault::Error, 17, 0});
    Append(acknowledgements, traffic.Answer(write));

    // Edits of real parameters of every group, by their pairs (a timbre's
    // of both timbres).
    std::vector<tagVxDeviceParamId> ids;
    if (CVxIdConverter* converter = VxGetIdConverter())
        for (uint32_t group = 0; group < 9; ++group)
            for (uint32_t index = 0, taken = 0; taken < 2 && index < 200; ++index) {
                tagVxDeviceParamId device{};
                if (!converter->CommonToDevice({group, index, taken}, device))
                    break;
                if (device.a == CX8830IdConverter::kNoDeviceId.a && device.b == CX8830IdConverter::kNoDeviceId.b)
                    continue;
                ids.push_back(device);
                ++taken;
            }
    if (ids.empty())
        ids.push_back({0x21, 50});
    const Bytes changes = traffic.Report(ids);

    // Dumps in the emulator's split packets with a timing clock inside, and
    // one whose last packet begins with the clock.
    CInstrumentTraffic clocked(37);
    Bytes realtime = clocked.Answer(P::BuildMessage(kVxMsgProgramRequest, channel, 199));
    CInstrumentTraffic clockFirst(64, true);
    Append(realtime, clockFirst.Answer(P::BuildMessage(kVxMsgGlobalRequest, channel)));

    // Short messages: running status (not taken: data bytes without their
    // status are dropped), every length, real-time bytes between and in
    // them, and All Notes Off on every channel.
    Bytes shortMessages = {0x90, 0x3C, 0x64, 0x3E, 0x64, 0x40, 0x00, 0xB0, 0x07, 0x7F, 0x0A, 0x40, 0xC0, 0x05,
                           0xD0, 0x30, 0xE0, 0x00, 0x40, 0xF8, 0xA0, 0x3C, 0x10, 0xF2, 0x10, 0x20, 0xF3, 0x01,
                           0xF1, 0x35, 0xF6, 0xFA, 0x90, 0xFE, 0x3C, 0x00, 0xFC, 0xFF, 0x80, 0x3C, 0x40};
    for (const Bytes& off : P::BuildAllNotesOff())
        Append(shortMessages, off);

    // SysEx cut short: a dump that stops where another message begins, one
    // closed early (the instrument's short dump), and one never closed.
    Bytes truncated(program.begin(), program.begin() + 200);
    Append(truncated, identity);
    traffic.Instrument().ClearFaults();
    traffic.Instrument().AddFault({CEmulatedInstrument::EFault::ShortDump, 3, 40});
    Append(truncated, traffic.Answer(P::BuildMessage(kVxMsgProgramRequest, channel, 3)));
    traffic.Instrument().ClearFaults();
    Append(truncated, Bytes(global.begin(), global.begin() + 120));

    // Messages woven into a dump: a note, a whole parameter change, then
    // the rest of the dump; a second F0 before the first F7.
    Bytes interleaved(current.begin(), current.begin() + 150);
    Append(interleaved, {0x90, 0x40, 0x7F});
    Append(interleaved, P::BuildParameterChange(channel, ids.front().a, ids.front().b, 64));
    interleaved.insert(interleaved.end(), current.begin() + 150, current.end());
    interleaved.insert(interleaved.end(), global.begin(), global.begin() + 60);
    Append(interleaved, program);

    // The start of a receive of all data: the identity reply, programs, the
    // global dump.
    Bytes session = identity;
    for (int32_t k = 0; k < 3; ++k)
        Append(session, traffic.Answer(P::BuildMessage(kVxMsgProgramRequest, channel, k)));
    Append(session, global);

    return {
        {"identity-reply.bin", 63, identity},
        {"search-reply.bin", 14, search},
        {"program-dump.bin", 63, program},
        {"current-program-dump.bin", 0, current},
        {"global-dump.bin", 6, global},
        {"acknowledgements.bin", 63, acknowledgements},
        {"parameter-changes.bin", 13, changes},
        {"realtime-inside-sysex.bin", 63, realtime},
        {"short-messages.bin", 2, shortMessages},
        {"truncated-sysex.bin", 31, truncated},
        {"interleaved-sysex.bin", 9, interleaved},
        {"receive-session.bin", 63, session},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tl2fuzzseeds <folder>\n");
        return 2;
    }
    const std::string folder = PlatJoinPath(argv[1], "NativeLibrary");
    const std::string midiFolder = PlatJoinPath(argv[1], "MidiInput");
    if (!PlatMakeDirectory(argv[1]) || !PlatMakeDirectory(folder) || !PlatMakeDirectory(midiFolder)) {
        std::fprintf(stderr, "tl2fuzzseeds: cannot make the folders in %s\n", argv[1]);
        return 1;
    }
    ParamFuncInitialize();
    bool ok = true;
    {
        // A whole library: the program set, the global data and the
        // settings, 106048 bytes.
        CBankList library;
        library.AddBank(CBank::kTypeProgram);
        library.AddBank(CBank::kTypeGlobal);
        FillPrograms(*library.GetProgramList());
        uint8_t* global = library.GetGlobal()->GetDataPtr();
        for (int32_t k = 0; k < CGlobal::kDataSize; k += 3)
            global[k] = static_cast<uint8_t>(global[k] ^ (k & 0x7F));
        library.SetListInformation(0, 1);
        library.SetListInformation(1, 1);
        ok = WriteFile(PlatJoinPath(folder, "full-library.bin"), library) && ok;

        // A library of the program set alone (and its settings).
        CBankList programsOnly;
        programsOnly.AddBank(CBank::kTypeProgram);
        programsOnly.GetProgramList()->Assign(library.GetProgramList());
        ok = WriteFile(PlatJoinPath(folder, "program-set-library.bin"), programsOnly) && ok;
    }
    for (const tagMidiSeed& seed : MakeMidiSeeds()) {
        Bytes input(1, seed.uPacket);
        Append(input, seed.aBytes);
        ok = seed.aBytes.size() > 1 &&
             WriteBytes(PlatJoinPath(midiFolder, seed.pName), input.data(), static_cast<int32_t>(input.size())) && ok;
    }
    ParamFuncUninitialize();
    if (!ok) {
        std::fprintf(stderr, "tl2fuzzseeds: cannot write the seeds in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
