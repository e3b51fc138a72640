/*
 * Implements the cancel signal. cancel() sets the flag under the lock and writes one byte into the
 * non-blocking pipe, so a poll() on readFD() wakes and cancel() itself never blocks. close(),
 * which the destructor also runs, sets both descriptors to -1, so repeated calls never close a
 * descriptor twice.
 */
#include "VexoKit/Cloud/VexoLoopbackCancelSignal.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace vexo {

VexoLoopbackCancelSignal::VexoLoopbackCancelSignal() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFD_ = ends[0];
        writeFD_ = ends[1];
    }
}

VexoLoopbackCancelSignal::~VexoLoopbackCancelSignal() {
    close();
}

void VexoLoopbackCancelSignal::cancel() {
    std::lock_guard guard(lock_);
    cancelled_ = true;
    if (writeFD_ >= 0) {
        const char one = 1;
        (void)::write(writeFD_, &one, 1);
    }
}

bool VexoLoopbackCancelSignal::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

int VexoLoopbackCancelSignal::readFD() const {
    std::lock_guard guard(lock_);
    return readFD_;
}

void VexoLoopbackCancelSignal::close() {
    std::lock_guard guard(lock_);
    if (readFD_ >= 0) ::close(readFD_);
    if (writeFD_ >= 0) ::close(writeFD_);
    readFD_ = -1;
    writeFD_ = -1;
}

}  // namespace vexo
