#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/System/VexoProcessError.hpp"
#include "VexoKit/System/VexoProcessRunner.hpp"

extern char** environ;

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;

const std::filesystem::path kShell = "/bin/sh";

/// Runs `script` with /bin/sh -c and the given extras.
VexoProcessResult runShell(const std::string& script, bool captureFullStdout = false,
                           const std::shared_ptr<VexoProcessCancellation>& cancellation = nullptr,
                           const VexoProcessRunner::OutputHandler& onOutput = {},
                           const std::optional<VexoProcessRunner::Environment>& environment = std::nullopt) {
    return VexoProcessRunner::run(kShell, {"-c", script}, std::nullopt, environment, captureFullStdout, cancellation,
                                  onOutput);
}

/// "1\n2\n…count\n", what `seq 1 count` prints.
std::string sequence(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += std::to_string(i) + "\n";
    return out;
}

/// True when this process has no child left to reap.
bool noChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

TEST(VexoProcessRunner, KeepsTheLastBytesOfEachStreamUnlessFullOutputIsAsked) {
    const std::string written = sequence(20000);  // 108,894 bytes
    ASSERT_GT(written.size(), 100000u);
    const std::string tail = written.substr(written.size() - VexoProcessRunner::tailLimit);
    struct Case {
        const char* script;
        bool captureFull;
        std::string stdout;
        std::string stderr;
    };
    const std::vector<Case> cases{
        {"seq 1 20000", false, tail, ""},
        {"seq 1 20000", true, written, ""},
        {"seq 1 20000 >&2", false, "", tail},
        {"seq 1 20000 >&2", true, "", tail},
        {"seq 1 20000; seq 1 20000 >&2", true, written, tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.captureFull ? " (full)" : " (tail)"));
        const auto result = runShell(c.script, c.captureFull);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.stdout, c.stdout);
        EXPECT_EQ(result.stderr, c.stderr);
    }
}

TEST(VexoProcessRunner, GivesTheChildAnEmptyStandardInputAndNoDescriptorOfOurs) {
    // A descriptor of the caller without close-on-exec must not reach the child either.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    const auto result = runShell("cat; echo \"read:$?\"; readlink /proc/$$/fd/0; ls /proc/$$/fd");
    ::close(leaked);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdout, "read:0\n/dev/null\n0\n1\n2\n");
}

TEST(VexoProcessRunner, PassesArgumentsUnchangedInTheWorkingDirectory) {
    TempDir dir;
    const auto result = VexoProcessRunner::run(kShell, {"-c", "printf '%s|' \"$1\" \"$(pwd)\"", "sh", "$HOME; echo 'x' *"},
                                               dir.path(), std::nullopt, false, nullptr, {});
    EXPECT_EQ(result.stdout, "$HOME; echo 'x' *|" + dir.path().string() + "|");
}

TEST(VexoProcessRunner, LaysTheEnvironmentOverTheCallersOwn) {
    ScopedEnv lang("LANG", "en_US.UTF-8");
    ScopedEnv kept("VEXO_RUNNER_KEPT", "kept");
    ScopedEnv unset("VEXO_RUNNER_NEW", std::nullopt);
    const std::string script = "printf '%s|%s|%s' \"$LANG\" \"$VEXO_RUNNER_KEPT\" \"${VEXO_RUNNER_NEW-unset}\"";

    EXPECT_EQ(runShell(script).stdout, "en_US.UTF-8|kept|unset");
    const VexoProcessRunner::Environment overlay{{"LANG", "C"}, {"VEXO_RUNNER_NEW", "new"}};
    EXPECT_EQ(runShell(script, false, nullptr, {}, overlay).stdout, "C|kept|new");
}

TEST(VexoProcessRunner, ReturnsANonZeroStatusWithItsOutput) {
    const auto result = runShell("echo out; echo oops >&2; exit 3");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.stdoutString(), "out\n");
    EXPECT_EQ(result.stderrString(), "oops\n");

    // A child ended by a signal reports the signal's number.
    EXPECT_EQ(runShell("kill -KILL $$").exitCode, SIGKILL);
}

TEST(VexoProcessRunner, AMissingProgramThrowsTheSystemsError) {
    try {
        VexoProcessRunner::run("/nonexistent/vexo-tool", {}, std::nullopt, std::nullopt, false, nullptr, {});
        FAIL() << "expected an error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_STREQ(error.what(), "/nonexistent/vexo-tool: No such file or directory");
    }
    TempDir dir;
    EXPECT_THROW(VexoProcessRunner::run(kShell, {"-c", "true"}, dir / "missing", std::nullopt, false, nullptr, {}),
                 std::system_error);
    EXPECT_TRUE(noChildLeft());
}

