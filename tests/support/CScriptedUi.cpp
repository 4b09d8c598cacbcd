// The scripted-answers scope of the tests.
#include "tests/support/CScriptedUi.h"

#include "framework/services/CLogManager.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <cstring>

CScriptedUi::CScriptedUi()
{
    EXPECT_TRUE(PlatEventLoopInitialise());
    PlatScriptSetEnabled(true);
    PlatScriptReset();
    PlatScriptSetFailureHandler([](const std::string& d) { ADD_FAILURE() << d; });
}

CScriptedUi::~CScriptedUi()
{
    EXPECT_EQ(PlatScriptPending(), 0u) << "an answer queued for a prompt was not taken";
    PlatScriptReset();
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptSetEnabled(false);
}

std::vector<std::string> LogLines(CLogManager& log, int count)
{
    std::vector<std::string> lines;
    for (int i = count - 1; i >= 0; --i) {
        char buf[CLogManager::kLineSize];
        if (log.GetLog(buf, sizeof buf, i)) {
            // "hh:mm:ss  text"
            const char* text = std::strstr(buf, "  ");
            lines.emplace_back(text != nullptr ? text + 2 : buf);
        }
    }
    return lines;
}
