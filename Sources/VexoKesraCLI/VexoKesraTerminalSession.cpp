#include "VexoKesraCLI/VexoKesraTerminalSession.hpp"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLI/VexoKesraTerminalTUI.hpp"
#include "VexoKesraCore/Services/SampleStream.hpp"

namespace vexo {

namespace {

constexpr std::string_view homeAndClear = "\x1b[H\x1b[J";
constexpr std::string_view enterScreen = "\x1b[?1049h\x1b[?25l";  // alternate screen, cursor hidden
constexpr std::string_view leaveScreen = "\x1b[?25h\x1b[?1049l";  // cursor shown, main screen

// The session the signal handlers stop; set while a session runs.
std::atomic<TerminalStopToken*> activeStop{nullptr};

void requestStop(int /*signal*/) {
    if (TerminalStopToken* stop = activeStop.load()) stop->requestStop();
}

/// SIGINT and SIGTERM only request the stop. Without SA_RESTART a blocked wait or write returns
/// at once with EINTR, so the loop sees the request within one tick.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

/// Writes all of `text`. False when the descriptor refuses it; a write cut short by a stop
/// request is given up without counting as a failure (the loop is about to end anyway).
bool writeAll(int fd, std::string_view text, const TerminalStopToken& stop) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            if (stop.stopRequested()) return true;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            ::poll(&writable, 1, 100);
            if (stop.stopRequested()) return true;
            continue;
        }
        return false;
    }
    return true;
}

/// Sleeps for `seconds`; a signal ends the sleep early.
void sleepFor(double seconds) {
    timespec span{};
    span.tv_sec = static_cast<time_t>(seconds);
    span.tv_nsec = static_cast<long>((seconds - static_cast<double>(span.tv_sec)) * 1e9);
    ::nanosleep(&span, nullptr);
}

}  // namespace

SystemKesraEngine::SampleOptions VexoKesraTerminalSession::sampleOptions() {
    SystemKesraEngine::SampleOptions options = VexoKesraCLIMain::sampleOptions(false);
    options.fullThermalSweep = false;
    options.includeProcessNetwork = true;
    options.minProcessRefreshSeconds = 2;
    return options;
}

std::int64_t VexoKesraTerminalSession::waitTicks(double interval) {
    // × 10 rather than ÷ 0.1: the product of a decimal interval lands on its halves exactly.
    const double ticks = std::round(interval * 10);
    if (!(ticks >= 1)) return 1;
    if (ticks > 1e9) return 1'000'000'000;
    return static_cast<std::int64_t>(ticks);
}

void VexoKesraTerminalSession::run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval) {
    TerminalStopToken stop;
    run(engine, initialUnit, interval, STDIN_FILENO, STDOUT_FILENO, stop);
}

void VexoKesraTerminalSession::run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval, int inputFd,
                                   int outputFd, TerminalStopToken& stop) {
    const bool interactive = ::isatty(inputFd) == 1 && ::isatty(outputFd) == 1;
    activeStop.store(&stop);
    installStopHandlers();

    // Any refused write ends the dashboard: the terminal is put back on the way out.
    auto emit = [outputFd, &stop](std::string_view text) {
        if (!writeAll(outputFd, text, stop)) stop.requestStop();
    };

    termios saved{};
    bool rawApplied = false;
    if (interactive && ::tcgetattr(inputFd, &saved) == 0) {
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);  // ISIG stays: Ctrl-C still raises SIGINT
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        rawApplied = ::tcsetattr(inputFd, TCSANOW, &raw) == 0;
        emit(enterScreen);
    }

    const SystemKesraEngine::SampleOptions options = sampleOptions();
    const HardwareProfile& profile = engine.hardwareProfile();
    const std::int64_t ticks = waitTicks(interval);

    TemperatureUnit unit = initialUnit;
    bool paused = false;
    std::vector<double> cpuHist, tempHist, wattsHist;
    for (std::vector<double>* history : {&cpuHist, &tempHist, &wattsHist}) {
        history->reserve(VexoKesraTerminalTUI::historyLimit + 1);
    }
    SampleStream stream(profile);
    stream.subscribe([&](const HardwareProfile&, const SystemKesraSnapshot& snapshot) {
        VexoKesraTerminalTUI::recordSample(snapshot, cpuHist, tempHist, wattsHist);
    });
    std::string screen;

    while (!stop.stopRequested()) {
        if (!paused || !stream.latest()) stream.publish(engine.sample(options, unit));
        screen.assign(homeAndClear);
        screen +=
            VexoKesraTerminalTUI::renderFrame(profile, *stream.latest(), unit, paused, cpuHist, tempHist, wattsHist);
        emit(screen);

        for (std::int64_t tick = 0; tick < ticks && !stop.stopRequested(); ++tick) {
            if (!interactive) {
                sleepFor(0.1);
                continue;
            }
            pollfd input{inputFd, POLLIN, 0};
            if (::poll(&input, 1, 100) <= 0) continue;  // time-out, or a signal cut the wait short
            unsigned char key = 0;
            if (::read(inputFd, &key, 1) != 1) {
                // Readable yet nothing to read (a hung-up terminal): keep the tick's pace
                // rather than spinning through the wait.
                sleepFor(0.1);
                continue;
            }
            switch (key) {
                case 'q':
                case 'Q':
                case 27:
                    stop.requestStop();
                    break;
                case 'p':
                case 'P':
                case ' ':
                    paused = !paused;
                    break;
                case 'f':
                case 'F':
                    unit = unit == TemperatureUnit::celsius ? TemperatureUnit::fahrenheit : TemperatureUnit::celsius;
                    break;
                case 'r':
                case 'R':
                    cpuHist.clear();
                    tempHist.clear();
                    wattsHist.clear();
                    break;
                default:
                    break;
            }
        }
    }

    if (rawApplied) ::tcsetattr(inputFd, TCSANOW, &saved);
    if (interactive) writeAll(outputFd, leaveScreen, stop);
    activeStop.store(nullptr);
}

}  // namespace vexo
