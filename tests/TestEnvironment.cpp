// Compiled into every test program: gives the process the environment the
// tests expect even when a test binary is started by hand, and starts it as
// the editor starts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/PlatInstanceFolder.h"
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
        // The editors a test starts find each other here, never a real
        // user's editor nor those of a test running beside this one.
        if (std::getenv(kPlatInstanceFolderVariable) == nullptr) {
            char folder[] = "/tmp/tl2instanceXXXXXX";
            if (::mkdtemp(folder) != nullptr) {
                m_sInstanceFolder = folder;
                m_iOwner = ::getpid();
                setenv(kPlatInstanceFolderVariable, folder, 1);
            }
        }
        PlatStartProcess();
    }
    ~TestEnvironment()
    {
        // A forked child that ends through exit() leaves it to its parent.
        if (m_sInstanceFolder.empty() || ::getpid() != m_iOwner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_sInstanceFolder, ignored);
    }
    std::string m_sInstanceFolder;
    pid_t m_iOwner = 0;
};
const TestEnvironment s_environment;
}  // namespace
