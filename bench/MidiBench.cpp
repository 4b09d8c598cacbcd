/*
 * Measures three MIDI paths in memory: packing a 352-byte block into 403 bytes, unpacking it
 * again, and parsing a stream of system exclusive dumps cut into packets. The two packing
 * benchmarks share the same test pattern, and the unpacking one gets its input from the packer.
 * The parser runs on a port made with the None backend and hands finished messages to a listener
 * that adds up their sizes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "framework/hfc/CHfcMidi.h"
#include "platform/midi/PlatMidi.h"

namespace {

void BM_MidiPack352(benchmark::State& state)
{
    // 352 bytes are 50 groups of seven and one group of two; one more byte for each of the 51
    // groups gives 403.
    std::vector<unsigned char> src(352), dst(403);
    // 37 is odd, so the first 256 products modulo 256 take each byte value once, including those
    // with the top bit set.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 37);
    for (auto _ : state) {
        CHfcMidi::MemoryToMidi(dst.data(), src.data(), 352);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 352);
}
BENCHMARK(BM_MidiPack352);

void BM_MidiUnpack403(benchmark::State& state)
{
    std::vector<unsigned char> src(352), packed(403), dst(352);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 37);
    CHfcMidi::MemoryToMidi(packed.data(), src.data(), 352);
    for (auto _ : state) {
        CHfcMidi::MidiToMemory(dst.data(), packed.data(), 352);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 352);
}
BENCHMARK(BM_MidiUnpack403);

struct CountingListener : CHfcMidiListener {
    // A total of bytes, not a count of messages.
    int64_t longs = 0;
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& m) override { longs += m.GetSize(); }
};

// 200 program dumps of 413 bytes, fed in packets of the given size, as they
// arrive when all programs are received.
void BM_MidiParseDumpStream(benchmark::State& state)
{
    const size_t packet = static_cast<size_t>(state.range(0));
    std::vector<unsigned char> stream;
    for (int p = 0; p < 200; ++p) {
        stream.push_back(0xF0);
        // The mask keeps the body below 0x80, so it holds no status byte. 411 body bytes with F0
        // and F7 make 413.
        for (int i = 1; i < 412; ++i)
            stream.push_back(static_cast<unsigned char>((i + p) & 0x7F));
        stream.push_back(0xF7);
    }
    CHfcMidi port(PlatMidiCreateBackend(PlatMidiBackendKind::None));
    CountingListener listener;
    port.SetListener(&listener);
    for (auto _ : state) {
        // At 413 each packet is one whole dump. At 64 dumps straddle packets, so the port must
        // keep a partial message between calls; the 82600 bytes then end in a packet of 40.
        for (size_t i = 0; i < stream.size(); i += packet) {
            const size_t n = std::min(packet, stream.size() - i);
            port.ParseMidiIn(static_cast<int>(n), stream.data() + i);
        }
    }
    benchmark::DoNotOptimize(listener.longs);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_MidiParseDumpStream)->Arg(413)->Arg(64);

}  // namespace
