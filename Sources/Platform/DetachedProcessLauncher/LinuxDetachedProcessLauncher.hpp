#pragma once

#include <string>
#include <vector>

#include "Platform/DetachedProcessLauncher/DetachedProcessLauncher.hpp"

namespace vexo::platform {

/// Starts the program with posix_spawn: standard input, output and error on /dev/null, no other
/// descriptor of ours, default signal handling and an empty signal mask. A background thread
/// waits for the child, so it never lingers as a zombie; its exit status is dropped.
class LinuxDetachedProcessLauncher : public DetachedProcessLauncher {
public:
    /// With `newSession` the program starts a session of its own (an application that must not
    /// share our terminal's signals).
    explicit LinuxDetachedProcessLauncher(bool newSession = false) : newSession_(newSession) {}

    bool launch(const std::string& path, const std::vector<std::string>& arguments) override;

private:
    bool newSession_;
};

}  // namespace vexo::platform
