// Lines written by a thread of their own: a reader that takes nothing
// holds up no caller, lines past the bound are left out and a note says how
// many, in their place; held lines wait for their release; an output that
// fails (its reader gone, a terminal closed, no descriptor) is given up and
// the process lives on; the end waits for a reader that takes the lines and
// gives up on one that takes nothing.
#include "platform/core/PlatLineOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/PipeReader.h"

namespace {

constexpr int32_t kWaitMs = 30000;

std::string Note(size_t count)
{
    return "left out " + std::to_string(count);
}

TEST(PlatLineOutput, PastTheBoundLinesAreLeftOutAndANoteSaysHowManyWhereTheyWere)
{
    CPipeReader pipe;
    pipe.Fill();
    constexpr int kLines = 2000;
    int put = 0;
    {
        PlatLineOutput output(pipe.Writer(), Note, 1024);
        pipe.CloseWriter();
        // Nobody reads: none of these waits.
        for (int i = 0; i < kLines; ++i) {
            const std::string line = "line " + std::to_string(i);
            put += output.Put(line.data(), line.size()) ? 1 : 0;
        }
        EXPECT_LT(put, kLines);
        pipe.Start();
        EXPECT_TRUE(output.Finish(kWaitMs)) << "the note is out too";
        EXPECT_TRUE(output.Put("after", 5));
    }
    // Every line put, in order; where lines were left out a note counts
    // them, so that the count goes on after it.
    const std::vector<std::string> lines = CPipeReader::Lines(pipe.Take());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "after");
    int next = 0;
    int written = 0;
    int notes = 0;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k] == "line " + std::to_string(next)) {
            ++next;
            ++written;
            continue;
        }
        ASSERT_EQ(lines[k].compare(0, 9, "left out "), 0) << lines[k];
        ASSERT_NE(k, 0u);
        ASSERT_NE(lines[k - 1].compare(0, 9, "left out "), 0) << "one note for lines left out together";
        next += std::stoi(lines[k].substr(9));
        ++notes;
    }
    EXPECT_EQ(written, put);
    EXPECT_EQ(next, kLines);
    EXPECT_GE(notes, 1);
}

// Held lines go out once released, each with the release of its mark,
// never before, and in the order put. Once Drain has returned, what was let
// out is in the pipe: a line written straight to it then comes after those
// and before every line still held.
TEST(PlatLineOutput, HeldLinesGoOutOnceReleasedAndAtTheEnd)
{
    CPipeReader pipe;
    pipe.Start();
    const auto straight = [&pipe](const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(pipe.Writer(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    {
        PlatLineOutput output(pipe.Writer(), Note, PlatLineOutput::kMaxWaitingBytes, true);
        ASSERT_TRUE(output.Put("held 1", 6, 1));
        ASSERT_TRUE(output.Put("held 2", 6, 2));
        ASSERT_TRUE(output.Put("held 3", 6, 3));
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("none let out");
        output.Release(2);
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("up to 2");
        output.Release(1);
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("an older mark lets out nothing more");
        // A line without a mark waits for Release(), and so does every
        // line after it.
        ASSERT_TRUE(output.Put("unmarked", 8));
        ASSERT_TRUE(output.Put("held 4", 6, 4));
        output.Release(4);
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("up to 4, as far as the unmarked line");
        output.Release();
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("all");
        ASSERT_TRUE(output.Put("held 5", 6, 5));
        EXPECT_TRUE(output.Finish(kWaitMs));
        ASSERT_TRUE(output.Put("at the end", 10, 6));
    }
    EXPECT_EQ(CPipeReader::Lines(pipe.Take()),
              (std::vector<std::string>{
                  "none let out", "held 1", "held 2", "up to 2", "an older mark lets out nothing more", "held 3",
                  "up to 4, as far as the unmarked line", "unmarked", "held 4", "all", "held 5", "at the end"}));
}

TEST(PlatLineOutput, AnOutputThatFailsIsGivenUpAndTheProcessLives)
{
    enum class EOutput { kReaderGone, kTerminalClosed, kNone };
    struct Case {
        const char* what;
        EOutput output;
    };
    const Case cases[] = {
        {"a pipe whose reader has gone (EPIPE, and SIGPIPE held back)", EOutput::kReaderGone},
        {"a terminal that was closed (EIO)", EOutput::kTerminalClosed},
        {"no descriptor", EOutput::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPipeReader pipe;
        int fd = -1;
        if (c.output == EOutput::kReaderGone) {
            pipe.CloseReader();
            fd = pipe.Writer();
        } else if (c.output == EOutput::kTerminalClosed) {
            fd = OpenClosedTerminal();
            ASSERT_GE(fd, 0);
        }
        PlatLineOutput output(fd, Note);
        if (c.output == EOutput::kTerminalClosed)
            ::close(fd);
        output.Put("a line", 6);
        EXPECT_FALSE(output.Finish(kWaitMs));
        EXPECT_TRUE(output.HasFailed());
        EXPECT_FALSE(output.Put("another", 7)) << "nothing is kept once it failed";
    }
}

TEST(PlatLineOutput, TheEndWaitsForAReaderThatTakesTheLinesNotForOneThatTakesNothing)
{
    CPipeReader pipe;
    pipe.Fill();
    PlatLineOutput output(pipe.Writer(), Note);
    pipe.CloseWriter();
    ASSERT_TRUE(output.Put("waiting", 7));
    EXPECT_FALSE(output.Finish(50)) << "nothing went out";
    EXPECT_FALSE(output.HasFailed());
    pipe.Start();
    EXPECT_TRUE(output.Finish(kWaitMs));
}

TEST(PlatLineOutput, AnOutputHeldUpAtItsEndDoesNotHoldUpTheEnd)
{
    CPipeReader pipe;
    pipe.Fill();
    {
        PlatLineOutput output(pipe.Writer(), Note);
        pipe.CloseWriter();
        ASSERT_TRUE(output.Put("never read", 10));
    }
    // The writer left behind gives up once the reader goes.
    pipe.CloseReader();
}

// The standard error as a test captures it: the writer writes to the very
// descriptor, wherever it points when a line goes out, and leaves it open.
TEST(PlatLineOutput, ADescriptorUsedAsIsIsFollowedWhereverItPointsAndKeptOpen)
{
    CPipeReader first;
    CPipeReader second;
    first.Start();
    second.Start();
    const int fd = ::fcntl(first.Writer(), F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(fd, 0);
    {
        PlatLineOutput output(fd, Note, PlatLineOutput::kMaxWaitingBytes, false, PlatLineOutput::Descriptor::kUsedAsIs);
        ASSERT_TRUE(output.Put("to the first", 12));
        ASSERT_TRUE(output.Finish(kWaitMs));
        ASSERT_EQ(::dup2(second.Writer(), fd), fd);
        ASSERT_TRUE(output.Put("to the second", 13));
        ASSERT_TRUE(output.Finish(kWaitMs));
    }
    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "closed by the writer";
    ::close(fd);
    EXPECT_EQ(CPipeReader::Lines(first.Take()), std::vector<std::string>{"to the first"});
    EXPECT_EQ(CPipeReader::Lines(second.Take()), std::vector<std::string>{"to the second"});
}

}  // namespace
