// The hooks through which the framework's services reach the application:
// without hooks every service does without, and a modal dialog's end goes
// to the hook that counted its start.
#include "framework/services/ServiceHooks.h"

#include "framework/ef/CEfSemaphore.h"
#include "framework/services/CLogManager.h"
#include "framework/services/Utility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Installs small sets of hooks and watches what the services do with them. The hooks are lambdas
// without captures, so they report through these file-wide counters and s_pLog, which SetUp
// resets. The hooks are process-wide too, and are therefore removed before and after each test.
int s_iShown = 0;
int s_iHidden = 0;
int s_iOtherHidden = 0;
CLogManager* s_pLog = nullptr;

class ServiceHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_iShown = s_iHidden = s_iOtherHidden = 0;
        s_pLog = nullptr;
        SetServiceHooks(nullptr);
    }
    void TearDown() override { SetServiceHooks(nullptr); }
};

TEST_F(ServiceHooksTest, WithoutHooksEveryServiceDoesWithout)
{
    EXPECT_EQ(ServiceResource(), nullptr);
    EXPECT_EQ(ServiceWindowManager(), nullptr);
    EXPECT_EQ(ServiceLogManager(), nullptr);
    EXPECT_EQ(ServiceProgressSemaphore(), nullptr);
    EXPECT_FALSE(CheckProgressSemaphore());
    // Must return quietly although there is no log to write to.
    LogPrintf("goes nowhere");
    {
        CServiceModalDialog dialog;
    }
    EXPECT_EQ(s_iShown, 0);
}

TEST_F(ServiceHooksTest, ServicesAreReadWhenAsked)
{
    tagServiceHooks hooks;
    hooks.pfnGetLogManager = [] { return s_pLog; };
    SetServiceHooks(&hooks);
    // The hook is installed but answers null, which counts as having no log.
    EXPECT_EQ(ServiceLogManager(), nullptr) << "no log yet";
    CLogManager log;
    s_pLog = &log;
    EXPECT_EQ(ServiceLogManager(), &log) << "a log made later is found";
    LogPrintf("line %d", 1);
    char text[128];
    ASSERT_TRUE(log.GetLog(text, sizeof text));
    EXPECT_NE(std::string(text).find("line 1"), std::string::npos);
    // The log is about to be destroyed, so the pointer must not outlive it.
    s_pLog = nullptr;
}

TEST_F(ServiceHooksTest, ADialogEndsWhereItStarted)
{
    tagServiceHooks hooks;
    hooks.pfnModalDialogShown = [] { ++s_iShown; };
    hooks.pfnModalDialogHidden = [] { ++s_iHidden; };
    SetServiceHooks(&hooks);
    {
        CServiceModalDialog dialog;
        EXPECT_EQ(s_iShown, 1);
        EXPECT_EQ(s_iHidden, 0);
        tagServiceHooks other;
        other.pfnModalDialogHidden = [] { ++s_iOtherHidden; };
        // Replaced while the dialog is open: its end must still go to the first set, giving one
        // start and one end there.
        SetServiceHooks(&other);
    }
    EXPECT_EQ(s_iHidden, 1) << "balanced with its start";
    EXPECT_EQ(s_iOtherHidden, 0);
    {
        // This set has no hook for the start, so the dialog's end is not reported either.
        CServiceModalDialog dialog;
    }
    EXPECT_EQ(s_iOtherHidden, 0) << "no start counted, so no end either";
}

}  // namespace
