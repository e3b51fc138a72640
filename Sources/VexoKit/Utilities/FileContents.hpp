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
};

}  // namespace vexo
