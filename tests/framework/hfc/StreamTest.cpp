// Typed streams over memory and files: little- and big-endian reads, short
// reads, bools and floating point, positions and skips, growth and
// overwrites of memory output, and file streams, whose reads go through a
// buffer and which fail over a file whose length cannot be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileInputStream.h"
#include "framework/hfc/CHfcFileOutputStream.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "tests/support/CountingFile.h"
#include "tests/support/UnmeasurableFile.h"

namespace {

// Feeds known bytes to the input streams and reads back what the output streams wrote, in memory
// and through a CHfcFile. The file tests make a file inside a TempFolder, open it and hand its
// address to a stream, which starts where the file stands. Stream and file thus share a position,
// and several tests keep the stream in an inner block so that it is gone before they look at the
// file again. Failed or short reads give zero rather than an error, so the checks look at
// positions, lengths and IsExhausted as well as values. Two special files, one that refuses to be
// measured and one that counts calls, cover the failure path and the cost of buffering.
std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}

// Creates a directory under /tmp and deletes it with its contents at the end of the test. The
// tests declare it ahead of their CHfcFile, so it is destroyed after the file object.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a literal.
        char tmpl[] = "/tmp/tl2-stream-XXXXXX";
        if (mkdtemp(tmpl) != nullptr)
            m_sDir = tmpl;
    }
    ~TempFolder()
    {
        const std::string cmd = "rm -rf '" + m_sDir + "'";
        (void)std::system(cmd.c_str());
    }
    std::string Path(const char* name) const { return m_sDir + "/" + name; }
    std::string m_sDir;
};

}  // namespace

TEST(StreamTest, TypedReadsLittleAndBigEndian)
{
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t shortLe, shortBe;
    };
    // The same two bytes are read in both orders and sign-extended: FF 7F is 0x7FFF = 32767 with
    // the low byte first, and 0xFF7F = -129 with the high byte first.
    const Case cases[] = {
        {Bytes({0xFF, 0x7F}), 32767, -129},
        {Bytes({0x00, 0x80}), -32768, 128},
        {Bytes({0x12, 0x34}), 0x3412, 0x1234},
        {Bytes({0xFF, 0xFF}), -1, -1},
    };
    for (const Case& c : cases) {
        CHfcMemoryInputStream a(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.shortLe, a.ReadShort());
        // A second stream is needed because the first read has used up the bytes.
        CHfcMemoryInputStream b(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.shortBe, b.ReadShortBigEndian());
    }

    // Thirteen bytes: 0x12345678 in little-endian and then big-endian order, -2 as FE FF FF FF,
    // and a last byte with its top bit set.
    const std::vector<uint8_t> ints =
        Bytes({0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x56, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0x80});
    CHfcMemoryInputStream s(ints.data(), ints.size());
    EXPECT_EQ(0x12345678, s.ReadInt());
    EXPECT_EQ(0x12345678, s.ReadIntBigEndian());
    EXPECT_EQ(-2, s.ReadInt());
    EXPECT_EQ(-128, s.ReadByte());  // sign-extended
    EXPECT_TRUE(s.IsExhausted());
    // A read at the end gives the same 0 as a stored zero; IsExhausted is what tells them apart.
    EXPECT_EQ(0, s.ReadByte());
}

