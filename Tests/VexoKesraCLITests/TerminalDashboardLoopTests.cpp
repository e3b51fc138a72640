#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "VexoKesraCLI/VexoKesraTerminalSession.hpp"
#include "VexoKesraCLI/VexoKesraTerminalTUI.hpp"
#include "VexoKesraCLITests/CLITestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// An engine whose only sources are a CPU load that rises by 1 % per sample and a CPU
/// temperature of 50 °C; it counts its samples.
struct ScriptedEngine {
    std::atomic<int> samples{0};
    SystemKesraEngine engine;

    ScriptedEngine() : engine(profile(), readers(), SystemKesraEngine::Clock::system()) {}

    static HardwareProfile profile() {
        return HardwareProfile{.modelName = "Test",
                               .chipName = "Scripted Chip",
                               .architecture = "x86_64",
                               .totalCores = 4,
                               .performanceCores = 0,
                               .efficiencyCores = 0,
                               .totalMemoryBytes = 8'000'000'000,
                               .osVersionString = "Test OS 1",
                               .hostName = "test",
                               .isAppleSilicon = false};
    }

    SystemKesraEngine::Readers readers() {
        SystemKesraEngine::Readers r;
        r.cpu = [this] {
            CPUSnapshot cpu = CPUSnapshot::placeholder();
            cpu.userPercent = samples.fetch_add(1) + 1;
            return cpu;
        };
        r.thermalPower = [](bool, bool, bool, const std::vector<std::string>&) {
            ThermalPowerSample sample{ThermalSnapshot::placeholder(), PowerSnapshot::placeholder()};
            sample.thermal.cpuAverageCelsius = 50.0;
            return sample;
        };
        return r;
    }
};

/// A pseudo-terminal pair: the dashboard gets the terminal side, the test types on the other.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const char* name = ::ptsname(master_);
        if (name != nullptr) terminal_ = ::open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (terminal_ >= 0) ::close(terminal_);
        closeMaster();
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && terminal_ >= 0; }
    int terminal() const { return terminal_; }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    void type(char key) { ASSERT_EQ(::write(master_, &key, 1), 1); }

    /// Everything the dashboard has written so far.
    const std::string& output() const { return output_; }

    /// Reads output until `done` holds for what has arrived since `from`, or the deadline passes.
    bool readUntil(const std::function<bool(std::string_view)>& done, std::size_t from = 0,
                   std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (done(std::string_view(output_).substr(std::min(from, output_.size())))) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }

    /// Number of complete frames (each ends with the key legend line) since `from`.
    std::size_t framesSince(std::size_t from) const {
        std::size_t count = 0;
        for (std::size_t at = output_.find(test::kDashboardLegend, from); at != std::string::npos;
             at = output_.find(test::kDashboardLegend, at + 1)) {
            ++count;
        }
        return count;
    }

    /// Reads output until the last complete frame satisfies `done`, or the deadline passes.
    bool waitForFrame(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit = 10s) {
        return readUntil([&](std::string_view) { return done(lastFrame()); }, 0, limit);
    }

    /// The text of the last complete frame.
    std::string lastFrame() const {
        const std::size_t end = output_.rfind(test::kDashboardLegend);
        if (end == std::string::npos) return {};
        const std::size_t start = output_.rfind("\x1b[H\x1b[J", end);
        return output_.substr(start == std::string::npos ? 0 : start, end - (start == std::string::npos ? 0 : start));
    }

private:
    int master_ = -1;
    int terminal_ = -1;
    std::string output_;
};

/// Stops a dashboard that is still running when a test ends early, so that its thread ends and
/// the test fails instead of hanging.
struct StopOnExit {
    explicit StopOnExit(TerminalStopToken& token) : stop(token) {}
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;
    ~StopOnExit() { stop.requestStop(); }
    TerminalStopToken& stop;
};

