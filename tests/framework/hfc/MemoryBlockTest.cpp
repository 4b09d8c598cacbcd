// Memory blocks: construction, assignment and comparison, sizes and
// appends, copies in and out, removed sections and byte swaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/hfc/CHfcMemoryBlock.h"

namespace {
// Builds the string from the block's size rather than from a terminator, so zero bytes and missing
// terminators don't change the result.
std::string Text(const CHfcMemoryBlock& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), static_cast<size_t>(b.GetSize()));
}
}  // namespace

TEST(MemoryBlockTest, ConstructAssignAndCompare)
{
    CHfcMemoryBlock empty;
    EXPECT_EQ(0, empty.GetSize());
    EXPECT_EQ(nullptr, empty.GetData());
    CHfcMemoryBlock zeroed(8, true);
    ASSERT_EQ(8, zeroed.GetSize());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(0, zeroed.GetData()[i]);
    // A negative size gives an empty block instead of being converted to a huge unsigned one.
    CHfcMemoryBlock negative(-4, true);
    EXPECT_EQ(0, negative.GetSize());
    // With no source the stated count of 5 is dropped, and the block reports size 0.
    CHfcMemoryBlock fromNull(nullptr, 5);
    EXPECT_EQ(0, fromNull.GetSize());

    CHfcMemoryBlock a("hello", 5);
    CHfcMemoryBlock b(a);
    EXPECT_TRUE(a == b);
    // Changing b must leave a alone. If the copy shared its bytes, both would read "jello" and
    // still compare equal.
    b.GetData()[0] = 'j';
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_EQ("hello", Text(b));
    CHfcMemoryBlock& same = b;
    // Freeing the old bytes before copying would lose the source here, because both sides are the
    // same block.
    b = same;  // self-assignment keeps the bytes
    EXPECT_EQ("hello", Text(b));
    b = empty;  // assigning an empty block empties it
    EXPECT_EQ(0, b.GetSize());
    EXPECT_TRUE(b == empty);
    // The first comparison has equal sizes and one differing byte; the second has equal leading
    // bytes and a different size.
    EXPECT_FALSE(a == CHfcMemoryBlock("hellO", 5));
    EXPECT_FALSE(a == CHfcMemoryBlock("hell", 4));
}

TEST(MemoryBlockTest, SizesAndAppend)
{
    CHfcMemoryBlock b("ab", 2);
    // Growing keeps the two old bytes, and the true flag zeroes the three new ones.
    EXPECT_TRUE(b.SetSize(5, true));
    EXPECT_EQ(0, std::memcmp(b.GetData(), "ab\0\0\0", 5));
    EXPECT_TRUE(b.EnsureSize(3, true));  // never shrinks
    EXPECT_EQ(5, b.GetSize());
    EXPECT_TRUE(b.SetSize(0, false));
    EXPECT_EQ(0, b.GetSize());
    EXPECT_EQ(nullptr, b.GetData());
    EXPECT_TRUE(b.Append("xyz", 3));
    // A count of zero or less returns false and leaves the block as it was, which the final
    // "xyzxy" confirms.
    EXPECT_FALSE(b.Append("q", 0));
    EXPECT_FALSE(b.Append("q", -1));
    // The source lies in the block's own buffer, so growing must not invalidate it before the two
    // bytes are copied.
    EXPECT_TRUE(b.Append(b.GetData(), 2));  // appending from itself
    EXPECT_EQ("xyzxy", Text(b));
}

TEST(MemoryBlockTest, CopyFromAndTo)
{
    CHfcMemoryBlock b("0123456789", 10);
    // Offset 8 in a block of 10 leaves room for two bytes, so the count of 5 becomes 2 and the
    // block doesn't grow.
    b.CopyFrom("AB", 8, 5);  // cut at the end
    EXPECT_EQ("01234567AB", Text(b));
    // An offset equal to the size, a negative offset and a negative count each leave the contents
    // unchanged.
    b.CopyFrom("ZZ", 10, 2);
    b.CopyFrom("ZZ", -1, 2);
    b.CopyFrom("ZZ", 0, -2);
    EXPECT_EQ("01234567AB", Text(b));

    char out[6];
    std::memset(out, 'x', sizeof(out));
    // Three bytes remain from offset 7, so 7, A and B are copied and the other three requested
    // bytes are zeroed.
    b.CopyTo(out, 7, 6);  // the part beyond the end becomes zeros
    EXPECT_EQ(0, std::memcmp(out, "7AB\0\0\0", 6));
    std::memset(out, 'x', sizeof(out));
    // Even wholly past the end, the three requested bytes are zeroed; the three x after them show
    // that nothing more is written.
    b.CopyTo(out, 20, 3);
    EXPECT_EQ(0, std::memcmp(out, "\0\0\0xxx", 6));
    std::memset(out, 'x', sizeof(out));
    b.CopyTo(out, -3, 3);  // refused: nothing written
    b.CopyTo(out, 0, -3);
    EXPECT_EQ(0, std::memcmp(out, "xxxxxx", 6));
}

TEST(MemoryBlockTest, RemoveSection)
{
    struct Case {
        // The count is cut at the end of the block, so {7, 50} acts like {7, 3}. An offset outside
        // the data or a count below one removes nothing.
        int32_t offset, count;
        const char* after;
    };
    // clang-format off
    const Case cases[] = {
        {2, 3, "0156789"},  {0, 3, "3456789"},  // a leading section too
        {7, 3, "0123456"},  {7, 50, "0123456"}, {0, 10, ""},       {0, 99, ""},
        {9, 1, "012345678"}, {10, 1, "0123456789"}, {-1, 2, "0123456789"}, {3, 0, "0123456789"},
        {3, -2, "0123456789"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CHfcMemoryBlock b("0123456789", 10);
        b.RemoveSection(c.offset, c.count);
        EXPECT_EQ(c.after, Text(b)) << c.offset << "," << c.count;
    }
}

TEST(MemoryBlockTest, ByteSwaps)
{
    EXPECT_EQ(0x3412, HfcSwapInt16(0x1234));
    // The swapped pattern 0xFF7F is 65407 unsigned, and 65407 - 65536 = -129.
    EXPECT_EQ(-129, HfcSwapInt16(0x7FFF));  // FF 7F -> 7F FF read as signed
    EXPECT_EQ(static_cast<int32_t>(0x78563412), HfcSwapInt32(0x12345678));
    EXPECT_EQ(-1, HfcSwapInt32(-1));
}