TEST(StreamTest, ShortReadsGiveZeroAndConsume)
{
    const std::vector<uint8_t> one = Bytes({0x55});
    {
        CHfcMemoryInputStream s(one.data(), one.size());
        // The result is 0 and not 0x55: a value that is only partly there is dropped whole, though
        // its bytes count as read.
        EXPECT_EQ(0, s.ReadShort());
        EXPECT_EQ(1u, s.GetPosition());  // the byte is consumed
    }
    const std::vector<uint8_t> three = Bytes({1, 2, 3});
    {
        CHfcMemoryInputStream s(three.data(), three.size());
        EXPECT_EQ(0, s.ReadInt());
        EXPECT_TRUE(s.IsExhausted());
    }
    {
        CHfcMemoryInputStream s(three.data(), three.size());
        EXPECT_EQ(0.0f, s.ReadFloat());
    }
    {
        CHfcMemoryInputStream s(three.data(), three.size());
        EXPECT_EQ(0.0, s.ReadDouble());
        // The failed double has already used up the three bytes, so these two reads start at the
        // end.
        EXPECT_EQ(0, s.ReadIntBigEndian());
        EXPECT_EQ(0, s.ReadShortBigEndian());
    }
    {
        // The stated length of 100 is ignored when the pointer is null.
        CHfcMemoryInputStream s(nullptr, 100);  // no buffer: nothing to read
        EXPECT_EQ(0u, s.GetTotalLength());
        EXPECT_EQ(0, s.ReadInt());
    }
}

TEST(StreamTest, BoolsFloatsAndDoublesRoundTrip)
{
    CHfcMemoryOutputStream out(0, 0);
    EXPECT_TRUE(out.WriteBool(true));
    EXPECT_TRUE(out.WriteBool(false));
    EXPECT_TRUE(out.WriteFloat(-1.5f));
    EXPECT_TRUE(out.WriteDouble(3.25));
    EXPECT_TRUE(out.WriteShort(-2));
    EXPECT_TRUE(out.WriteShortBigEndian(0x1234));
    EXPECT_TRUE(out.WriteInt(-3));
    EXPECT_TRUE(out.WriteIntBigEndian(0x01020304));
    EXPECT_TRUE(out.WriteByte(0x7F));
    // Two bools, float, double, two shorts, two ints and a byte make 27 bytes. The float starts at
    // offset 2, the double at 6 and the first short at 14, which the comparisons below rely on.
    ASSERT_EQ(2 + 4 + 8 + 2 + 2 + 4 + 4 + 1, out.GetDataSize());
    const uint8_t* d = reinterpret_cast<const uint8_t*>(out.GetData());
    // True is written as FF, not 01.
    EXPECT_EQ(0xFF, d[0]);
    EXPECT_EQ(0x00, d[1]);
    // IEEE single -1.5 little-endian: 00 00 C0 BF.
    EXPECT_EQ(0, std::memcmp(d + 2, "\x00\x00\xC0\xBF", 4));
    // The 13 bytes after the double: -2 little-endian, 0x1234 big-endian, -3 little-endian,
    // 0x01020304 big-endian, then 7F. The double itself is checked only by reading it back.
    EXPECT_EQ(0, std::memcmp(d + 14, "\xFE\xFF\x12\x34\xFD\xFF\xFF\xFF\x01\x02\x03\x04\x7F", 13));

    // Values carry no type marks, so they must be read in the order and with the byte order in
    // which they were written.
    CHfcMemoryInputStream in(d, static_cast<uint64_t>(out.GetDataSize()));
    EXPECT_TRUE(in.ReadBool());
    EXPECT_FALSE(in.ReadBool());
    EXPECT_EQ(-1.5f, in.ReadFloat());
    EXPECT_EQ(3.25, in.ReadDouble());
    EXPECT_EQ(-2, in.ReadShort());
    EXPECT_EQ(0x1234, in.ReadShortBigEndian());
    EXPECT_EQ(-3, in.ReadInt());
    EXPECT_EQ(0x01020304, in.ReadIntBigEndian());
    EXPECT_EQ(0x7F, in.ReadByte());

    const std::vector<uint8_t> two = Bytes({0x02});
    CHfcMemoryInputStream b(two.data(), two.size());
    EXPECT_TRUE(b.ReadBool());  // any nonzero byte
}

