// Compiled into every test program: gives the process the environment the
// tests expect even when a test binary is started by hand, and starts it as
// the editor starts.
#include <cstdlib>

#include "platform/core/PlatProcess.h"

namespace {
struct TestEnvironment {
    TestEnvironment()
    {
        // An explicit setting from outside wins.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("TL2_RESOURCE_DIR", TL2_TEST_RESOURCE_DIR, 0);
        setenv("TL2_BIN_DIR", TL2_TEST_BIN_DIR, 0);
        setenv("TL2_TEST_SOURCE_DIR", TL2_TEST_SOURCE_DIR_PATH, 0);
        PlatStartProcess();
    }
};
const TestEnvironment s_environment;
}  // namespace
