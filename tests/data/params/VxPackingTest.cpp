// The packing rule of a parameter field: a centred nibble beside other
// bits, a signed full byte, and a 16-bit field clipped both ways.
#include "data/params/VxPacking.h"

#include <gtest/gtest.h>

namespace {
const tagVxParameterDescriptor kOctave = {"Octave", 1, 8, 0, 0x0F, -3, 3, 8, 1, kVxKindValue, -1, "Value"};
const tagVxParameterDescriptor kTranspose = {"Transpose", 1, 1, 0, 0xFF, -12, 12, 0, 0, kVxKindValue, -1, "Value"};
const tagVxParameterDescriptor kBpm = {"BPM", 1, 334, 0, 0xFF, 20, 300, 0, 1, kVxKindValue, -1, "Value"};
}  // namespace

TEST(VxPacking, CentredNibbleKeepsNeighbouringBits)
{
    uint8_t rec[352] = {};
    rec[8] = 0xC5;
    EXPECT_EQ(VxReadPackedField(rec, &kOctave), -3);
    rec[8] = 0xF0;
    VxWritePackedField(rec, &kOctave, -3);
    EXPECT_EQ(rec[8], 0xF5);
}

TEST(VxPacking, SignedFullByte)
{
    uint8_t rec[164] = {};
    VxWritePackedField(rec, &kTranspose, -12);
    EXPECT_EQ(rec[1], 0xF4);
    EXPECT_EQ(VxReadPackedField(rec, &kTranspose), -12);
}

TEST(VxPacking, SixteenBitClipsBothWays)
{
    uint8_t rec[352] = {};
    VxWritePacked16(rec, &kBpm, 300);
    EXPECT_EQ(rec[334], 0x2C);
    EXPECT_EQ(rec[335], 0x01);
    rec[334] = rec[335] = 0;
    EXPECT_EQ(VxReadPacked16(rec, &kBpm), 20);
    VxWritePacked16(rec, &kBpm, 5000);
    EXPECT_EQ(VxReadPacked16(rec, &kBpm), 300);
}
