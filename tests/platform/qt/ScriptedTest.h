#pragma once
// A test fixture for code that opens menus, dialogs or alerts: the main loop
// runs, the platform takes its answers from the script queue, and each
// prompt the script could not answer is counted in m_iFailures.
#include <string>

#include <gtest/gtest.h>

#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

namespace plattest {

class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        PlatScriptReset();
        PlatScriptSetEnabled(true);
        PlatScriptSetFailureHandler([this](const std::string&) { ++m_iFailures; });
    }
    void TearDown() override
    {
        PlatScriptSetFailureHandler(nullptr);
        PlatScriptReset();
        PlatScriptSetEnabled(false);
    }
    int m_iFailures = 0;
};

}  // namespace plattest
