#pragma once

#include <mutex>

namespace vexo {

/// Wakes the thread that waits for the browser's callback: a flag and a pipe whose read end
/// becomes readable on cancel. Without a pipe (creation failed) only the flag works.
class VexoLoopbackCancelSignal {
public:
    VexoLoopbackCancelSignal();
    ~VexoLoopbackCancelSignal();
    VexoLoopbackCancelSignal(const VexoLoopbackCancelSignal&) = delete;
    VexoLoopbackCancelSignal& operator=(const VexoLoopbackCancelSignal&) = delete;

    void cancel();
    bool isCancelled() const;
    /// The pipe's read end, -1 when there is none or after close().
    int readFD() const;
    /// Closes both ends.
    void close();

private:
    mutable std::mutex lock_;
    int readFD_ = -1;
    int writeFD_ = -1;
    bool cancelled_ = false;
};

}  // namespace vexo
