#pragma once

#include <optional>
#include <string>

namespace vexo::platform {

/// Runs the per-process network tool once and hands back its standard output.
class NettopRunner {
public:
    virtual ~NettopRunner() = default;

    /// The tool's output when it started, exited with status 0 and printed valid, non-empty UTF-8
    /// text; no value otherwise (missing tool, failure, time-out, empty or undecodable output).
    virtual std::optional<std::string> runOneShot() = 0;
};

}  // namespace vexo::platform
