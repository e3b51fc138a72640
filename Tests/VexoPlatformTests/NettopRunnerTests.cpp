#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "Platform/NettopRunner/LinuxNettopRunner.hpp"

namespace vexo::platform {
namespace {

using namespace std::chrono_literals;

std::string tool(const char* name) {
    return std::string(VEXO_FIXTURES_DIR) + "/nettop/" + name;
}

/// A runner for a tool that ends on its own: its time limit is set far beyond what a loaded
/// machine needs to start a shell script and let it finish, so only the tool decides the outcome.
LinuxNettopRunner unhurried(const char* name) {
    return LinuxNettopRunner(tool(name), 60s);
}

/// No child of this process is left unreaped.
void expectNoChildren() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(LinuxNettopRunner, ReturnsTheOutputOfACleanRunAndIgnoresStandardError) {
    // The tool checks its arguments and writes far more to standard error than a pipe would hold.
    const auto output = unhurried("prints.sh").runOneShot();
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output,
              ",bytes_in,bytes_out,\n"
              "mail.sync.811,1200,300,\n"
              "firefox-esr.4242,5000000,250000,\n"
              "idle.99,0,0,\n");
    expectNoChildren();
}

TEST(LinuxNettopRunner, FailedRunsGiveNothing) {
    for (const char* name : {"fails.sh", "silent.sh", "not-utf8.sh", "no-such-tool"}) {
        EXPECT_FALSE(unhurried(name).runOneShot().has_value()) << name;
    }
    expectNoChildren();
}

TEST(LinuxNettopRunner, EndsAToolThatHangsAndReapsIt) {
    // hangs.sh ignores SIGTERM, so the run has to escalate. The run waits out its default time
    // limit of 1.5 s; the tool would sleep for 30 s, so a run that waited for it stands apart.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LinuxNettopRunner(tool("hangs.sh")).runOneShot().has_value());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1500ms);
    EXPECT_LT(took, 15s);
    expectNoChildren();
}

TEST(LinuxNettopRunner, HandsTheToolNoDescriptorBeyondTheStandardStreams) {
    const int inherited = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(inherited, 0);
    const auto output = unhurried("counts-descriptors.sh").runOneShot();
    ::close(inherited);
    EXPECT_EQ(output, "clean.1,1,1,\n");
}

TEST(LinuxNettopRunner, TooMuchOutputIsAFailure) {
    EXPECT_FALSE(LinuxNettopRunner(tool("prints.sh"), 60s, 16).runOneShot().has_value());
    expectNoChildren();
}

}  // namespace
}  // namespace vexo::platform