TEST(VexoProcessRunner, ACancellationBeforeTheStartStartsNothing) {
    TempDir dir;
    auto cancellation = std::make_shared<VexoProcessCancellation>();
    cancellation->cancel();
    const auto marker = dir / "started";
    try {
        runShell("touch '" + marker.string() + "'", false, cancellation);
        FAIL() << "expected a cancellation";
    } catch (const VexoProcessError& error) {
        EXPECT_TRUE(error.isCancelled());
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(VexoProcessRunner, ACancellationWhileTheChildRunsTerminatesItAndThrows) {
    auto cancellation = std::make_shared<VexoProcessCancellation>();
    std::atomic<bool> started = false;
    std::thread canceller([&] {
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancellation->cancel();
    });
    // The child would sleep a minute; only the cancellation ends it within the test.
    const auto begin = std::chrono::steady_clock::now();
    try {
        runShell("echo started; exec sleep 60", false, cancellation, [&](const std::string&) { started = true; });
        ADD_FAILURE() << "expected a cancellation";
    } catch (const VexoProcessError& error) {
        EXPECT_TRUE(error.isCancelled());
        EXPECT_EQ(error.errorDescription(VexoLanguage::en), "Operation cancelled.");
        EXPECT_EQ(error.errorDescription(VexoLanguage::tr), "İşlem iptal edildi.");
    }
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
    EXPECT_TRUE(noChildLeft());
    // Cancelling again, after the run, is harmless.
    cancellation->cancel();
    EXPECT_TRUE(cancellation->isCancelled());
}

TEST(VexoProcessRunner, AChildThatHasExitedWhenTheCancellationComesReportsItsRealResult) {
    auto cancellation = std::make_shared<VexoProcessCancellation>();
    // The output handler runs on the run's thread: it waits until the child (which writes its
    // process ID) has exited, without collecting it, then cancels.
    std::string written;
    const auto result = runShell("printf '%s' \"$$\"; exit 5", false, cancellation, [&](const std::string& piece) {
        written = piece;
        siginfo_t info{};
        EXPECT_EQ(::waitid(P_PID, static_cast<id_t>(std::stoi(piece)), &info, WEXITED | WNOWAIT), 0);
        cancellation->cancel();
    });
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(result.stdout, written);
    EXPECT_TRUE(cancellation->isCancelled());
}

/// True while the process `pid` runs: it exists and has not exited (an orphan that has exited
/// may wait a while for its collection).
bool processRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto state = line.rfind(") ");
    return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z' && line[state + 2] != 'X';
}

TEST(VexoProcessRunner, ADescendantThatKeepsThePipesOpenDoesNotHoldTheRun) {
    // The descendant sleeps a minute: the run is over while it still runs.
    auto result = runShell("sleep 60 & echo \"$!\"; exit 2");
    EXPECT_EQ(result.exitCode, 2);
    const pid_t sleeper = std::stoi(result.stdout);
    EXPECT_EQ(result.stdout, std::to_string(sleeper) + "\n");
    EXPECT_TRUE(processRuns(sleeper)) << "the run waited for the descendant";
    ::kill(sleeper, SIGKILL);

    // Nor does one that goes on writing. The child leaves once it has written twice.
    TempDir dir;
    const std::string written = "'" + (dir / "written").string() + "'";
    result = runShell("(trap 'exit 0' TERM; echo more; echo more; : > " + written +
                      "; while :; do echo more; done) & while [ ! -e " + written +
                      " ]; do sleep 0.01; done; echo \"writer $!\" >&2");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.stdout.find("more\nmore\n"), std::string::npos);
    const std::string writer = result.stderrString().substr(7);
    VexoProcessRunner::run(kShell, {"-c", "kill " + writer}, std::nullopt, std::nullopt, false, nullptr, {});
}

TEST(VexoProcessRunner, AnOutputHandlerThatThrowsLeavesNoChildBehind) {
    EXPECT_THROW(runShell("echo first; exec sleep 30", false, nullptr,
                          [](const std::string&) { throw std::runtime_error("handler failed"); }),
                 std::runtime_error);
    EXPECT_TRUE(noChildLeft());
}

/// Holds a child between two writes to its standard output until the run has read the first, so
/// that the run reads each write on its own: the child runs `command()` at that point.
class HeldUntilRead {
public:
    HeldUntilRead() : watcher_([this](std::stop_token stop) { watch(stop); }) {}

