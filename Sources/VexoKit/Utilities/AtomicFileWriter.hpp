#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace vexo {

/// Replaces a file atomically: a temporary file in the same folder (O_CREAT|O_EXCL|O_NOFOLLOW),
/// write, fsync, rename(2). The temporary file is removed on any failure and the old file
/// is left untouched. Missing parent folders are created.
struct AtomicFileWriter {
    /// Returns an empty error code on success. Use mode 0600 for secrets.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0644);
};

}  // namespace vexo
