// Test fixtures for code that opens menus, dialogs or alerts: the platform
// takes its answers from the script queue, and each prompt the script could
// not answer is counted in m_iFailures and described in m_asFailures.
// ScriptedTest also starts the main loop, for menus and windows.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

namespace plattest {

class ScriptQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatScriptReset();
        PlatScriptSetEnabled(true);
        PlatScriptSetFailureHandler([this](const std::string& description) {
            ++m_iFailures;
            m_asFailures.push_back(description);
        });
    }
    void TearDown() override
    {
        PlatScriptSetFailureHandler(nullptr);
        PlatScriptReset();
        PlatScriptSetEnabled(false);
    }
    int m_iFailures = 0;
    std::vector<std::string> m_asFailures;
};

class ScriptedTest : public ScriptQueueTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        ScriptQueueTest::SetUp();
    }
};

}  // namespace plattest