TEST(StreamTest, MemoryInputPositionsAndSkips)
{
    const std::vector<uint8_t> data = Bytes({1, 2, 3, 4, 5});
    CHfcMemoryInputStream s(data.data(), data.size());
    EXPECT_TRUE(s.SkipBytes(2));
    EXPECT_EQ(3, s.ReadByte());
    // A skip past the end still reports success and stops at the data's length.
    EXPECT_TRUE(s.SkipBytes(100));
    EXPECT_EQ(5u, s.GetPosition());
    EXPECT_EQ(0, s.ReadByte());
    EXPECT_TRUE(s.SetPosition(1));
    // From position 1, a plain 64-bit sum would wrap to 0 and send the stream back to its start;
    // it must end at 5 instead.
    EXPECT_TRUE(s.SkipBytes(UINT64_MAX));  // no wrap-around
    EXPECT_EQ(5u, s.GetPosition());
    EXPECT_TRUE(s.SetPosition(99));  // clamps
    EXPECT_EQ(5u, s.GetPosition());
    uint8_t buf[8];
    EXPECT_TRUE(s.SetPosition(3));
    // Only two bytes remain from position 3, and the count returned says so. Counts of zero or
    // less read nothing.
    EXPECT_EQ(2, s.Read(buf, 8));
    EXPECT_EQ(0, s.Read(buf, -1));
    EXPECT_TRUE(s.SetPosition(0));
    EXPECT_EQ(0, s.Read(buf, 0));
    EXPECT_EQ(0u, s.GetPosition());
}

TEST(StreamTest, MemoryOutputGrowth)
{
    // Capacity is the smallest multiple of the step above end + 1.
    struct Case {
        int32_t initial, step, write, capacity;
    };
    // Above means strictly above: 14 bytes need 15 and get 16, but 15 bytes need 16 and get 32.
    // The step of 5 acts as 16 here, since 14 bytes would otherwise get 20. An initial capacity
    // that is large enough, such as 100 for 10 bytes, is kept.
    const Case cases[] = {
        {0, 5, 14, 16},     {0, 5, 15, 32},     {0, 5, 16, 32},  {0, 16, 0, 16},
        {0, 256, 528, 768}, {100, 16, 10, 100}, {0, 32, 31, 64},
    };
    for (const Case& c : cases) {
        CHfcMemoryOutputStream s(c.initial, c.step);
        std::vector<uint8_t> data(static_cast<size_t>(c.write), 0xAB);
        EXPECT_TRUE(s.Write(data.data(), c.write));
        EXPECT_EQ(c.capacity, s.GetCapacity()) << c.write << " in steps of " << c.step;
        EXPECT_EQ(c.write, s.GetDataSize());
    }
    CHfcMemoryOutputStream s(0, 0);
    // A negative length is refused and leaves the stream unchanged.
    EXPECT_FALSE(s.Write("abc", -1));
    EXPECT_EQ(0, s.GetDataSize());
    ASSERT_NE(nullptr, s.GetData());  // room for the terminator even when empty
    EXPECT_EQ('\0', s.GetData()[0]);
}

TEST(StreamTest, MemoryOutputPositionAndOverwrite)
{
    CHfcMemoryOutputStream s(0, 16);
    EXPECT_TRUE(s.Write("abcdef", 6));
    // The position may stand just behind the data, ready to append, but not further, which would
    // leave a gap of unwritten bytes.
    EXPECT_TRUE(s.SetPosition(6));  // the data size itself
    EXPECT_FALSE(s.SetPosition(7));
    EXPECT_EQ(6u, s.GetPosition());
    EXPECT_TRUE(s.SetPosition(2));
    EXPECT_TRUE(s.Write("XY", 2));
    EXPECT_EQ(6, s.GetDataSize());  // the largest position reached
    EXPECT_STREQ("abXYef", s.GetData());
    s.FillBytes(0xFF, 0);
    s.FillBytes(0xFF, -3);
    // The overwrite moved the position from 2 to 4; fills of zero or negative length leave it
    // there.
    EXPECT_EQ(4u, s.GetPosition());
    // Starts at 4, so it replaces the last two letters and then grows the data to 4 + 300 = 304
    // bytes.
    s.FillBytes('z', 300);
    EXPECT_EQ(304, s.GetDataSize());
    EXPECT_EQ('z', s.GetData()[303]);
    EXPECT_EQ('\0', s.GetData()[304]);
}

