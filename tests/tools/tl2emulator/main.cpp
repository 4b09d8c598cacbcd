// The emulated instrument as a program of its own, on two ports that it
// publishes on the process's MIDI system (JACK in the end-to-end test):
// "<client> - MIDI In" and "<client> - MIDI Out". It prints one "ready" line
// when they exist and runs until SIGTERM or SIGINT; with --save it then
// writes what it holds (the 200 programs, then the global record) to a file.
#include "platform/midi/PlatMidi.h"
#include "tests/support/EmulatedInstrument.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Set by the signal handler and polled by main's wait loop, so the handler does no more than store
// a flag and the closing of ports and saving happen on the main thread.
std::atomic<bool> g_stop{false};

void OnSignal(int)
{
    g_stop = true;
}

void Usage()
{
    std::fprintf(stderr, "usage: tl2emulator [--client NAME] [--channel N]\n"
                         "                   [--split N] [--clock-first] [--wire-rate] [--silent] [--identity-twice]\n"
                         "                   [--family N]\n"
                         "                   [--refuse K] [--error K] [--short K[:N]] [--late K:MS] [--wrong K]\n"
                         "                   [--save FILE]\n"
                         "K is a program number, or 'edit' (the edit buffer), 'global' or 'any'.\n");
}

// Turns the K of an option into a fault target: one of three words, or a program number. Base 0
// lets the number be decimal, hex or octal, so "0x10" is program 16. Empty text, trailing
// characters and numbers outside 0 to kVxNumPrograms - 1 give false and leave *target as it was.
bool ParseTarget(const std::string& s, int32_t* target)
{
    if (s == "edit")
        *target = CEmulatedInstrument::kTargetEditBuffer;
    else if (s == "global")
        *target = CEmulatedInstrument::kTargetGlobal;
    else if (s == "any")
        *target = CEmulatedInstrument::kTargetAnyProgram;
    else {
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 0);
        if (end == s.c_str() || *end != '\0' || v < 0 || v >= kVxNumPrograms)
            return false;
        *target = int32_t(v);
    }
    return true;
}

