#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "Platform/SpawnNettopRunner.hpp"
#include "Platform/UTF8.hpp"

namespace vexo::platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string tool(const char* name) {
    return std::string(VEXO_FIXTURES_DIR) + "/nettop/" + name;
}

/// No child of this process is left unreaped.
void expectNoChildren() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(SpawnNettopRunner, ReturnsTheOutputOfACleanRunAndIgnoresStandardError) {
    // The tool checks its arguments and writes far more to standard error than a pipe would hold.
    const auto output = SpawnNettopRunner(tool("prints.sh")).runOneShot();
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output,
              ",bytes_in,bytes_out,\n"
              "mail.sync.811,1200,300,\n"
              "firefox-esr.4242,5000000,250000,\n"
              "idle.99,0,0,\n");
    expectNoChildren();
}

TEST(SpawnNettopRunner, FailedRunsGiveNothing) {
    for (const char* name : {"fails.sh", "silent.sh", "not-utf8.sh", "no-such-tool"}) {
        EXPECT_FALSE(SpawnNettopRunner(tool(name)).runOneShot().has_value()) << name;
    }
    expectNoChildren();
}

TEST(SpawnNettopRunner, EndsAToolThatHangsAndReapsIt) {
    // hangs.sh ignores SIGTERM, so the run has to escalate.
    const auto start = Clock::now();
    EXPECT_FALSE(SpawnNettopRunner(tool("hangs.sh")).runOneShot().has_value());
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1450));
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    expectNoChildren();
}

TEST(SpawnNettopRunner, HandsTheToolNoDescriptorBeyondTheStandardStreams) {
    const int inherited = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(inherited, 0);
    const auto output = SpawnNettopRunner(tool("counts-descriptors.sh")).runOneShot();
    ::close(inherited);
    EXPECT_EQ(output, "clean.1,1,1,\n");
}

TEST(SpawnNettopRunner, TooMuchOutputIsAFailure) {
    EXPECT_FALSE(SpawnNettopRunner(tool("prints.sh"), std::chrono::milliseconds(1500), 16).runOneShot().has_value());
    expectNoChildren();
}

TEST(UTF8, RejectsMalformedText) {
    EXPECT_TRUE(UTF8::isValid("plain ascii"));
    EXPECT_TRUE(UTF8::isValid("Kesra \xC3\xA7\xC4\xB1kt\xC4\xB1 \xF0\x9F\x93\xB6"));
    for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        EXPECT_FALSE(UTF8::isValid(bad)) << bad;
    }
}

}  // namespace
}  // namespace vexo::platform
