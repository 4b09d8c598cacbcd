// A timed alert with nobody to answer it (the offscreen platform, no script):
// it closes itself and answers 0; the tests' knob TL2_ALERT_TIMEOUT_MS only
// ever shortens its time, and what is not a number of milliseconds is
// ignored.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

TEST(TimedAlertTest, NobodyAnswersAndTheAlertClosesItselfAnswering0)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    PlatScriptSetEnabled(false);
    ASSERT_TRUE(PlatAlertCanShow());
    struct Case {
        const char* name;
        int32_t timeoutMs;
        const char* knob;  // null: not set
    };
    const Case cases[] = {
        {"its own time", 200, nullptr},
        {"cut short by the knob", 600000, "100"},
        {"the knob does not lengthen it", 200, "600000"},
        {"a knob that is no number", 200, "fast"},
        {"a knob with a sign", 200, "-5"},
        {"a knob of 0", 200, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.knob != nullptr)
            ::setenv("TL2_ALERT_TIMEOUT_MS", c.knob, 1);
        else
            ::unsetenv("TL2_ALERT_TIMEOUT_MS");
        PlatAlertSpec spec;
        spec.sTitle = "Tolvane 2 Sound Editor is already running, but does not answer.";
        spec.asButton[0] = "OK";
        spec.iTimeoutMs = c.timeoutMs;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PlatRunAlert(spec), 0);
        // A generous bound, not a timing check: a knob that lengthened the
        // time, or was taken as a huge number, would keep it up for minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
    ::unsetenv("TL2_ALERT_TIMEOUT_MS");
}

}  // namespace
