#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"

namespace vexo {

/// The frames of the full-screen terminal dashboard of "--tui": pure functions of a snapshot and
/// the histories, one fixed-width frame per sample. `VexoKesraTerminalSession` runs the terminal.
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

    /// Appends one sample to the histories: the CPU total, the headline temperature (when there
    /// is one) and the system power figure (when there is one); each keeps its last 44 values.
    static void recordSample(const SystemKesraSnapshot& snap, std::vector<double>& cpuHist,
                             std::vector<double>& tempHist, std::vector<double>& wattsHist);
};

}  // namespace vexo
