#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace vexo {

/// Reads whole regular files of the user's own data (settings, packs, defaults).
struct FileContents {
    /// Replaces `out` with the file's bytes. A directory, device or pipe is refused (never
    /// blocks on it); the error of a failed open or read is returned.
    static std::error_code read(const std::filesystem::path& file, std::string& out);

    /// As `read`, for files other processes may have put in a shared folder: only a regular file
    /// owned by the calling user is read. A symbolic link in the last place is refused (ELOOP),
    /// as is a file of another owner (EPERM).
    static std::error_code readOwned(const std::filesystem::path& file, std::string& out);
};

}  // namespace vexo
