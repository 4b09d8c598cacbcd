// A test of the editor as processes of its own (tl2editor built beside the
// tests): each started without MIDI, offscreen, with the test's settings
// folder and the test's folder to meet the others in, and its lines waited
// for. Header only: the process tests derive their fixtures from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

class CEditorProcessTest : public ::testing::Test {
protected:
    // prefix: the start of the test's folders' names.
    explicit CEditorProcessTest(const char* prefix) : m_mConfig(prefix), m_mMeeting(prefix) {}

    void SetUp() override
    {
        TL2_TEST_PROGRAM(m_sEditor, "tl2editor");
        ASSERT_FALSE(m_mConfig.Path().empty());
        ASSERT_FALSE(m_mMeeting.Path().empty());
    }

    // An editor of this test: no MIDI, offscreen, the test's settings, and
    // the test's folder to meet the others in (another when given), and any
    // more variables.
    bool Start(CTestProcess& p, const std::vector<std::string>& args, const std::string& meeting = std::string(),
               const std::vector<std::pair<std::string, std::string>>& more = {})
    {
        std::vector<std::pair<std::string, std::string>> env = {
            {"TL2_MIDI_BACKEND", "none"},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"XDG_CONFIG_HOME", m_mConfig.Path()},
            {kPlatInstanceFolderVariable, meeting.empty() ? m_mMeeting.Path() : meeting}};
        env.insert(env.end(), more.begin(), more.end());
        return p.Start(m_sEditor, args, env);
    }

    // Waits for a line the editor printed at any time (already read, or
    // still to come).
    static bool Printed(CTestProcess& p, const std::string& line, int32_t waitMs)
    {
        return p.GetOutput().find(line) != std::string::npos || p.WaitForLine(line, waitMs);
    }

    std::string m_sEditor;
    CScratchFolder m_mConfig;
    CScratchFolder m_mMeeting;
};
