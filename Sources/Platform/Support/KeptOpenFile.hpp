#pragma once

#include <filesystem>
#include <string>

namespace vexo::platform {

/// A procfs or sysfs text file that is read over and over: it stays open and each read starts
/// again from offset 0, where the kernel produces the current text. One system call per read
/// instead of open, read, read and close. A file that cannot be opened is tried again on the
/// next read; a failing read closes it so the next read reopens it. Not thread-safe: the owner
/// serialises reads.
class KeptOpenFile {
public:
    explicit KeptOpenFile(std::filesystem::path path, std::size_t limit = 1 << 20);
    ~KeptOpenFile();
    KeptOpenFile(const KeptOpenFile&) = delete;
    KeptOpenFile& operator=(const KeptOpenFile&) = delete;
    KeptOpenFile(KeptOpenFile&& other) noexcept;
    KeptOpenFile& operator=(KeptOpenFile&& other) noexcept;

    /// The whole current text (up to `limit` bytes) into `out`; false when the file cannot be read.
    bool read(std::string& out);

    const std::filesystem::path& path() const { return path_; }

private:
    void close();

    std::filesystem::path path_;
    std::size_t limit_;
    int fd_ = -1;
    std::size_t capacity_ = 4096;
};

}  // namespace vexo::platform
