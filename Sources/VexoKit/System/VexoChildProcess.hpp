#pragma once

#include <sys/types.h>

#include <mutex>

namespace vexo {

/// A started child of the process runner, as a cancellation sees it. The runner marks it
/// exited before it reaps the child, so a terminate request never reaches a reused process id.
class VexoChildProcess {
public:
    explicit VexoChildProcess(pid_t pid) : pid_(pid) {}
    VexoChildProcess(const VexoChildProcess&) = delete;
    VexoChildProcess& operator=(const VexoChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// True until the child has exited (an exit the runner has not yet seen counts as exited).
    bool isRunning();
    /// Sends SIGTERM while the child runs; false when it had already exited.
    bool terminate();
    /// Whether a terminate request reached the child while it ran.
    bool wasTerminated() const;
    /// Called by the runner once the child has exited and before it is reaped.
    void markExited();

private:
    bool runningLocked();

    const pid_t pid_;
    mutable std::mutex lock_;
    bool exited_ = false;
    bool terminated_ = false;
};

}  // namespace vexo
