// After the last end-to-end test: nothing the suite started may still run.
// Every program ran in a pty session of its own and this process adopts the
// orphans of those sessions, so anything left is among its descendants.
#include <csignal>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/support/processes.h"

namespace tap::e2e {
namespace {

class NothingLeftRunning : public testing::Environment {
public:
    void SetUp() override { adopt_orphans(); }

    void TearDown() override {
        std::string left;
        for (const Process& p : descendants()) {
            if (p.state == 'Z') continue;
            left += " " + std::to_string(p.pid) + " (" + p.exe + ", state " + p.state + ")";
            kill(p.pid, SIGKILL);  // so the failure leaves nothing behind either
        }
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        EXPECT_EQ(left, "") << "processes the end-to-end tests started are still running";
    }
};

// GoogleTest owns the environment it is given.
const auto* const registered = testing::AddGlobalTestEnvironment(new NothingLeftRunning);

}  // namespace
}  // namespace tap::e2e
