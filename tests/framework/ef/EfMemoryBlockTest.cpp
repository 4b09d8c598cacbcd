// Identified memory blocks (copy, assignment and comparison include the
// identifier) and the versions and modified flag of a data object.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/ef/CEfData.h"
#include "framework/ef/CEfMemoryBlock.h"

// Checks that a memory block keeps an identifier of at most eight characters beside its bytes, and
// that copying, assigning and comparing treat the two together. The data object at the end is
// checked for carrying its versions and modified flag through Assign and the assignment operator.
TEST(EfMemoryBlockTest, Identifiers)
{
    CEfMemoryBlock program("48200PgD", 528, true);
    EXPECT_STREQ("48200PgD", program.GetId());
    EXPECT_EQ(528, program.GetSize());
    EXPECT_TRUE(program.IsId("48200PgD"));
    EXPECT_TRUE(program.IsId("48200PgDextra"));  // eight characters only
    EXPECT_FALSE(program.IsId("48200GbD"));
    EXPECT_FALSE(program.IsId(nullptr));
    EXPECT_FALSE(program.IsId("48200Pg"));

    CEfMemoryBlock shortId("abc");
    EXPECT_STREQ("abc", shortId.GetId());
    const char* raw = shortId.GetId();
    for (int i = 3; i <= 8; ++i)
        EXPECT_EQ('\0', raw[i]);  // NUL-filled to eight and terminated
    EXPECT_TRUE(shortId.IsId("abc"));
    // The comparison covers the padding too: the fourth character is 'd' on one side and NUL on
    // the other.
    EXPECT_FALSE(shortId.IsId("abcd"));

    // Ten characters are given and the first eight kept.
    CEfMemoryBlock longId("0123456789", "xy", 2);
    EXPECT_STREQ("01234567", longId.GetId());
    longId.SetId(nullptr);
    EXPECT_STREQ("", longId.GetId());
    CEfMemoryBlock none;
    EXPECT_STREQ("", none.GetId());
    EXPECT_EQ(0, none.GetSize());
}

TEST(EfMemoryBlockTest, CopyAssignAndCompareIncludeTheId)
{
    CEfMemoryBlock a("48200GbD", "data", 4);
    CEfMemoryBlock b("48200PgD", a);  // the bytes, with the given id
    EXPECT_STREQ("48200PgD", b.GetId());
    EXPECT_EQ(4, b.GetSize());
    // The casts pick the base class comparison, which looks at the bytes alone; the next check
    // uses the derived one and sees the ids differ.
    EXPECT_TRUE(static_cast<const CHfcMemoryBlock&>(a) == static_cast<const CHfcMemoryBlock&>(b));
    EXPECT_TRUE(a != b);  // same bytes, other id
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_STREQ("48200GbD", b.GetId());
    CEfMemoryBlock c(a);
    EXPECT_TRUE(a == c);
    CEfMemoryBlock empty("48200GbD");
    // Assigning a block without bytes must also drop the four that c held.
    c = empty;
    EXPECT_EQ(0, c.GetSize());
    EXPECT_TRUE(c == empty);
}

TEST(EfDataTest, AssignCopiesVersionsAndFlag)
{
    CEfData a;
    EXPECT_EQ(0, a.GetFileFormatVersion());
    EXPECT_EQ(0, a.GetParameterVersion());
    EXPECT_EQ(0, a.GetParameterMinorVersion());
    EXPECT_FALSE(a.IsModified());
    a.SetFileFormatVersion(1);
    a.SetParameterVersion(3);
    a.SetParameterMinorVersion(2);
    a.SetModified(true);
    CEfData b;
    // A null source is refused with false, not treated as an empty object.
    EXPECT_FALSE(b.Assign(nullptr));
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(1, b.GetFileFormatVersion());
    EXPECT_EQ(3, b.GetParameterVersion());
    EXPECT_EQ(2, b.GetParameterMinorVersion());
    EXPECT_TRUE(b.IsModified());
    CEfData c;
    c = a;
    EXPECT_EQ(3, c.GetParameterVersion());
    // The name is built printf-style, so a literal percent sign in it has to be doubled.
    c.SetMyName("%s-%d", "Bank", 2);
    EXPECT_STREQ("Bank-2", c.GetMyName());
}
