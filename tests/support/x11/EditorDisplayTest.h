// A test that shows the editor on an X display of its own and answers what
// it asks with synthetic input: SetUp finds tl2editor and starts the
// display, and skips the test where Xvfb is missing or cannot start, or
// where the display has no XTest (nobody could answer the editor there).
// Header only: the fixtures of such tests derive from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/x11/XvfbDisplay.h"

class CEditorDisplayTest : public ::testing::Test {
protected:
    // The screen's size, and how long its start may take.
    CEditorDisplayTest(int32_t width, int32_t height, int32_t timeoutMs)
        : m_iWidth(width), m_iHeight(height), m_iTimeoutMs(timeoutMs)
    {
    }

    void SetUp() override
    {
        TL2_START_EDITOR_DISPLAY(m_mDisplay, m_iWidth, m_iHeight, m_iTimeoutMs, m_sEditor);
        if (!m_mDisplay.HasXTest())
            GTEST_SKIP() << "no XTest on this display: nobody could answer the editor";
    }

    std::string m_sEditor;
    CXvfbDisplay m_mDisplay;

private:
    const int32_t m_iWidth;
    const int32_t m_iHeight;
    const int32_t m_iTimeoutMs;
};