TEST(StreamTest, FileStreamsRoundTripFromStartPosition)
{
    TempFolder dir;
    const std::string path = dir.Path("s.bin");
    CHfcFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeReadWrite));
    ASSERT_EQ(3, f.Write("HDR", 3));
    {
        CHfcFileOutputStream out(&f);  // starts at 3
        EXPECT_TRUE(out.WriteInt(0x11223344));
        EXPECT_TRUE(out.WriteShortBigEndian(0x5566));
        // The length counts what this stream added, 4 + 2 bytes, while the position includes the
        // three header bytes written before it.
        EXPECT_EQ(6u, out.GetTotalLength());
        EXPECT_EQ(9u, out.GetPosition());  // from the file's start
        EXPECT_TRUE(out.SetPosition(3));
        EXPECT_TRUE(out.WriteByte(0x99));
        // Writing over an earlier byte does not add to the length.
        EXPECT_EQ(6u, out.GetTotalLength());
        out.FillBytes(0xEE, 2);
    }
    // The next stream starts where the file stands, so without this move it would begin in the
    // middle of the data.
    ASSERT_TRUE(f.SetPos(0, CHfcFile::kPosStart));
    {
        CHfcFileInputStream in(&f);
        // Unlike the output stream's length, this is the size of the whole file, header included.
        EXPECT_EQ(9u, in.GetTotalLength());
        EXPECT_EQ(0u, in.GetPosition());
        EXPECT_TRUE(in.SkipBytes(3));
        // 44 33 22 11 55 66, then 99 over the first byte and EE EE after it.
        EXPECT_EQ(static_cast<int32_t>(0x11EEEE99u), in.ReadInt());
        EXPECT_EQ(0x5566, in.ReadShortBigEndian());
        EXPECT_EQ(9u, in.GetTotalLength());
    }
    f.Close();
}

TEST(StreamTest, FileInputOnEmptyAndClosedFiles)
{
    TempFolder dir;
    const std::string path = dir.Path("empty");
    std::ofstream(path).close();
    CHfcFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeRead));
    {
        CHfcFileInputStream in(&f);
        EXPECT_EQ(0u, in.GetTotalLength());
        EXPECT_TRUE(in.IsExhausted());
        EXPECT_EQ(0, in.ReadInt());
    }
    f.Close();
    CHfcFileInputStream closed(&f);
    EXPECT_EQ(0u, closed.GetTotalLength());
    EXPECT_EQ(0u, closed.GetPosition());
    uint8_t b;
    EXPECT_EQ(0, closed.Read(&b, 1));
    EXPECT_FALSE(closed.SetPosition(0));
    // A stream without an open file gives no bytes yet does not count as exhausted, so a loop that
    // waits for IsExhausted alone would not end.
    EXPECT_FALSE(closed.IsExhausted());
    // A null file is accepted and reads as zeros.
    CHfcFileInputStream none(nullptr);
    EXPECT_EQ(0, none.ReadShort());

    CHfcFileOutputStream out(&f);
    EXPECT_FALSE(out.WriteInt(1));
    EXPECT_FALSE(out.SetPosition(0));
    EXPECT_EQ(0u, out.GetTotalLength());
}

