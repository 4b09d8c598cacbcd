// The framework clipboard: a round trip under a registered type, one
// flavour at a time, and sizes and reads of absent or short flavours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/hfc/CHfcClipboard.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
// Checks the framework clipboard by storing bytes under one of two registered types and reading
// back size, content and availability. The content belongs to no single handle: a second
// CHfcClipboard sees what the first one stored. For that reason SetUp empties the clipboard before
// each test and TearDown does so after it. The type ids are registered anew in SetUp, once the
// event loop is initialised.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        m_uProgram = CHfcClipboard::RegisterType("x48200DragProgram");
        m_uFavorite = CHfcClipboard::RegisterType("x48200DragFavorite");
        ASSERT_TRUE(m_mClipboard.Empty());
    }
    void TearDown() override { m_mClipboard.Empty(); }
    CHfcClipboard m_mClipboard;
    unsigned int m_uProgram = 0;
    unsigned int m_uFavorite = 0;
};

TEST_F(Clipboard, RoundTripOfAProgramItem)
{
    std::vector<uint8_t> item(648);
    // The pattern starts at 0x5A and gives neighbouring bytes different values, so a shifted or
    // partial copy would not compare equal.
    for (size_t i = 0; i < item.size(); ++i)
        item[i] = static_cast<uint8_t>(i ^ 0x5A);
    // Open and Close bracket the write here, but the other tests call SetData without them and
    // expect it to succeed too.
    ASSERT_TRUE(m_mClipboard.Open(nullptr));
    ASSERT_TRUE(m_mClipboard.SetData(m_uProgram, item.data(), 648));
    ASSERT_TRUE(m_mClipboard.Close());
    EXPECT_TRUE(m_mClipboard.IsFormatAvailable(m_uProgram));
    EXPECT_EQ(648u, m_mClipboard.GetSize(m_uProgram));
    std::vector<uint8_t> back(648, 0);
    unsigned int copied = 0;
    ASSERT_TRUE(m_mClipboard.GetData(m_uProgram, back.data(), 648, &copied));
    EXPECT_EQ(648u, copied);
    EXPECT_EQ(item, back);
    // A second handle sees the same clipboard.
    CHfcClipboard other;
    EXPECT_EQ(648u, other.GetSize(m_uProgram));
}

TEST_F(Clipboard, SecondTypeReplacesTheFirst)
{
    const int32_t index = 3;
    std::vector<uint8_t> item(648, 1);
    ASSERT_TRUE(m_mClipboard.SetData(m_uProgram, item.data(), 648));
    // Storing under another type drops the whole earlier item, so its size falls from 648 to 0 and
    // does not linger.
    ASSERT_TRUE(m_mClipboard.SetData(m_uFavorite, &index, sizeof(index)));
    EXPECT_FALSE(m_mClipboard.IsFormatAvailable(m_uProgram));
    EXPECT_EQ(0u, m_mClipboard.GetSize(m_uProgram));
    EXPECT_TRUE(m_mClipboard.IsFormatAvailable(m_uFavorite));
    int32_t back = 0;
    EXPECT_TRUE(m_mClipboard.GetData(m_uFavorite, &back, sizeof(back)));
    EXPECT_EQ(3, back);
}

TEST_F(Clipboard, AbsentAndShortFlavours)
{
    // 0xEE marks bytes that no read has touched.
    std::vector<uint8_t> buffer(648, 0xEE);
    EXPECT_EQ(0u, m_mClipboard.GetSize(m_uProgram));
    EXPECT_FALSE(m_mClipboard.IsFormatAvailable(m_uProgram));
    EXPECT_FALSE(m_mClipboard.GetData(m_uProgram, buffer.data(), 648));
    // A failed read must leave the caller's buffer alone.
    EXPECT_EQ(0xEE, buffer[0]);

    // Fewer bytes than asked for: what is there, and the count says so.
    const char text[] = "four";
    // The array has five bytes with its terminator; only the four letters are stored.
    ASSERT_TRUE(m_mClipboard.SetData(m_uProgram, text, 4));
    // 99 can't be a correct count here, so GetData must overwrite it.
    unsigned int copied = 99;
    EXPECT_TRUE(m_mClipboard.GetData(m_uProgram, buffer.data(), 648, &copied));
    EXPECT_EQ(4u, copied);
    EXPECT_EQ(0, std::memcmp(buffer.data(), "four", 4));
    EXPECT_EQ(0xEE, buffer[4]);
    // And no more than asked for.
    char two[2] = {};
    EXPECT_TRUE(m_mClipboard.GetData(m_uProgram, two, 2, &copied));
    EXPECT_EQ(2u, copied);
    // A null destination fails even though four bytes are available.
    EXPECT_FALSE(m_mClipboard.GetData(m_uProgram, nullptr, 2));

    // The failed call still has an effect: the four bytes stored above are gone afterwards.
    EXPECT_FALSE(m_mClipboard.SetData(m_uProgram, nullptr, 4));
    EXPECT_FALSE(m_mClipboard.IsFormatAvailable(m_uProgram));
    // Emptying succeeds even when no program item is left to remove.
    EXPECT_TRUE(m_mClipboard.Empty());
    EXPECT_FALSE(m_mClipboard.IsFormatAvailable(m_uFavorite));
}
}  // namespace
