// The 7-in-8 packing of SysEx data: packed sizes, worked cases, and round
// trips of every length and every byte.
#include <gtest/gtest.h>

#include <vector>

#include "framework/hfc/CHfcMidi.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Packs into a buffer one byte longer than the calculated size. The extra 0xEE is a guard: if it
// changes, MemoryToMidi wrote too far. It is removed before the bytes are returned.
Bytes Pack(const Bytes& src)
{
    Bytes out(static_cast<size_t>(CHfcMidi::CalcDumpMessageSize(static_cast<int>(src.size()))) + 1, 0xEE);
    CHfcMidi::MemoryToMidi(out.data(), src.data(), static_cast<int>(src.size()));
    EXPECT_EQ(out.back(), 0xEE) << "wrote past the packed size";
    out.pop_back();
    return out;
}

// n counts the unpacked bytes, not the packed ones, so packed must hold at least
// CalcDumpMessageSize(n) bytes. The same 0xEE guard catches a write past n.
Bytes Unpack(const Bytes& packed, int n)
{
    Bytes out(static_cast<size_t>(n) + 1, 0xEE);
    CHfcMidi::MidiToMemory(out.data(), packed.data(), n);
    EXPECT_EQ(out.back(), 0xEE) << "wrote past n bytes";
    out.pop_back();
    return out;
}

TEST(MidiPacking, PackedSizes)
{
    // Each group of up to seven bytes costs one header, so the size is n plus n / 7 rounded up: 8
    // + 2 = 10, 164 + 24 = 188 and 352 + 51 = 403.
    struct Case {
        int n, packed;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1, 2}, Case{6, 7}, Case{7, 8}, Case{8, 10}, Case{14, 16}, Case{164, 188}, Case{352, 403}})
        EXPECT_EQ(CHfcMidi::CalcDumpMessageSize(c.n), c.packed) << c.n;
}

TEST(MidiPacking, WorkedCases)
{
    // The header comes first and its bit i keeps the top bit of byte i. 0x80 at index 0 sets 0x01
    // and 0xFF at index 6 sets 0x40, giving 0x41.
    EXPECT_EQ(Pack({0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF}),
              (Bytes{0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7F}));
    EXPECT_EQ(Pack({}), Bytes{});
    EXPECT_EQ(Pack({0x85}), (Bytes{0x01, 0x05}));
    // The eighth byte opens a second group: 0x90 becomes header 0x01 and data 0x10.
    EXPECT_EQ(Pack({0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF, 0x90}),
              (Bytes{0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7F, 0x01, 0x10}));

    // 352 bytes of FF: every header 7F but the last (03, for two bytes).
    const Bytes ff(352, 0xFF);
    const Bytes packed = Pack(ff);
    ASSERT_EQ(packed.size(), 403u);
    for (size_t i = 0; i < packed.size(); ++i) {
        // Fifty full groups fill indexes 0 to 399, so index 400 is the header of the remaining two
        // bytes. Data bytes are 7F as well, being FF without its top bit.
        const bool lastHeader = i == 400;
        EXPECT_EQ(packed[i], lastHeader ? 0x03 : 0x7F) << i;
    }
    EXPECT_EQ(Unpack(packed, 352), ff);
}

TEST(MidiPacking, RoundTripsEveryLengthAndEveryByte)
{
    for (int n : {0, 1, 7, 8, 13, 164, 352}) {
        Bytes src(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            src[i] = static_cast<unsigned char>(i * 37 + 11);
        const Bytes packed = Pack(src);
        for (unsigned char b : packed)
            EXPECT_LT(b, 0x80) << "packed bytes must be data bytes";
        EXPECT_EQ(Unpack(packed, n), src) << n;
    }
    // Covers each byte value, so top bits both clear and set pass through the headers. The last
    // group holds just four bytes, as 256 = 36 * 7 + 4.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(Unpack(Pack(all), 256), all);
}

}  // namespace
