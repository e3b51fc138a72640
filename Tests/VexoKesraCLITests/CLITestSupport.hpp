#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vexo::test {

/// What one command of the tool gave back: its exit status and both outputs.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
    bool operator==(const CommandResult&) const = default;
};

inline std::ostream& operator<<(std::ostream& stream, const CommandResult& r) {
    return stream << "status " << r.status << ", out \"" << r.out << "\", err \"" << r.err << "\"";
}

/// Thrown by a scripted sleep to end a watch loop.
struct StopWatching {};

/// The dashboard's last line: its keys. Every complete frame ends with it.
inline constexpr std::string_view kDashboardLegend = "[q] Quit   [p] Pause/Resume   [f] °C/°F   [r] Reset Graphs";

}  // namespace vexo::test
