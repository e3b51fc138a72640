#include "VexoKit/Utilities/ExclusiveFileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "VexoKit/Utilities/AppDirectories.hpp"

namespace vexo {

ExclusiveFileLock::ExclusiveFileLock(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.has_parent_path()) {
        if (const auto error = AppDirectories::createPrivateDirectories(file_.parent_path())) {
            error_ = error;
            return;
        }
    }
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = {errno, std::generic_category()};
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::held;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::busy;
    } else {
        error_ = {error, std::generic_category()};
    }
}

ExclusiveFileLock::~ExclusiveFileLock() {
    if (fd_ < 0) return;
    // A program being started holds a copy of every descriptor until its new program has begun
    // (close-on-exec is done only then, a moment after posix_spawn has returned to its caller),
    // and the lock goes only with the last copy: let go of it first, for every copy at once.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace vexo
