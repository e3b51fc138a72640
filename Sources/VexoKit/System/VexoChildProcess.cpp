#include "VexoKit/System/VexoChildProcess.hpp"

#include <signal.h>
#include <sys/wait.h>

namespace vexo {

bool VexoChildProcess::runningLocked() {
    // 0 and negative ids name process groups or every process: never a child to signal.
    if (exited_ || pid_ <= 0) return false;
    // The child is not reaped while `exited_` is false, so its id is still its own: look
    // without reaping whether it has ended already.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) {
        return false;
    }
    return true;
}

bool VexoChildProcess::isRunning() {
    std::lock_guard guard(lock_);
    return runningLocked();
}

bool VexoChildProcess::terminate() {
    std::lock_guard guard(lock_);
    if (!runningLocked()) return false;
    ::kill(pid_, SIGTERM);
    terminated_ = true;
    return true;
}

bool VexoChildProcess::wasTerminated() const {
    std::lock_guard guard(lock_);
    return terminated_;
}

void VexoChildProcess::markExited() {
    std::lock_guard guard(lock_);
    exited_ = true;
}

}  // namespace vexo
