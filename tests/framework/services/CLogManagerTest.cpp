// The status log: a ring of the last fifty lines, indexes kept inside it,
// lines cut and buffers bounded, each line one line, and window message 15
// for every line.
#include "framework/services/CLogManager.h"

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/services/CWindowManager.h"
#include "shell/AppGlobal.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Text(const char* line)
{
    // "hh:mm:ss  " then the text.
    EXPECT_GE(std::strlen(line), 10u);
    EXPECT_EQ(line[2], ':');
    EXPECT_EQ(line[5], ':');
    EXPECT_EQ(std::string(line + 8, 2), "  ");
    return std::string(line + 10);
}

TEST(CLogManager, RingKeepsTheLastFiftyLines)
{
    CLogManager log;
    char buf[128];
    for (int n = 0; n < CLogManager::kLineCount; ++n)
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n)) << "a fresh log is empty";
    EXPECT_FALSE(log.GetLog(buf, sizeof buf));

    for (int i = 1; i <= 51; ++i)
        log.AddLog(("line " + std::to_string(i)).c_str());
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "line 51");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 49));
    EXPECT_EQ(Text(buf), "line 2");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "line 51");
    EXPECT_EQ(log.GetWriteIndex(), 1);

    log.ClearLog();
    for (int n = 0; n < CLogManager::kLineCount; ++n)
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n));
    EXPECT_EQ(log.GetWriteIndex(), 0);
}

TEST(CLogManager, NeverIndexesOutsideTheRing)
{
    CLogManager log;
    char buf[128];
    log.AddLog("only");
    // Write index 1: n = 0 is slot 0; n = 1 wraps to slot 49 (empty).
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "only");
    EXPECT_FALSE(log.GetLog(buf, sizeof buf, 1));
    // Write index 0 after a full turn: the newest line is slot 49.
    log.ClearLog();
    for (int i = 0; i < CLogManager::kLineCount; ++i)
        log.AddLog(std::to_string(i).c_str());
    EXPECT_EQ(log.GetWriteIndex(), 0);
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "49");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 49));
    EXPECT_EQ(Text(buf), "0");
    for (int n : {-1, -50, -51, 50, 51, 1000000, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n)) << n;
}

TEST(CLogManager, LinesAreCutAndBuffersBounded)
{
    CLogManager log;
    log.AddLog(std::string(300, 'a').c_str());
    char buf[200];
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(std::strlen(buf), 127u);
    EXPECT_EQ(Text(buf), std::string(117, 'a'));

    char small[6];
    std::memset(small, 'z', sizeof small);
    ASSERT_TRUE(log.GetLog(small, sizeof small));
    EXPECT_EQ(std::strlen(small), 5u);

    // No half character at the cut: 116 ASCII letters, then a 2-byte one.
    log.AddLog((std::string(116, 'b') + "\xC3\xA9" + "c").c_str());
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), std::string(116, 'b'));

    // Format characters in a line are only text.
    log.AddLog("100% %s %n done");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "100% %s %n done");
    log.AddLog(nullptr);
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "");

    // A name in a line stays in it, whatever it holds: no second line, no
    // command for the terminal the echo goes to.
    log.AddLog("Can not open file \"a\nb\x1B[2J.tolvane2_all\".");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "Can not open file \"a b\xEF\xBF\xBD[2J.tolvane2_all\".");
}

class Listener final : public CWindowManagerListener {
public:
    void OnMessageReceived(CWindowManager*, tagWindowMessage m, CWindowManagerListener* sender) override
    {
        aiIds.push_back(m.id);
        apSenders.push_back(sender);
    }
    std::vector<int32_t> aiIds;
    std::vector<CWindowManagerListener*> apSenders;
};

TEST(CLogManager, EveryLineIsAnnouncedLaterWithMessage15)
{
    FakeEventLoopPort port;
    CPslMessageDispatchEngine engine{&port};
    CWindowManager manager{&engine};
    ASSERT_TRUE(manager.Create());
    Listener window;
    ASSERT_TRUE(manager.AddWindow(nullptr, &window, tagWindowId()));
    CLogManager log;
    InstallAppGlobalServiceHooks();
    g_sGlobal.pWindowManager = &manager;
    g_sGlobal.pLogManager = &log;

    LogPrintf("File opened \"%s\"", "Preset_01.tolvane2_all");
    EXPECT_TRUE(window.aiIds.empty()) << "posted, never delivered inside the call";
    std::thread worker([] { LogPrintf("%s : %s", "from", "another thread"); });
    worker.join();
    engine.OnFlushQueue();
    ASSERT_EQ(window.aiIds.size(), 2u);
    EXPECT_EQ(window.aiIds[0], 15);
    EXPECT_EQ(window.apSenders[0], &log);
    char buf[128];
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 1));
    EXPECT_EQ(Text(buf), "File opened \"Preset_01.tolvane2_all\"");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "from : another thread");

    g_sGlobal.pWindowManager = nullptr;
    g_sGlobal.pLogManager = nullptr;
    manager.DeleteWindow(&window);
    LogPrintf("nothing happens without a log manager");
    RemoveAppGlobalServiceHooks();
}

}  // namespace
