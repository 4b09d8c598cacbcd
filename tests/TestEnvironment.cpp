// Compiled into every test program: gives the process the environment the
// tests expect even when a test binary is started by hand (the programs it
// starts inherit it), and starts it as the editor starts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatProcess.h"

namespace {
constexpr char kNoBusAddress[] = "unix:path=/dev/null/no-session-bus";

struct TestEnvironment {
    TestEnvironment()
    {
        // An explicit setting from outside wins.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("TL2_RESOURCE_DIR", TL2_TEST_RESOURCE_DIR, 0);
        setenv("TL2_BIN_DIR", TL2_TEST_BIN_DIR, 0);
        setenv("TL2_TEST_SOURCE_DIR", TL2_TEST_SOURCE_DIR_PATH, 0);
        // No session bus for the tests' programs, whatever the outside has:
        // without an address libdbus forks a bus launcher from a thread of
        // the program (under the sanitizers that fork can hang before its
        // exec, holding the program's files and the test's output), and a
        // desktop's bus is not theirs (its global menu would take the menu
        // bars off the test's screen). A socket path that cannot exist
        // fails at once and launches nothing; so for the accessibility bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
        unsetenv("AT_SPI_BUS_ADDRESS");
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
