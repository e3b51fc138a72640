#pragma once

#include <memory>
#include <mutex>

#include "VexoKit/System/VexoChildProcess.hpp"

namespace vexo {

/// Shared between the thread that runs a child and any thread that may cancel it. Once
/// cancelled it stays cancelled. It points at the current child without owning it.
class VexoProcessCancellation {
public:
    bool isCancelled() const;
    /// Sets the flag and sends SIGTERM to the attached child if it still runs. Harmless to repeat,
    /// also after the run has ended.
    void cancel();
    /// Remembers the run's child; terminates it at once when the flag is already set.
    void attach(const std::shared_ptr<VexoChildProcess>& process);

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    std::weak_ptr<VexoChildProcess> process_;
};

}  // namespace vexo