// A file whose length cannot be had fails the stream, which says nothing on
// the standard output: it reads as a file that is not open, so that a
// reader gets no bytes past a length it was never told, and the file stays
// where it stood.
TEST(StreamTest, FileInputOverAFileThatCannotBeMeasuredFails)
{
    TempFolder dir;
    const std::string path = dir.Path("m");
    {
        std::ofstream o(path, std::ios::binary);
        o << "abcdefgh";
    }
    using EFault = CUnmeasurableFile::EFault;
    struct Case {
        const char* what;
        EFault fault;
    };
    // The length is found by moving to the end and asking for the position there. The first row
    // breaks nothing and shows what the same calls give on a working file.
    const Case cases[] = {
        {"measured", EFault::None},
        {"the move to the end fails", EFault::MoveToEnd},
        {"the end's position cannot be had", EFault::PositionAtEnd},
        {"no position can be had", EFault::Position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool fails = c.fault != EFault::None;
        CUnmeasurableFile f(c.fault);
        ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeRead));
        // Starting away from both ends makes a file left at its start or end after a failed
        // measurement visible.
        ASSERT_TRUE(f.SetPos(3, CHfcFile::kPosStart));
        {
            // The capture surrounds the constructor, since that is where the file is measured.
            testing::internal::CaptureStdout();
            CHfcFileInputStream in(&f);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(in.HasFailed(), fails);
            EXPECT_EQ(in.GetTotalLength(), fails ? 0u : 8u);
            EXPECT_EQ(in.GetPosition(), fails ? 0u : 3u);
            char bytes[4] = {};
            // From position 3 this takes d and e, which leaves f for the next read.
            EXPECT_EQ(in.Read(bytes, 2), fails ? 0 : 2);
            EXPECT_EQ(in.ReadByte(), fails ? 0 : 'f');
            EXPECT_EQ(in.SetPosition(0), !fails);
            // False in both kinds of case, for different reasons: a failed stream has no end to
            // reach, and a working one has just gone back to 0.
            EXPECT_FALSE(in.IsExhausted());
            EXPECT_EQ(in.SkipBytes(1), !fails);
        }
        // Where the stream stopped, or where the file stood when it failed.
        EXPECT_EQ(::lseek(f.GetDescriptor(), 0, SEEK_CUR), fails ? 3 : 1);
        f.Close();
    }
}

TEST(StreamTest, FileInputKeepsPositionWhenMeasuring)
{
    TempFolder dir;
    const std::string path = dir.Path("m");
    {
        std::ofstream o(path, std::ios::binary);
        o << "abcdefgh";
    }
    CHfcFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeRead));
    ASSERT_TRUE(f.SetPos(5, CHfcFile::kPosStart));
    CHfcFileInputStream in(&f);
    EXPECT_EQ(8u, in.GetTotalLength());
    EXPECT_EQ(5u, in.GetPosition());
    // The letter at index 5 shows that the file really went back after its length was taken, not
    // just that the reported position is right.
    EXPECT_EQ('f', in.ReadByte());
    EXPECT_TRUE(in.SkipBytes(50));
    EXPECT_TRUE(in.IsExhausted());
    f.Close();
}

