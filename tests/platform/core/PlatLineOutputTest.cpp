// Lines written by a thread of their own: a reader that takes nothing
// holds up no caller, lines past the bound are left out and a note says how
// many, in their place; held lines wait for their release; kinds of line on
// one output each keep their order, hold and note; an output that fails
// (its reader gone, a terminal closed, no descriptor) is given up and the
// process lives on; the end waits for a reader that takes the lines and
// gives up on one that takes nothing, counting from the moment it is given.
#include "platform/core/PlatLineOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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

// Two kinds of line on one output: the held kind holds up only its own
// lines, each kind keeps its order, and lines left out of one kind are
// counted by that kind's note, in its place among its lines. What Drain
// has let out is in the pipe: a line written straight to it comes after.
TEST(PlatLineOutput, EachKindOfLineKeepsItsOwnOrderHoldAndNote)
{
    CPipeReader pipe;
    pipe.Start();
    const auto straight = [&pipe](const std::string& line) {
        ASSERT_EQ(::write(pipe.Writer(), (line + "\n").data(), line.size() + 1), static_cast<ssize_t>(line.size() + 1));
    };
    int put = 0;
    {
        PlatLineOutput output(pipe.Writer(), Note);
        const PlatLineOutput::Kind echo =
            output.AddKind([](size_t count) { return "echo left out " + std::to_string(count); }, true, 64);
        ASSERT_TRUE(output.Put(echo, "echo 1", 6, 1));
        ASSERT_TRUE(output.Put("plain 1", 7));
        ASSERT_TRUE(output.Put(echo, "echo 2", 6, 2));
        ASSERT_TRUE(output.Put("plain 2", 7));
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("| drained");
        output.Release(echo, 1);
        EXPECT_TRUE(output.Drain(kWaitMs));
        straight("| released 1");
        // Past the echo's bound (its own, not the first kind's): left out
        // and counted until its lines have gone.
        for (int i = 3; i < 20; ++i)
            put += output.Put(echo, "echo more", 9, static_cast<uint64_t>(i)) ? 1 : 0;
        EXPECT_LT(put, 17);
        ASSERT_TRUE(output.Put("plain 3", 7)) << "the first kind has room of its own";
        EXPECT_TRUE(output.Finish(kWaitMs));
        ASSERT_TRUE(output.Put(echo, "echo last", 9, 20));
        EXPECT_TRUE(output.Finish(kWaitMs));
    }
    const std::vector<std::string> lines = CPipeReader::Lines(pipe.Take());
    const std::vector<std::string> first = {"plain 1", "plain 2", "| drained", "echo 1", "| released 1"};
    ASSERT_GT(lines.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first.size()), first);
    std::vector<std::string> plain;
    std::vector<std::string> echoed;
    for (size_t i = first.size(); i < lines.size(); ++i)
        (lines[i].compare(0, 5, "plain") == 0 ? plain : echoed).push_back(lines[i]);
    EXPECT_EQ(plain, std::vector<std::string>{"plain 3"});
    std::vector<std::string> expected = {"echo 2"};
    expected.insert(expected.end(), static_cast<size_t>(put), "echo more");
    expected.push_back("echo left out " + std::to_string(17 - put));
    expected.push_back("echo last");
    EXPECT_EQ(echoed, expected);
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
    // Counted from the moment given, as outputs ended together count it: a
    // wait whose time has gone by gives up at once.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(output.Finish(kWaitMs, before - std::chrono::milliseconds(kWaitMs)));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kWaitMs / 2))
        << "it waited its whole time again";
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