// "K" or "K:N".
bool ParseTargetAmount(const std::string& s, int32_t* target, int32_t* amount, int32_t defaultAmount)
{
    // Without a colon, find gives npos and the substr at the end passes the whole text on as the
    // target. "12:500" yields target 12 and amount 500, while "12" alone keeps defaultAmount.
    const size_t colon = s.find(':');
    *amount = defaultAmount;
    if (colon != std::string::npos) {
        char* end = nullptr;
        const std::string n = s.substr(colon + 1);
        const long v = std::strtol(n.c_str(), &end, 0);
        // "12:" fails here, since an empty amount leaves end at the start of the text. The upper
        // bound also keeps the cast to int32_t exact.
        if (end == n.c_str() || *end != '\0' || v < 0 || v > 1000000)
            return false;
        *amount = int32_t(v);
    }
    return ParseTarget(s.substr(0, colon), target);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string client = "TL2Emulator";
    std::string savePath;
    int32_t channel = 0;
    size_t split = 0;
    bool clockFirst = false;
    CEmulatedInstrument emu;

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value after the current option by moving the loop's own i, so the loop doesn't
        // read that value as an option. At the end of the command line it returns false and leaves
        // out unchanged.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int32_t target = 0, amount = 0;
        bool ok = true;
        if (a == "--client")
            ok = next(client);
        else if (a == "--save")
            ok = next(savePath);
        else if (a == "--channel") {
            ok = next(v);
            channel = std::atoi(v.c_str());
            ok = ok && channel >= 0 && channel <= 15;
        } else if (a == "--split") {
            ok = next(v) && std::atoi(v.c_str()) >= 0;
            // A negative value would wrap to a huge size_t here, but ok is already false then and
            // the program ends before split is used.
            split = size_t(std::atoi(v.c_str()));
        } else if (a == "--clock-first")
            clockFirst = true;
        else if (a == "--wire-rate")
            emu.SetWireRate(true);
        else if (a == "--silent")
            emu.SetSilent(true);
        else if (a == "--identity-twice")
            emu.SetIdentityTwice(true);
        else if (a == "--family") {
            ok = next(v);
            emu.SetIdentityFamily(int32_t(std::strtol(v.c_str(), nullptr, 0)));
        } else if (a == "--refuse" || a == "--error" || a == "--wrong") {
            // The fault is added even when the target didn't parse; that has no effect, because
            // the check of ok below ends the program before the instrument is connected.
            ok = next(v) && ParseTarget(v, &target);
            const auto kind = a == "--refuse"  ? CEmulatedInstrument::EFault::Refuse
                              : a == "--error" ? CEmulatedInstrument::EFault::Error
                                               : CEmulatedInstrument::EFault::WrongNumber;
            emu.AddFault({kind, target, 1});
        } else if (a == "--short" || a == "--late") {
            // The amount after the colon is optional: "--short 5" means an amount of 1 and "--late
            // 5" a delay of 1000 ms.
            ok = next(v) && ParseTargetAmount(v, &target, &amount, a == "--short" ? 1 : 1000);
            emu.AddFault(
                {a == "--short" ? CEmulatedInstrument::EFault::ShortDump : CEmulatedInstrument::EFault::LateDump,
                 target, amount});
        } else
            ok = false;
        // Unknown options, missing values and values out of range all end here with status 2,
        // before a port is published.
        if (!ok) {
            Usage();
            return 2;
        }
    }
    // Applied after the whole command line is read, so --split and --clock-first work in either
    // order.
    emu.SetChannel(channel);
    emu.SetSplit(split, clockFirst);

    // Installed before the "ready" line, so a driver that sends SIGTERM as soon as it reads that
    // line still gets the orderly stop and the saved file.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    std::shared_ptr<PlatMidiBackend> backend = PlatMidiGetBackend();
    // No backend at all and a backend that is unavailable both give status 3; only the second has
    // a status text of its own to print.
    if (!backend || !backend->IsAvailable()) {
        std::fprintf(stderr, "tl2emulator: %s\n", backend ? backend->GetStatusText().c_str() : "no MIDI system");
        return 3;
    }
    std::unique_ptr<PlatMidiClient> port = backend->CreateClient(client);
    port->SetErrorProc([](const std::string& text) { std::fprintf(stderr, "tl2emulator: %s\n", text.c_str()); });

    // The sender is set and the output opened before the input, so that the first message to come
    // in can already be answered. The lambda refers to port, which is destroyed before emu because
    // it is declared later; the sender is therefore cleared before main ends.
    emu.SetSender([&port](const uint8_t* bytes, size_t size) { return port->SendShort(bytes, size); });
    if (!port->OpenVirtualOutput("MIDI Out")) {
        std::fprintf(stderr, "tl2emulator: cannot publish the output port\n");
        return 5;
    }
    if (!port->OpenVirtualInput("MIDI In",
                                [&emu](const uint8_t* data, size_t size, uint64_t) { emu.Receive(data, size); })) {
        std::fprintf(stderr, "tl2emulator: cannot publish the input port\n");
        return 5;
    }
    std::printf("tl2emulator ready: client %s, channel %d\n", client.c_str(), int(channel));
    // Standard output to a pipe is buffered in blocks, so without the flush a waiting driver
    // wouldn't see the line while this program sleeps.
    std::fflush(stdout);

    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Closes in the reverse of the opening order: first the source of new messages, then the link
    // from the instrument to the port, then the output. The instrument's contents are read for the
    // file only after that.
    port->CloseInput();
    emu.SetSender(nullptr);
    port->CloseOutput();
    if (!savePath.empty()) {
        // 200 x 352 program bytes, then the 164 global bytes.
        std::FILE* f = std::fopen(savePath.c_str(), "wb");
        bool written = f != nullptr;
        // The file has no header or separators: with the sizes above, program k starts at byte k x
        // 352 and the global record at 70400, 70564 bytes in all. The first short write ends the
        // loop.
        for (int32_t k = 0; written && k < kVxNumPrograms; ++k) {
            const std::vector<uint8_t> r = emu.GetProgram(k);
            written = std::fwrite(r.data(), 1, r.size(), f) == r.size();
        }
        const std::vector<uint8_t> g = emu.GetGlobal();
        written = written && std::fwrite(g.data(), 1, g.size(), f) == g.size();
        // fclose comes first in the expression so that the file is closed even after a failed
        // write. Its result counts too, as buffered bytes may fail to reach the disk only at this
        // point.
        if (f != nullptr)
            written = std::fclose(f) == 0 && written;
        if (!written) {
            std::fprintf(stderr, "tl2emulator: cannot write %s\n", savePath.c_str());
            return 6;
        }
    }
    std::printf("tl2emulator: stopped after %zu messages in\n", emu.GetReceivedSysEx().size());
    return 0;
}
