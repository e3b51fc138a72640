#pragma once

#include <string>
#include <vector>

namespace vexo::platform {

/// Starts a program and lets it run on its own: the caller neither waits for it nor reads its
/// output. The program and its arguments travel as an argument vector; no shell sees them.
class DetachedProcessLauncher {
public:
    virtual ~DetachedProcessLauncher() = default;

    /// Starts `path` (an absolute path) with `arguments`; true when the program started.
    virtual bool launch(const std::string& path, const std::vector<std::string>& arguments) = 0;
};

}  // namespace vexo::platform
