// The platform's alerts: scripted buttons and the prompt recorded, and
// nothing shown without an application or with a bad description.
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

namespace {

// The description both tests start from. Answers are button numbers counted from 1, so 3 is "No",
// held in asButton[2]; the second test spoils only the count.
PlatAlertSpec ThreeButtons()
{
    PlatAlertSpec s;
    s.sTitle = "Save changes?";
    s.sMessage = "Untitled";
    s.asButton[0] = "Yes";
    s.asButton[1] = "Cancel";
    s.asButton[2] = "No";
    s.iButtonCount = 3;
    s.bHasCancel = true;
    s.eIcon = PlatAlertIcon::Caution;
    return s;
}

TEST(AlertPlatform, ScriptedButtonsAndPrompt)
{
    PlatScriptReset();
    PlatScriptSetEnabled(true);
    int failures = 0;
    // Takes the place of the default handling, which aborts the program. It holds a reference to a
    // local, so it has to be taken off before the test returns.
    PlatScriptSetFailureHandler([&](const std::string&) { ++failures; });
    bool seen = false;
    PlatScriptPushAlert(3, [&](void*) { seen = true; });
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(4);  // no such button
    EXPECT_EQ(PlatRunAlert(ThreeButtons()), 3);
    EXPECT_TRUE(seen);
    EXPECT_EQ(PlatRunAlert(ThreeButtons()), 1);
    // Both -1 results have their own cause: the answer 4 lies outside buttons 1 to 3, and then the
    // queue is empty. Only the empty queue counts as a script failure.
    EXPECT_EQ(PlatRunAlert(ThreeButtons()), -1);
    EXPECT_EQ(PlatRunAlert(ThreeButtons()), -1) << "nothing queued";
    EXPECT_EQ(failures, 1);
    auto prompts = PlatScriptPrompts();
    // Four calls leave four prompts: the one that found no answer is recorded too.
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].sTitle, "Save changes?");
    EXPECT_EQ(prompts[0].sMessage, "Untitled");
    ASSERT_EQ(prompts[0].asButtons.size(), 3u);
    EXPECT_EQ(prompts[0].asButtons[2], "No");
    EXPECT_EQ(prompts[0].iIcon, static_cast<int32_t>(PlatAlertIcon::Caution));
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptReset();
    PlatScriptSetEnabled(false);
}

TEST(AlertPlatform, WithoutApplicationOrWithBadSpecNothingIsShown)
{
    PlatScriptSetEnabled(false);
    // Where an application exists this call could put up a real alert with nobody to answer it, so
    // it is made only when none can be shown.
    if (!PlatAlertCanShow()) {
        EXPECT_EQ(PlatRunAlert(ThreeButtons()), -1);
    }
    PlatAlertSpec bad = ThreeButtons();
    bad.iButtonCount = 0;
    // Scripting is on with nothing queued, so a bad description that got as far as the queue would
    // fail there instead of returning quietly.
    PlatScriptSetEnabled(true);
    EXPECT_EQ(PlatRunAlert(bad), -1);
    bad.iButtonCount = 4;
    EXPECT_EQ(PlatRunAlert(bad), -1);
    EXPECT_EQ(PlatScriptPrompts().size(), 0u) << "a bad spec never reaches the script";
    PlatScriptSetEnabled(false);
}

}  // namespace
