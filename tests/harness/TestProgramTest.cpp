// A test that wants a program not built beside the tests: skipped, unless
// the run says every program was built, where it fails, naming the
// program.
#include "tests/support/TestProgram.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

// What the tests that want the editor do, for a program never built.
void WantAProgramNeverBuilt()
{
    std::string path;
    TL2_TEST_PROGRAM(path, "tl2nevermade");
    ADD_FAILURE() << "found at " << path;
}

TEST(TestProgram, AMissingProgramSkipsTheTestOrFailsItWhereEveryProgramWasBuilt)
{
    struct Case {
        const char* built;  // the variable's value; null: not set
        ::testing::TestPartResult::Type result;
    };
    const Case cases[] = {
        {nullptr, ::testing::TestPartResult::kSkip},
        {"0", ::testing::TestPartResult::kSkip},
        {"1", ::testing::TestPartResult::kFatalFailure},
    };
    const char* outside = std::getenv(kTestProgramsBuiltVariable);
    const std::string kept = outside != nullptr ? outside : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.built != nullptr ? c.built : "not set");
        if (c.built != nullptr)
            ::setenv(kTestProgramsBuiltVariable, c.built, 1);
        else
            ::unsetenv(kTestProgramsBuiltVariable);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            WantAProgramNeverBuilt();
        }
        ASSERT_EQ(results.size(), 1) << "the test goes no further";
        EXPECT_EQ(results.GetTestPartResult(0).type(), c.result);
        EXPECT_EQ(
            std::string(results.GetTestPartResult(0).message()).rfind("tl2nevermade is not built beside the tests", 0),
            0u)
            << results.GetTestPartResult(0).message();
    }
    if (outside != nullptr)
        ::setenv(kTestProgramsBuiltVariable, kept.c_str(), 1);
    else
        ::unsetenv(kTestProgramsBuiltVariable);
}

}  // namespace
