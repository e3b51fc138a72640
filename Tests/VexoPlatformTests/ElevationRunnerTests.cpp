#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "Platform/ElevationRunner/FakeElevationRunner.hpp"
#include "Platform/ElevationRunner/LinuxElevationRunner.hpp"

namespace vexo::platform {
namespace {

TEST(LinuxElevationRunner, ArgumentVectorIsPkexecThenToolThenArguments) {
    const LinuxElevationRunner runner;
    EXPECT_EQ(runner.pkexecPath(), "/usr/bin/pkexec");
    EXPECT_EQ(
        runner.argumentVector("/opt/it's \"x\"/vexokesra-cli", {"--set-fan", "percent", "55"}),
        (std::vector<std::string>{"/usr/bin/pkexec", "/opt/it's \"x\"/vexokesra-cli", "--set-fan", "percent", "55"}));
}

// The spawning, the two pipes and the exit status are checked with /usr/bin/env standing in for
// pkexec: it runs its first argument with the rest, as pkexec does after authentication.
TEST(LinuxElevationRunner, CollectsBothStreamsAndTheExitStatus) {
    LinuxElevationRunner runner("/usr/bin/env");
    const auto outcome =
        runner.run("/bin/sh", {"-c", "printf 'out %s' \"$1\"; printf 'err\\n' >&2; exit 126", "sh", "a'b \"c\" $HOME"});
    ASSERT_TRUE(outcome.started());
    EXPECT_EQ(outcome.exitStatus, ElevationRunner::exitStatusCancelled);
    EXPECT_EQ(outcome.standardOutput, "out a'b \"c\" $HOME");
    EXPECT_EQ(outcome.standardError, "err\n");

    const auto ok = runner.run("/bin/sh", {"-c", "exit 0"});
    EXPECT_EQ(ok.exitStatus, 0);
    EXPECT_TRUE(ok.standardOutput.empty());
}

TEST(LinuxElevationRunner, LargeOutputOnBothStreamsNeverBlocksAndIsCapped) {
    LinuxElevationRunner runner("/usr/bin/env", 1000);
    const auto outcome = runner.run(
        "/bin/sh", {"-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o; exit 3"});
    EXPECT_EQ(outcome.exitStatus, 3);
    EXPECT_EQ(outcome.standardOutput, std::string(1000, 'o'));
    EXPECT_EQ(outcome.standardError, std::string(1000, 'e'));
}

TEST(LinuxElevationRunner, SignalAndStartFailures) {
    LinuxElevationRunner runner("/usr/bin/env");
    EXPECT_EQ(runner.run("/bin/sh", {"-c", "kill -TERM $$"}).exitStatus, 128 + 15);

    // A descendant holding the pipes open does not keep the caller once the child has ended: the
    // descendant sleeps for 30 s, so a call that waited for it would stand far apart from the bound.
    const auto start = std::chrono::steady_clock::now();
    const auto detached = runner.run("/bin/sh", {"-c", "sleep 30 & echo $!"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(detached.exitStatus, 0);
    const pid_t descendant = static_cast<pid_t>(std::stol("0" + detached.standardOutput));
    if (descendant > 0) ::kill(descendant, SIGKILL);

    LinuxElevationRunner missing("/nonexistent/pkexec");
    const auto outcome = missing.run("/bin/true", {});
    EXPECT_FALSE(outcome.started());
    EXPECT_EQ(outcome.startError, ENOENT);
}

TEST(FakeElevationRunner, RecordsCallsAndAnswersInOrder) {
    FakeElevationRunner runner;
    runner.outcomes = {FakeElevationRunner::cancelled(), FakeElevationRunner::failed(1, "Error: x\n")};
    EXPECT_EQ(runner.run("/t", {"--set-charge", "pause"}).exitStatus, 126);
    EXPECT_EQ(runner.run("/t", {"--set-fan", "auto"}).standardError, "Error: x\n");
    EXPECT_EQ(runner.run("/t", {}), ElevationRunner::Outcome{});
    ASSERT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(runner.calls[1], (FakeElevationRunner::Call{"/t", {"--set-fan", "auto"}}));
}

}  // namespace
}  // namespace vexo::platform
