#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/ElevationRunner/ElevationRunner.hpp"

namespace vexo::platform {

/// Elevation through polkit: starts `pkexec <tool> <arguments…>` with posix_spawn (no shell), with
/// standard output and standard error each on a pipe of its own and standard input inherited (a
/// text authentication agent may need the terminal). Both pipes are drained while the child runs,
/// so a chatty child never blocks; each keeps at most `outputLimit` bytes. pkexec ends with 126
/// when the user dismisses its dialog and 127 when authorisation fails.
class LinuxElevationRunner : public ElevationRunner {
public:
    static constexpr const char* defaultPkexecPath = "/usr/bin/pkexec";

    explicit LinuxElevationRunner(std::string pkexecPath = defaultPkexecPath, std::size_t outputLimit = 1024 * 1024);

    Outcome run(const std::string& toolPath, const std::vector<std::string>& arguments) override;

    /// The child's full argument vector: the pkexec path, the tool, then the arguments unchanged.
    std::vector<std::string> argumentVector(const std::string& toolPath,
                                            const std::vector<std::string>& arguments) const;

    const std::string& pkexecPath() const { return pkexecPath_; }

private:
    std::string pkexecPath_;
    std::size_t outputLimit_;
};

}  // namespace vexo::platform
