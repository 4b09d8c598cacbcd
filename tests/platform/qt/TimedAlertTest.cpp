// A timed alert (a box that may have nobody at the screen) where nobody can
// ever see it, the offscreen platform without a script: it is not shown and
// answers 0 at once, not after its time. The tests' knob
// TL2_ALERT_TIMEOUT_MS only ever shortens the time a shown one waits, and
// what is not a number of milliseconds is ignored.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TimedAlertTest, WithoutAScreenItIsNotShownAndAnswers0AtOnce)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    PlatScriptSetEnabled(false);
    ASSERT_TRUE(PlatAlertCanShow());
    // Shown, it would close itself after this.
    ::setenv("TL2_ALERT_TIMEOUT_MS", "200", 1);
    for (int32_t timeoutMs : {1, 30000, 600000}) {
        SCOPED_TRACE(timeoutMs);
        // Runs only if a loop runs under the box: a box that was shown.
        bool looped = false;
        PlatTimerRef timer = PlatInstallLoopTimer(0, 0, [&looped] { looped = true; });
        ASSERT_NE(timer, nullptr);
        PlatAlertSpec spec;
        spec.sTitle = "Tolvane 2 Sound Editor is already running, but does not answer.";
        spec.asButton[0] = "OK";
        spec.iTimeoutMs = timeoutMs;
        EXPECT_EQ(PlatRunAlert(spec), 0);
        EXPECT_FALSE(looped) << "the box was shown";
        PlatRemoveTimer(timer);
    }
    ::unsetenv("TL2_ALERT_TIMEOUT_MS");
}

TEST(TimedAlertTest, TheKnobOnlyShortensTheTimeOfATimedBox)
{
    struct Case {
        const char* name;
        int32_t askedMs;
        const char* knob;  // null: not set
        int32_t waitsMs;
    };
    const Case cases[] = {
        {"its own time", 200, nullptr, 200},
        {"cut short by the knob", 600000, "100", 100},
        {"the knob does not lengthen it", 200, "600000", 200},
        {"the knob as long as the time", 200, "200", 200},
        {"a knob that is no number", 200, "fast", 200},
        {"a knob with a sign", 200, "-5", 200},
        {"a knob of 0", 200, "0", 200},
        {"an empty knob", 200, "", 200},
        {"a knob of ten digits", 600000, "0000000100", 600000},
        {"no time: it waits for a button", 0, "100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.knob != nullptr)
            ::setenv("TL2_ALERT_TIMEOUT_MS", c.knob, 1);
        else
            ::unsetenv("TL2_ALERT_TIMEOUT_MS");
        EXPECT_EQ(PlatAlertTimeoutMs(c.askedMs), c.waitsMs);
    }
    ::unsetenv("TL2_ALERT_TIMEOUT_MS");
}

}  // namespace
