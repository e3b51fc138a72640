#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "Platform/NettopRunner/NettopRunner.hpp"

namespace vexo::platform {

/// Starts the tool at `toolPath` with the arguments of one summary sample (`arguments()`), with
/// standard output on a pipe, standard error on /dev/null, standard input inherited and no other
/// descriptor of ours, in a process group of its own. After `timeLimit` the group is sent SIGTERM, and SIGKILL a moment
/// later if it is still there; the child is always reaped before the call returns. Output beyond
/// `outputLimit` bytes ends the run as a failure. A tool that is missing or not executable is not
/// started at all (the run fails at once).
class LinuxNettopRunner : public NettopRunner {
public:
    static constexpr const char* defaultToolPath = "/usr/bin/nettop";

    explicit LinuxNettopRunner(std::string toolPath = defaultToolPath,
                               std::chrono::milliseconds timeLimit = std::chrono::milliseconds(1500),
                               std::size_t outputLimit = 8 * 1024 * 1024);

    std::optional<std::string> runOneShot() override;

    const std::string& toolPath() const { return toolPath_; }

    /// "-P", "-L", "1", "-x", "-J", "bytes_in,bytes_out".
    static const std::vector<std::string>& arguments();

private:
    std::string toolPath_;
    std::chrono::milliseconds timeLimit_;
    std::size_t outputLimit_;
};

}  // namespace vexo::platform
