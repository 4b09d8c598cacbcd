// Application-level handlers: newest first, passing on what they leave,
// removal while dispatching, and quit requests.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"

TEST(ApplicationHandler, NewestFirstAndPassedOnWhenNotHandled)
{
    std::vector<std::string> log;
    // Pairs of event class and kind. A handler is called only for the pairs it was installed with.
    const std::vector<std::pair<uint32_t, uint32_t>> commands = {{kPlatClassCommand, 1}};
    PlatAppHandlerRef older = PlatInstallApplicationHandler(commands, [&](PlatEvent& e) {
        log.push_back("older");
        // Returning 0 ends the dispatch as handled, and kPlatEventNotHandled hands the event on.
        // This handler takes only the copy command.
        return e.commandId == PlatFourCC("copy") ? 0 : kPlatEventNotHandled;
    });
    PlatAppHandlerRef newer = PlatInstallApplicationHandler(commands, [&](PlatEvent&) {
        log.push_back("newer");
        return kPlatEventNotHandled;
    });
    // Would claim any event that reached it. Its absence from the log shows that commands do not
    // go to a keyboard handler.
    PlatAppHandlerRef keys = PlatInstallApplicationHandler({{kPlatClassKeyboard, 1}}, [&](PlatEvent&) {
        log.push_back("keys");
        return 0;
    });
    EXPECT_EQ(PlatSendCommand(PlatFourCC("copy")), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
    log.clear();
    // Nobody takes this command, so both handlers are asked and the sender learns that it was not
    // handled.
    EXPECT_EQ(PlatSendCommand(PlatFourCC("MRAD")), kPlatEventNotHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
    PlatRemoveApplicationHandler(newer);
    PlatRemoveApplicationHandler(newer);  // twice is harmless
    log.clear();
    PlatSendCommand(PlatFourCC("copy"));
    EXPECT_EQ(log, (std::vector<std::string>{"older"}));
    // The handlers refer to local variables and stay installed beyond this scope unless removed,
    // so they must go before the test ends.
    PlatRemoveApplicationHandler(older);
    PlatRemoveApplicationHandler(keys);
}

TEST(ApplicationHandler, AHandlerMayRemoveAnotherWhileDispatching)
{
    std::vector<std::string> log;
    PlatAppHandlerRef victim = nullptr;
    victim = PlatInstallApplicationHandler({{kPlatClassCommand, 1}}, [&](PlatEvent&) {
        log.push_back("victim");
        return kPlatEventNotHandled;
    });
    // Installed last and so called first, while the victim is still due in the same dispatch.
    PlatAppHandlerRef remover = PlatInstallApplicationHandler({{kPlatClassCommand, 1}}, [&](PlatEvent&) {
        log.push_back("remover");
        PlatRemoveApplicationHandler(victim);
        return kPlatEventNotHandled;
    });
    PlatSendCommand(PlatFourCC("abcd"));
    // The removal takes effect at once: the victim is skipped even though the dispatch had already
    // begun.
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
    PlatRemoveApplicationHandler(remover);
}

TEST(ApplicationHandler, QuitRequestsGoToTheQuitHandler)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    int asked = 0;
    // Only counts the request and returns 0, which the sender of the command gets back as its
    // result.
    PlatSetQuitHandler([&] {
        ++asked;
        return 0;
    });
    // An unhandled Quit command is a quit request.
    EXPECT_EQ(PlatSendCommand(PlatFourCC("quit")), 0);
    EXPECT_EQ(asked, 1);
    // SIGTERM arrives on the main thread through the loop; this handler then
    // ends the loop.
    PlatSetQuitHandler([&] {
        ++asked;
        EXPECT_TRUE(PlatIsMainThread());
        PlatEventLoopQuit(0);
        return 0;
    });
    // Has to come before the signal is raised, because the default action of SIGTERM would end the
    // test process.
    ASSERT_TRUE(PlatInstallTerminationSignals());
    // Posted and not raised directly, so the signal comes while the loop is running and can pass
    // it on.
    PlatPostToMainThread([] { std::raise(SIGTERM); });
    PlatEventLoopRun();
    // One request came from the command and one from the signal.
    EXPECT_EQ(asked, 2);
    PlatRemoveTerminationSignals();
    // Without a handler a request ends the loop.
    PlatSetQuitHandler(nullptr);
    // That the loop returns at all is half of the check. The other half is its exit code of 0.
    PlatPostToMainThread([] { PlatRequestQuit(); });
    EXPECT_EQ(PlatEventLoopRun(), 0);
}