TEST(StreamTest, FileInputReadsThroughABufferWhereverItMoves)
{
    constexpr int64_t kBuffer = CHfcFileInputStream::kBufferSize;
    // The odd 100 bytes make the last fetch a partial one.
    const int64_t size = 3 * kBuffer + 100;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The i >> 8 term keeps the pattern from repeating every 256 bytes. Without it, a read
    // displaced by a multiple of 256 would still compare equal.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    TempFolder dir;
    const std::string path = dir.Path("buffered");
    {
        std::ofstream o(path, std::ios::binary);
        o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    struct Case {
        const char* name;
        int64_t position;
        int32_t count;
        // Less than count when the file ends first: ten bytes asked for from size - 6 give 6.
        int64_t got;  // bytes the read returns
    };
    // In this order: each starts where the one before left the buffer.
    const Case cases[] = {
        {"inside the first fetch", 10, 20, 20},
        {"across the end of the fetch", kBuffer - 3, 8, 8},
        {"back before the fetch", 5, 4, 4},
        {"larger than a fetch", 50, static_cast<int32_t>(2 * kBuffer + 5), 2 * kBuffer + 5},
        {"across the end of the file", size - 6, 10, 6},
        {"at the end of the file", size, 4, 0},
        {"beyond the end of the file", size + 1000, 4, 0},
        {"back to the start", 0, 3, 3},
    };
    CHfcFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeRead));
    {
        CHfcFileInputStream in(&f);
        EXPECT_EQ(static_cast<uint64_t>(size), in.GetTotalLength());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(in.SetPosition(static_cast<uint64_t>(c.position)));
            std::vector<uint8_t> got(static_cast<size_t>(c.count), 0xAA);
            ASSERT_EQ(c.got, in.Read(got.data(), c.count));
            for (int64_t i = 0; i < c.got; ++i)
                ASSERT_EQ(bytes[static_cast<size_t>(c.position + i)], got[static_cast<size_t>(i)]) << "byte " << i;
            // Also holds for the row beyond the end: this stream keeps a position of size + 1000,
            // where the memory stream would clamp it to the size.
            EXPECT_EQ(static_cast<uint64_t>(c.position + c.got), in.GetPosition());
        }
        EXPECT_TRUE(in.SkipBytes(4));
    }
    // The stream gone, the file stands where it stopped reading.
    int64_t at = -1;
    // The last row stopped at 3 and the skip added 4, giving 7, although the buffer had fetched
    // well past that.
    ASSERT_TRUE(f.GetPos(&at));
    EXPECT_EQ(7, at);
    f.Close();
}

TEST(StreamTest, FileInputOfManySmallChunksCostsOneFetchPerBuffer)
{
    // Chunks of 14 bytes as a chunk reader passes over them: an identifier
    // looked at and gone back to, then the sizes read and the chunk's end
    // moved to.
    constexpr int32_t kChunk = 14;
    // Integer division keeps the file at or just under three buffers, so three fetches can cover
    // it.
    const int32_t chunks = 3 * CHfcFileInputStream::kBufferSize / kChunk;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < chunks; ++i) {
        // The two bytes after the identifier hold the header size 14, low byte first. The four
        // bytes left out of the list are zero, which makes the data size 0.
        const uint8_t chunk[kChunk] = {'X', 'X', 'X', 'X', 'X', 'X', 'X', static_cast<uint8_t>(i), kChunk, 0};
        bytes.insert(bytes.end(), chunk, chunk + kChunk);
    }
    TempFolder dir;
    const std::string path = dir.Path("chunks");
    {
        std::ofstream o(path, std::ios::binary);
        o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CCountingFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CHfcFile::kModeRead));
    // Leaves the calls made while opening out of the count.
    f.ResetCounts();
    {
        CHfcFileInputStream in(&f);
        for (int32_t i = 0; i < chunks; ++i) {
            const uint64_t start = in.GetPosition();
            char id[8];
            ASSERT_EQ(8, in.Read(id, 8));
            // The identifier's last byte is the low byte of the chunk's number, so a read from a
            // neighbouring chunk is noticed.
            ASSERT_EQ(static_cast<char>(i), id[7]);
            ASSERT_TRUE(in.SetPosition(start));
            ASSERT_TRUE(in.SkipBytes(8));
            const int32_t headerSize = in.ReadShort();
            const int32_t dataSize = in.ReadInt();
            // The sizes count from the chunk's start: 14 + 0 leads to the next identifier.
            ASSERT_TRUE(in.SetPosition(start + static_cast<uint64_t>(headerSize + dataSize)));
        }
        EXPECT_TRUE(in.IsExhausted());
    }
    // Measuring takes four calls and each fetch one; thousands of chunks
    // add nothing.
    EXPECT_LE(f.Calls(), 4 + 3 + 1);
    // The total equals the file's size, so going back to a chunk's start did not make the stream
    // fetch bytes again.
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), f.BytesRead());
    f.Close();
}
