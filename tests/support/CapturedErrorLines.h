// What the code under test says on the standard error, captured as
// googletest captures it: the lines are written by the process's writer
// of the standard error (PlatStandardLines.h), so the capture waits for the
// lines put before it begins and before it ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/PlatStandardLines.h"

inline void CaptureErrorLines()
{
    PlatStandardLinesFinish();
    ::testing::internal::CaptureStderr();
}

inline std::string CapturedErrorLines()
{
    PlatStandardLinesFinish();
    return ::testing::internal::GetCapturedStderr();
}