bool finishes(std::future<void>& done, std::chrono::milliseconds limit = 5s) {
    return done.wait_for(limit) == std::future_status::ready;
}

TEST(DashboardLoopOnATerminal, KeysPauseSwitchUnitResetAndQuitThenTheTerminalIsRestored) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.terminal(), &before), 0);
    ASSERT_TRUE(before.c_lflag & ECHO);

    TerminalStopToken stop;
    ScriptedEngine scripted;
    auto done = std::async(std::launch::async, [&] {
        VexoKesraTerminalSession::run(scripted.engine, TemperatureUnit::celsius, 1.0, pty.terminal(), pty.terminal(),
                                      stop);
    });
    const StopOnExit stopOnExit(stop);

    // Alternate screen and hidden cursor first, then frames each after cursor-home and clear.
    ASSERT_TRUE(
        pty.readUntil([](std::string_view out) { return out.find(test::kDashboardLegend) != std::string_view::npos; }));
    EXPECT_EQ(pty.output().rfind("\x1b[?1049h\x1b[?25l\x1b[H\x1b[J", 0), 0u);
    EXPECT_NE(pty.lastFrame().find("◆ VexoKesra TUI"), std::string::npos);
    EXPECT_NE(pty.lastFrame().find("CPU 50.0°C"), std::string::npos);
    termios during{};
    ASSERT_EQ(::tcgetattr(pty.terminal(), &during), 0);
    EXPECT_FALSE(during.c_lflag & (ECHO | ICANON));
    EXPECT_TRUE(during.c_lflag & ISIG);  // Ctrl-C still raises SIGINT
    EXPECT_EQ(during.c_cc[VMIN], 0);
    EXPECT_EQ(during.c_cc[VTIME], 0);

    // Pause: the badge shows and nothing more is sampled while frames keep coming.
    auto has = [](std::string_view text) {
        return [text](const std::string& frame) { return frame.find(text) != std::string::npos; };
    };
    pty.type('p');
    ASSERT_TRUE(pty.waitForFrame(has("[PAUSED]")));
    const int pausedAt = scripted.samples.load();
    const std::size_t mark = pty.output().size();
    ASSERT_TRUE(pty.readUntil([&](std::string_view) { return pty.framesSince(mark) >= 2; }, mark));
    EXPECT_EQ(scripted.samples.load(), pausedAt);
    EXPECT_NE(pty.lastFrame().find("[PAUSED]"), std::string::npos);

    // Reset then unit: the next frame shows blank graphs and Fahrenheit, still from the last sample.
    pty.type('r');
    pty.type('f');
    ASSERT_TRUE(pty.waitForFrame(has("CPU 122.0°F")));
    const std::string blank = pty.lastFrame();
    EXPECT_NE(blank.find("[" + std::string(22, ' ') + "]"), std::string::npos);
    EXPECT_NE(blank.find("[" + std::string(14, ' ') + "]"), std::string::npos);
    EXPECT_NE(blank.find("[PAUSED]"), std::string::npos);
    EXPECT_EQ(scripted.samples.load(), pausedAt);

    // Resume: sampling starts again, in the new unit; the CPU graph holds one value.
    pty.type(' ');
    ASSERT_TRUE(pty.waitForFrame([](const std::string& frame) { return frame.find("[PAUSED]") == std::string::npos; }));
    EXPECT_EQ(scripted.samples.load(), pausedAt + 1);
    EXPECT_NE(pty.lastFrame().find("CPU 122.0°F"), std::string::npos);
    EXPECT_NE(pty.lastFrame().find("[" + std::string(21, ' ') + "▁]"), std::string::npos);

    // Quit: the loop ends within a tick and puts the terminal back as it was.
    pty.type('q');
    ASSERT_TRUE(finishes(done));
    ASSERT_TRUE(pty.readUntil([](std::string_view out) { return out.ends_with("\x1b[?25h\x1b[?1049l"); }));
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.terminal(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    EXPECT_TRUE(stop.stopRequested());
}

