#pragma once

#include <string>
#include <variant>

namespace vexo {

/// How a suite command reached (or failed to reach) its target.
struct VexoSuiteCommandTransport {
    /// Through the target's command-line tool; `binaryName` is the file name of what ran.
    struct CLI {
        std::string binaryName;
        bool operator==(const CLI&) const = default;
    };
    /// As a pending file plus a wake-up notification to the running target.
    struct LiveDaemonSilentIPC {
        bool operator==(const LiveDaemonSilentIPC&) const = default;
    };
    /// As a pending file, with the target launched to take it.
    struct GUILaunch {
        bool operator==(const GUILaunch&) const = default;
    };
    /// Not delivered.
    struct Unavailable {
        bool operator==(const Unavailable&) const = default;
    };

    std::variant<CLI, LiveDaemonSilentIPC, GUILaunch, Unavailable> value;

    static VexoSuiteCommandTransport cli(std::string binaryName) { return {CLI{std::move(binaryName)}}; }
    static VexoSuiteCommandTransport liveDaemonSilentIPC() { return {LiveDaemonSilentIPC{}}; }
    static VexoSuiteCommandTransport guiLaunch() { return {GUILaunch{}}; }
    static VexoSuiteCommandTransport unavailable() { return {Unavailable{}}; }

    /// "cli(<name>)", "liveDaemonSilentIPC", "guiLaunch" or "unavailable".
    std::string description() const;

    bool operator==(const VexoSuiteCommandTransport&) const = default;
};

}  // namespace vexo
