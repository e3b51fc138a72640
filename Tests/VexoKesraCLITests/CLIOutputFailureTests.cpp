#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLITests/CLITestSupport.hpp"

namespace vexo {
namespace {

/// A stream buffer whose reader is gone: after `acceptedBytes` every write fails.
class BrokenOutput : public std::streambuf {
public:
    explicit BrokenOutput(std::size_t acceptedBytes) : left_(acceptedBytes) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (left_ == 0) return traits_type::eof();
        --left_;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const auto taken = std::min<std::streamsize>(count, static_cast<std::streamsize>(left_));
        left_ -= static_cast<std::size_t>(taken);
        return taken;
    }

private:
    std::size_t left_;
};

/// A machine without sources whose sleep counts the pauses and stops a watch after `limit`.
VexoKesraCLIMain::Environment quietMachine(int& sleeps, int limit) {
    return VexoKesraCLIMain::Environment{
        .readHardwareProfile = [] { return HardwareProfile{}; },
        .makeEngine =
            [](const HardwareProfile& profile) {
                SystemKesraEngine::Clock clock{.wall = [] { return dateFromUnixSeconds(1'800'000'000); },
                                               .monotonic = [] { return SystemKesraEngine::MonotonicTime{}; }};
                return std::make_unique<SystemKesraEngine>(profile, SystemKesraEngine::Readers{}, std::move(clock));
            },
        .sleep =
            [&sleeps, limit](double) {
                if (++sleeps > limit) throw test::StopWatching{};
            },
        .runDashboard = [](SystemKesraEngine&, TemperatureUnit, double) {},
        .setFan =
            [](const std::vector<std::string>&, std::ostream& out, std::ostream&) {
                out << "Fan control restored\n";
                return 0;
            },
        .setCharge = [](const std::vector<std::string>&, std::ostream&, std::ostream&) { return 1; },
    };
}

TEST(CLIOutputFailure, AFailedWriteEndsEveryModeWithStatusOne) {
    const std::vector<std::vector<std::string>> modes = {
        {}, {"--json"}, {"--prometheus"}, {"--health"}, {"--health", "--json"}, {"--help"}, {"--version"},
        {"--set-fan", "auto"}};
    for (const auto& args : modes) {
        std::string name;
        for (const auto& a : args) name += "[" + a + "]";
        for (std::size_t accepted : {std::size_t{0}, std::size_t{5}}) {
            int sleeps = 0;
            BrokenOutput buffer(accepted);
            std::ostream out(&buffer);
            std::ostringstream err;
            EXPECT_EQ(VexoKesraCLIMain::main(args, out, err, quietMachine(sleeps, 10)), 1) << name << " " << accepted;
            // Said once; this stream sets no system error, so no reason follows.
            EXPECT_EQ(err.str(), "vexokesra-cli: write error\n") << name << " " << accepted;
        }
        // The same output to a working stream succeeds.
        int sleeps = 0;
        std::ostringstream out, err;
        EXPECT_EQ(VexoKesraCLIMain::main(args, out, err, quietMachine(sleeps, 10)), 0) << name;
        EXPECT_EQ(err.str(), "") << name;
    }
    // A failing command keeps its own status.
    int sleeps = 0;
    BrokenOutput buffer(0);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(VexoKesraCLIMain::main({"--set-charge", "pause"}, out, err, quietMachine(sleeps, 10)), 1);
}

TEST(CLIOutputFailure, WatchStopsAtTheFirstRepetitionNobodyReads) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--watch", "1", "--json"}, {"--watch", "1", "--prometheus"}, {"--watch", "1"}}) {
        int sleeps = 0;
        BrokenOutput buffer(0);
        std::ostream out(&buffer);
        std::ostringstream err;
        // Only the priming pause: no second sample for a reader that is gone.
        EXPECT_EQ(VexoKesraCLIMain::main(args, out, err, quietMachine(sleeps, 10)), 1) << args.back();
        EXPECT_EQ(sleeps, 1) << args.back();
        EXPECT_EQ(err.str(), "vexokesra-cli: write error\n") << args.back();
    }
    // A reader that goes away later ends the loop at that repetition.
    int sleeps = 0;
    std::ostringstream probe;
    int probeSleeps = 0;
    EXPECT_THROW(VexoKesraCLIMain::main({"--watch", "1", "--json"}, probe, probe, quietMachine(probeSleeps, 1)),
                 test::StopWatching);
    const std::size_t oneDocument = probe.str().size();
    BrokenOutput buffer(oneDocument + 1);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(VexoKesraCLIMain::main({"--watch", "1", "--json"}, out, err, quietMachine(sleeps, 10)), 1);
    EXPECT_EQ(sleeps, 2);
}

/// Runs the tool with standard output on `stdoutFD` and SIGPIPE ignored, as services run it;
/// returns its exit status, or -1 when it has not ended after `limit`. What it says on standard
/// error goes to `errors`.
int runToolIgnoringSIGPIPE(const std::vector<std::string>& args, int stdoutFD, std::chrono::seconds limit,
                           std::string* errors = nullptr) {
    char errorsPath[] = "/tmp/vexo-cli-stderr-XXXXXX";
    const int errorsFD = ::mkstemp(errorsPath);
    if (errorsFD < 0) return -3;
    ::unlink(errorsPath);
    std::vector<char*> argv;
    std::string tool = VEXO_CLI_PATH;
    argv.push_back(tool.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_IGN);  // stays ignored across exec
        ::dup2(stdoutFD, STDOUT_FILENO);
        ::dup2(errorsFD, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        ::close(errorsFD);
        return -2;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(errorsFD);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (errors) {
        errors->clear();
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::pread(errorsFD, buffer, sizeof buffer, static_cast<off_t>(errors->size()))) > 0) {
            errors->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(errorsFD);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CLIOutputFailure, TheToolEndsWithStatusOneOnAFullDiskAndAClosedPipe) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    std::string errors;
    EXPECT_EQ(runToolIgnoringSIGPIPE({"--json"}, full, std::chrono::seconds(60), &errors), 1);
    EXPECT_EQ(errors, "vexokesra-cli: write error: No space left on device\n");
    ::close(full);

    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::close(fds[0]);  // the reader is gone before the first line
    // Priming, one sample and its output: well before a second repetition would have ended.
    EXPECT_EQ(runToolIgnoringSIGPIPE({"--watch", "1", "--json"}, fds[1], std::chrono::seconds(60), &errors), 1);
    EXPECT_EQ(errors, "vexokesra-cli: write error: Broken pipe\n");
    ::close(fds[1]);
}

}  // namespace
}  // namespace vexo
