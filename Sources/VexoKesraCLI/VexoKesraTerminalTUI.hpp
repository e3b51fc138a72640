#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// 1 once the running dashboard must stop: set by its SIGINT and SIGTERM handlers, by the quit
/// key and when the terminal refuses output; read by the loop between its 100 ms ticks.
extern volatile std::sig_atomic_t gVexoTUIShouldStop;

/// The full-screen terminal dashboard of "--tui": a loop that samples the engine at an interval
/// and redraws one fixed-width frame, answering single keys.
class VexoKesraTerminalTUI {
public:
    VexoKesraTerminalTUI() = delete;

    // The frame's text attributes and 24-bit foreground colours.
    static constexpr std::string_view bold = "\x1b[1m";
    static constexpr std::string_view dim = "\x1b[2m";
    static constexpr std::string_view reset = "\x1b[0m";
    static constexpr std::string_view green = "\x1b[38;2;46;232;165m";
    static constexpr std::string_view cyan = "\x1b[38;2;56;232;255m";
    static constexpr std::string_view purple = "\x1b[38;2;169;139;255m";
    static constexpr std::string_view pink = "\x1b[38;2;244;114;208m";
    static constexpr std::string_view amber = "\x1b[38;2;255;186;73m";
    static constexpr std::string_view red = "\x1b[38;2;255;92;119m";

    /// Values each history keeps (oldest dropped first).
    static constexpr std::size_t historyLimit = 44;

    /// Runs the dashboard on standard input and output until the quit key, SIGINT or SIGTERM
    /// (or until the terminal refuses output), then puts the terminal back as it was.
    /// `interval` is the time between samples in seconds (0.5 to 60 as the entry gives it).
    static void run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval);
    /// The same loop on the given descriptors: keys are read from `inputFd` (whose terminal
    /// attributes are changed and restored) and frames written to `outputFd`.
    static void run(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval, int inputFd, int outputFd);

    /// The lines of one screen (18 to 20: the core and GPU-memory lines only where they apply),
    /// each ending in a line feed. Pure: no terminal queries, fixed widths. Histories are oldest
    /// first; temperatures in degrees Celsius, power in watts.
    static std::string renderFrame(const HardwareProfile& profile, const SystemKesraSnapshot& snap,
                                   TemperatureUnit unit, bool isPaused, const std::vector<double>& cpuHist,
                                   const std::vector<double>& tempHist, const std::vector<double>& wattsHist);

    /// The last `width` values as level glyphs "▁".."█" scaled between the bounds, right-aligned
    /// with leading spaces; empty for a width below 1.
    static std::string sparkline(const std::vector<double>& values, double minVal, double maxVal, int width);

    /// `color` + the filled cells "█" + dim + the empty cells "░" + reset; the ratio is limited to
    /// 0...1 (NaN counts as 1) and a negative width counts as 0.
    static std::string progressBar(double ratio, int width, std::string_view color);

    /// What the dashboard samples: the tool's options, but without the full thermal sweep, always
    /// with the per-process network and with processes refreshed at most every 2 s.
    static SystemKesraEngine::SampleOptions sampleOptions();

    /// The 100 ms ticks one interval is waited in: interval × 10 rounded, at least 1.
    static std::int64_t waitTicks(double interval);

    /// Appends one sample to the histories: the CPU total, the headline temperature (when there
    /// is one) and the system power figure (when there is one); each keeps its last 44 values.
    static void recordSample(const SystemKesraSnapshot& snap, std::vector<double>& cpuHist,
                             std::vector<double>& tempHist, std::vector<double>& wattsHist);
};

}  // namespace vexo
