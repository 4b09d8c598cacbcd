// The process-wide record: zero at load, the modal-dialog count of nested
// and unbalanced dialogs, and the hooks that hand the framework's services
// their part of the record.
#include "shell/AppGlobal.h"

#include "framework/services/CLogManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_asDebug;
void Sink(const char* text)
{
    s_asDebug.push_back(text);
}

class AppGlobalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sGlobal.iDialogCount = 0;
        s_asDebug.clear();
        g_pfnDialogFlagDebug = &Sink;
    }
    void TearDown() override
    {
        g_pfnDialogFlagDebug = nullptr;
        g_sGlobal.iDialogCount = 0;
    }
};

TEST(AppGlobalRecord, ZeroAtLoad)
{
    // Nothing in this test program writes the record before this test.
    static const tagAppGlobal zero{};
    EXPECT_EQ(std::memcmp(&g_sGlobal, &zero, sizeof zero), 0);
}

TEST_F(AppGlobalTest, NestedDialogsCountAndRelease)
{
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    {
        CDialogFlag outer;
        EXPECT_EQ(g_sGlobal.iDialogCount, 1);
        {
            CDialogFlag inner;  // a message box over a modal dialog
            EXPECT_EQ(g_sGlobal.iDialogCount, 2);
        }
        // The message box closed; the dialog still holds its count.
        EXPECT_EQ(g_sGlobal.iDialogCount, 1);
        EXPECT_TRUE(CDialogFlag::IsDialogShown());
    }
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    EXPECT_TRUE(s_asDebug.empty());
}

TEST_F(AppGlobalTest, ShowAndHideOutliveOneFunction)
{
    CDialogFlag::Show();  // the progress dialog opens
    EXPECT_TRUE(CDialogFlag::IsDialogShown());
    CDialogFlag::Hide();
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
}

TEST_F(AppGlobalTest, CountNeverGoesBelowZero)
{
    CDialogFlag::Hide();  // a Hide without its Show
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    ASSERT_EQ(s_asDebug.size(), 1u);
    EXPECT_EQ(s_asDebug[0], "*** Illegal DialogRefCount ***");
    // A dialog opened afterwards still blocks menu commands while it is up.
    {
        CDialogFlag dialog;
        EXPECT_TRUE(CDialogFlag::IsDialogShown());
    }
    EXPECT_FALSE(CDialogFlag::IsDialogShown());
    // A count made negative by other code is pulled back to zero.
    g_sGlobal.iDialogCount = -3;
    CDialogFlag::Hide();
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    EXPECT_EQ(s_asDebug.size(), 2u);
}

TEST_F(AppGlobalTest, TheFrameworkServicesReachTheRecordThroughTheHooks)
{
    InstallAppGlobalServiceHooks();
    {
        CServiceModalDialog alert;  // what an alert holds while it is up
        EXPECT_EQ(g_sGlobal.iDialogCount, 1);
        EXPECT_TRUE(CDialogFlag::IsDialogShown());
    }
    EXPECT_EQ(g_sGlobal.iDialogCount, 0);
    EXPECT_EQ(ServiceLogManager(), nullptr);
    CLogManager log;
    g_sGlobal.pLogManager = &log;
    EXPECT_EQ(ServiceLogManager(), &log);
    g_sGlobal.pLogManager = nullptr;
    RemoveAppGlobalServiceHooks();
    {
        CServiceModalDialog alert;
        EXPECT_EQ(g_sGlobal.iDialogCount, 0) << "no hooks, no count";
    }
    EXPECT_TRUE(s_asDebug.empty());
}

}  // namespace
