/*
 * Opens the file on first read and keeps the descriptor. Each read takes the whole text with
 * `pread` at offset 0, into a buffer that doubles until a short read or `limit`. The grown
 * capacity is remembered for later reads. Moving an object hands over the descriptor and leaves -1
 * behind, so the source's destructor closes nothing.
 */
#include "Platform/Support/KeptOpenFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace vexo::platform {

KeptOpenFile::KeptOpenFile(std::filesystem::path path, std::size_t limit) : path_(std::move(path)), limit_(limit) {}

KeptOpenFile::~KeptOpenFile() {
    close();
}

KeptOpenFile::KeptOpenFile(KeptOpenFile&& other) noexcept
    : path_(std::move(other.path_)),
      limit_(other.limit_),
      fd_(std::exchange(other.fd_, -1)),
      capacity_(other.capacity_) {}

KeptOpenFile& KeptOpenFile::operator=(KeptOpenFile&& other) noexcept {
    if (this != &other) {
        // Releases this object's own descriptor before taking over the other's.
        close();
        path_ = std::move(other.path_);
        limit_ = other.limit_;
        fd_ = std::exchange(other.fd_, -1);
        capacity_ = other.capacity_;
    }
    return *this;
}

void KeptOpenFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool KeptOpenFile::read(std::string& out) {
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return false;
    }
    for (;;) {
        // Capacity stops at `limit`. A file larger than `limit` comes back cut at `limit` bytes.
        const std::size_t capacity = std::min(capacity_, limit_);
        out.resize(capacity);
        ssize_t n;
        do {
            n = ::pread(fd_, out.data(), capacity, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            close();
            out.clear();
            return false;
        }
        const auto length = static_cast<std::size_t>(n);
        // Kernel text files hand out everything they have in one read; a full buffer may mean
        // there is more, so read again into a larger one from the start.
        if (length < capacity || capacity >= limit_) {
            out.resize(length);
            return true;
        }
        // Doubles from the remembered size: a full 4096-byte read retries at 8192.
        capacity_ = capacity * 2;
    }
}

}  // namespace vexo::platform
