#pragma once

#include <filesystem>
#include <system_error>

namespace vexo {

/// An exclusive lock on a file (flock(2)), held while the object lives; the kernel lets go of it
/// when the process ends, however it ends. The file is made when missing (mode 0600, missing
/// folders 0700) and opened without following a symbolic link in its last place. Programs the
/// process starts do not inherit it (close-on-exec), so none of them keeps the lock once the
/// process has gone, and letting go frees it at once, also while a program just started still
/// holds a copy of the descriptor. Two locks on one file conflict also within one process.
class ExclusiveFileLock {
public:
    enum class State {
        /// This object holds the lock.
        held,
        /// Someone else holds it.
        busy,
        /// The file could not be made, opened or locked (`error` says why; ELOOP: a symbolic link).
        failed,
    };

    /// Tries once; never waits for another holder.
    explicit ExclusiveFileLock(std::filesystem::path file);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::held; }
    const std::error_code& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    State state_ = State::failed;
    std::error_code error_;
    int fd_ = -1;
};

}  // namespace vexo
