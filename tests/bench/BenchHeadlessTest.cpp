// The benchmark program runs by itself where there is no display: started
// without a Qt platform, a display or a resource folder in its environment,
// a benchmark that runs the main loop completes; a platform asked for is
// the one it uses. Nothing here is timed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestProcess.h"

namespace {

TEST(BenchHeadlessTest, RunsWithoutADisplay)
{
    const std::string bench = TestBinPath("tl2_bench");
    if (bench.empty())
        GTEST_SKIP() << "tl2_bench is not built (TL2_BUILD_BENCH=OFF)";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
        bool runs;
    };
    const Case cases[] = {
        {"nothing asked for", {}, true},
        {"an empty platform", {{"QT_QPA_PLATFORM", ""}}, true},
        {"a platform that does not exist", {{"QT_QPA_PLATFORM", "tl2-no-such-platform"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestProcess p;
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TL2_RESOURCE_DIR"})
            p.Unset(name);
        ASSERT_TRUE(
            p.Start(bench, {"--benchmark_filter=^BM_DispatchPostOnMainLoop/1$", "--benchmark_min_time=0.001"}, c.env))
            << p.GetError();
        const int32_t status = p.WaitForExit(120000);
        if (c.runs) {
            EXPECT_EQ(status, 0) << p.GetOutput();
            EXPECT_NE(p.GetOutput().find("BM_DispatchPostOnMainLoop/1 "), std::string::npos) << p.GetOutput();
        } else {
            EXPECT_NE(status, 0) << p.GetOutput();
        }
    }
}

}  // namespace
