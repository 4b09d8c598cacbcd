// A program the tests start, built beside them (tl2editor, the tools of
// tests/tools). Where one is missing, a test that needs it is skipped (a
// single test target was built alone), unless the run says every program
// was built (TL2_TEST_PROGRAMS_BUILT=1, as tools/test.sh runs the tests
// after a whole build): there a missing program is a fault of the build,
// and the test fails. Every test that cannot run without one ends through
// TL2_TEST_PROGRAM.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/TestProcess.h"

// The variable that says every program was built.
constexpr char kTestProgramsBuiltVariable[] = "TL2_TEST_PROGRAMS_BUILT";

// How a test that wants a program ends: a skip, or a failure where every
// program was built.
inline ::testing::TestPartResult::Type WantOfProgramResult()
{
    const char* built = std::getenv(kTestProgramsBuiltVariable);
    return built != nullptr && std::strcmp(built, "1") == 0 ? ::testing::TestPartResult::kFatalFailure
                                                            : ::testing::TestPartResult::kSkip;
}

// path = where the program name is built beside the tests; when it is not
// there the test (or its fixture's SetUp) ends here, skipped or failed.
#define TL2_TEST_PROGRAM(path, name)                                                              \
    do {                                                                                          \
        if (((path) = TestBinPath(name)).empty())                                                 \
            return GTEST_MESSAGE_((std::string(name) + " is not built beside the tests").c_str(), \
                                  WantOfProgramResult());                                         \
    } while (false)