TEST(DashboardLoopOnATerminal, EscapeAndSignalsEndTheLoopAndRestoreTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(PseudoTerminal&)> stop;
    };
    const Case cases[] = {
        {"ESC", [](PseudoTerminal& pty) { pty.type('\x1b'); }},
        {"uppercase Q", [](PseudoTerminal& pty) { pty.type('Q'); }},
        {"SIGINT", [](PseudoTerminal&) { ::kill(::getpid(), SIGINT); }},
        {"SIGTERM", [](PseudoTerminal&) { ::kill(::getpid(), SIGTERM); }},
    };
    for (const Case& c : cases) {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.ok());
        termios before{};
        ASSERT_EQ(::tcgetattr(pty.terminal(), &before), 0);
        TerminalStopToken stop;
        ScriptedEngine scripted;
        // A long interval: only the stop request can end the wait early.
        auto done = std::async(std::launch::async, [&] {
            VexoKesraTerminalSession::run(scripted.engine, TemperatureUnit::celsius, 60, pty.terminal(), pty.terminal(),
                                          stop);
        });
        const StopOnExit stopOnExit(stop);
        ASSERT_TRUE(pty.readUntil([](std::string_view out) {
            return out.find(test::kDashboardLegend) != std::string_view::npos;
        })) << c.name;
        c.stop(pty);
        ASSERT_TRUE(finishes(done, 2s)) << c.name;
        EXPECT_TRUE(pty.readUntil([](std::string_view out) { return out.ends_with("\x1b[?25h\x1b[?1049l"); }))
            << c.name;
        termios after{};
        ASSERT_EQ(::tcgetattr(pty.terminal(), &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << c.name;
        EXPECT_EQ(scripted.samples.load(), 1) << c.name;
    }
}

TEST(DashboardLoopOnATerminal, AHungUpTerminalEndsTheLoop) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    TerminalStopToken stop;
    ScriptedEngine scripted;
    auto done = std::async(std::launch::async, [&] {
        VexoKesraTerminalSession::run(scripted.engine, TemperatureUnit::celsius, 0.5, pty.terminal(), pty.terminal(),
                                      stop);
    });
    const StopOnExit stopOnExit(stop);
    ASSERT_TRUE(
        pty.readUntil([](std::string_view out) { return out.find(test::kDashboardLegend) != std::string_view::npos; }));
    pty.closeMaster();  // every later write to the terminal side fails
    EXPECT_TRUE(finishes(done, 5s));
    EXPECT_LE(scripted.samples.load(), 3);
}

TEST(DashboardLoopPiped, FramesWithoutScreenSwitchingUntilTheOutputFails) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    TerminalStopToken stop;
    ScriptedEngine scripted;
    auto done = std::async(std::launch::async, [&] {
        VexoKesraTerminalSession::run(scripted.engine, TemperatureUnit::celsius, 0.5, in[0], out[1], stop);
    });
    const StopOnExit stopOnExit(stop);
    // Read two frames, then close the reading end: the next write fails and the loop ends.
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::size_t frames = 0;
        for (std::size_t at = received.find(test::kDashboardLegend); at != std::string::npos;
             at = received.find(test::kDashboardLegend, at + 1)) {
            ++frames;
        }
        if (frames >= 2) break;
        char buffer[4096];
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    const bool ended = finishes(done, 5s);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(out[1]);
    ::close(in[0]);
    ::close(in[1]);
    ASSERT_TRUE(ended);

    EXPECT_EQ(received.rfind("\x1b[H\x1b[J", 0), 0u);
    EXPECT_EQ(received.find("\x1b[?1049"), std::string::npos);
    EXPECT_EQ(received.find("\x1b[?25"), std::string::npos);
    EXPECT_GE(scripted.samples.load(), 2);
}

}  // namespace
}  // namespace vexo
