// The framework's message box: buttons, icons and results through the
// script queue.
#include "framework/hfc/HfcMessageBox.h"

#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each round queues one button press, opens the box, checks the returned result and then reads
// back the prompt that the script recorded.
TEST(HfcMessageBox, ButtonsIconsAndResults)
{
    PlatScriptReset();
    PlatScriptSetEnabled(true);
    int failures = 0;
    // The handler holds a reference to the local count, so it has to be removed before this test
    // returns.
    PlatScriptSetFailureHandler([&](const std::string&) { ++failures; });
    struct Case {
        int32_t buttons, icon, press, result;
        std::vector<std::string> texts;
        PlatAlertIcon kind;
    };
    // Icon 0 depends on the button set: sets 0, 1 and 2 show Note, while set 7 shows None.
    const std::vector<Case> cases = {
        {0, 0, 1, 1, {"OK"}, PlatAlertIcon::Note},
        {1, 0, 2, 2, {"OK", "Cancel"}, PlatAlertIcon::Note},
        {2, 0, 1, 1, {"Yes", "No"}, PlatAlertIcon::Note},
        {2, 0, 2, 2, {"Yes", "No"}, PlatAlertIcon::Note},
        {7, 0, 3, 3, {"OK", "Cancel", "Don't Save"}, PlatAlertIcon::None},
        {0, 1, 1, 1, {"OK"}, PlatAlertIcon::None},
        {0, 3, 1, 1, {"OK"}, PlatAlertIcon::Caution},
        {7, 4, 1, 1, {"OK", "Cancel", "Don't Save"}, PlatAlertIcon::Stop},
    };
    for (const Case& c : cases) {
        // The press is queued before the call because the box takes its answer from the script
        // while it runs.
        PlatScriptPushAlert(c.press);
        EXPECT_EQ(HfcMessageBox("explanation", "main", c.buttons, c.icon), c.result);
        auto prompts = PlatScriptPrompts();
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts.back().sTitle, "main") << "the second argument is the main text";
        EXPECT_EQ(prompts.back().sMessage, "explanation");
        EXPECT_EQ(prompts.back().asButtons, c.texts);
        EXPECT_EQ(prompts.back().iIcon, static_cast<int32_t>(c.kind));
    }
    // Each round used up its own press, so this call finds none, returns -1 and reports one
    // failure. The count of 1 below also shows that no round reported any.
    EXPECT_EQ(HfcMessageBoxForWindow(nullptr, nullptr, nullptr, 0, 0), -1) << "nothing queued";
    EXPECT_EQ(failures, 1);
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptReset();
    PlatScriptSetEnabled(false);
}

}  // namespace
