/*
 * Holds a cancel flag that stays set and a weak link to the current child under one mutex, so
 * whichever of cancel and attach runs second terminates the child.
 */
#include "VexoKit/System/VexoProcessCancellation.hpp"

namespace vexo {

bool VexoProcessCancellation::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

void VexoProcessCancellation::cancel() {
    std::lock_guard guard(lock_);
    cancelled_ = true;
    if (auto process = process_.lock()) process->terminate();
}

void VexoProcessCancellation::attach(const std::shared_ptr<VexoChildProcess>& process) {
    std::lock_guard guard(lock_);
    process_ = process;
    if (cancelled_ && process) process->terminate();
}

}  // namespace vexo