    /// Writes the shell's process ID to a file, then waits until this lets it go on.
    std::string command() const {
        const std::string pid = "'" + (dir_ / "pid").string() + "'";
        const std::string go = "'" + (dir_ / "go").string() + "'";
        return "echo $$ > " + pid + ".new && mv " + pid + ".new " + pid + "; while [ ! -e " + go +
               " ]; do sleep 0.01; done";
    }

private:
    /// Once the child is held, waits until its output pipe is empty (looked at through a read end
    /// of its own that never reads), then lets it go on; at the latest after 30 s.
    void watch(const std::stop_token& stop) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto waiting = [&] { return !stop.stop_requested() && std::chrono::steady_clock::now() < deadline; };
        while (waiting() && !std::filesystem::exists(dir_ / "pid")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!waiting()) return;
        std::ifstream file(dir_ / "pid");
        pid_t pid = 0;
        file >> pid;
        const int pipe = ::open(("/proc/" + std::to_string(pid) + "/fd/1").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(pipe, 0) << "the child's output pipe";
        int left = 0;
        while (pipe >= 0 && waiting() && ::ioctl(pipe, FIONREAD, &left) == 0 && left > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (pipe >= 0) ::close(pipe);
        test::writeFile(dir_ / "go", "");
    }

    TempDir dir_;
    std::jthread watcher_;
};

TEST(VexoProcessRunner, ReportsOnlyPiecesThatAreWholeUTF8) {
    std::mutex lock;
    std::vector<std::string> reported;
    const auto collect = [&](const std::string& piece) {
        std::lock_guard guard(lock);
        reported.push_back(piece);
    };
    // "é" (C3 A9) split across two writes, each read on its own: both bytes are kept, neither
    // half is reported.
    HeldUntilRead split;
    auto result = runShell("printf 'a\\303'; " + split.command() + "; printf '\\251b'; printf 'ü' >&2", false,
                           nullptr, collect);
    EXPECT_EQ(result.stdout, "a\xC3\xA9" "b");
    EXPECT_EQ(result.stderr, "ü");
    for (const auto& piece : reported) EXPECT_TRUE(UTF8::isValid(piece)) << piece;
    EXPECT_EQ(reported, std::vector<std::string>{"ü"});

    reported.clear();
    HeldUntilRead whole;
    result = runShell("printf 'é'; " + whole.command() + "; printf 'ü'", false, nullptr, collect);
    EXPECT_EQ(reported, (std::vector<std::string>{"é", "ü"}));
}

/// Starts /bin/sh -c `script` without the runner.
pid_t spawnShell(const char* script) {
    pid_t pid = -1;
    std::vector<std::string> args{"/bin/sh", "-c", script};
    std::vector<char*> argv{args[0].data(), args[1].data(), args[2].data(), nullptr};
    EXPECT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

TEST(VexoProcessCancellation, TerminatesAChildAttachedAfterTheCancellationButNeverAnExitedOne) {
    auto cancellation = std::make_shared<VexoProcessCancellation>();
    cancellation->cancel();
    const pid_t running = spawnShell("exec sleep 30");
    auto child = std::make_shared<VexoChildProcess>(running);
    cancellation->attach(child);  // a cancellation that came before the start reaches the child now
    EXPECT_TRUE(child->wasTerminated());
    int status = 0;
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);

    const pid_t finished = spawnShell("exit 0");
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(finished), &info, WEXITED | WNOWAIT), 0);  // exited, not reaped
    auto late = std::make_shared<VexoProcessCancellation>();
    auto exited = std::make_shared<VexoChildProcess>(finished);
    late->attach(exited);
    EXPECT_FALSE(exited->isRunning());
    late->cancel();
    EXPECT_FALSE(exited->wasTerminated());
    ASSERT_EQ(::waitpid(finished, &status, 0), finished);
}

TEST(VexoProcessResult, DecodesIllFormedBytesWithReplacementCharacters) {
    const VexoProcessResult result{0, "f\xFFo", ""};
    EXPECT_EQ(result.stdoutString(), "f\xEF\xBF\xBDo");
    EXPECT_EQ(result.stderrString(), "");
}

TEST(VexoProcessError, DescribesEachCase) {
    struct Case {
        VexoProcessError error;
        std::string english;
        std::string turkish;
    };
    const std::vector<Case> cases{
        {VexoProcessError::binaryNotFound("vexomemra-cli"), "Required executable 'vexomemra-cli' was not found.",
         "Gerekli 'vexomemra-cli' aracı bulunamadı."},
        {VexoProcessError::nonZeroExit(3, ""), "Process exited with code 3.", "Process exited with code 3."},
        {VexoProcessError::nonZeroExit(2, "   \n"), "Process exited with code 2.", "Process exited with code 2."},
        {VexoProcessError::nonZeroExit(2, "  disk\xC2\xA0" "full \n"), "disk\xC2\xA0" "full", "disk\xC2\xA0" "full"},
        {VexoProcessError::cancelled(), "Operation cancelled.", "İşlem iptal edildi."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(VexoLanguage::en), c.english);
        EXPECT_EQ(c.error.errorDescription(VexoLanguage::tr), c.turkish);
        EXPECT_EQ(c.error.what(), c.english);
    }
    // The description of a real child's failure.
    const auto result = runShell("exit 3");
    EXPECT_EQ(VexoProcessError::nonZeroExit(result.exitCode, result.stderrString()).errorDescription(VexoLanguage::de),
              "Process exited with code 3.");
}

}  // namespace
}  // namespace vexo
