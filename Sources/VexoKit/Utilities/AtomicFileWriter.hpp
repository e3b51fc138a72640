#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace vexo {

/// Replaces a file atomically: a temporary file in the same folder (O_CREAT|O_EXCL|O_NOFOLLOW),
/// write, fsync, rename(2). The temporary file is removed on any failure and the old file
/// is left untouched. Missing parent folders are created with mode 0700.
///
/// The new file keeps the permission bits of the file it replaces, within `mode` when one is
/// given: `mode` is the most the file may allow (0600 for secrets), so a new file gets exactly
/// `mode` and a replaced one never more. Without `mode` a new file gets what the umask leaves
/// of 0666.
/// Temporary files of earlier writes into the same folder that a crash left behind (this
/// writer's name pattern, owned by this user, older than `staleTemporaryAge`) are removed first.
struct AtomicFileWriter {
    static constexpr std::chrono::seconds staleTemporaryAge{60};

    /// Returns an empty error code on success.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents,
                                 std::optional<mode_t> mode = std::nullopt);

    /// Whether `name` is the name of one of this writer's temporary files.
    static bool isTemporaryName(std::string_view name);
};

}  // namespace vexo
