#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace vexo {

/// Reads regular files of the user's own data (settings, packs, defaults), whole or by lines.
struct FileContents {
    /// No limit on a file's size.
    static constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

    /// Replaces `out` with the file's bytes. A directory, device or pipe is refused (never
    /// blocks on it); the error of a failed open or read is returned. A file larger than
    /// `maxBytes` is refused (EFBIG) before its bytes are read, and also when it grows past the
    /// limit while it is read; `out` is then empty.
    static std::error_code read(const std::filesystem::path& file, std::string& out,
                                std::size_t maxBytes = unlimited);

    /// As `read`, for files other processes may have put in a shared folder: only a regular file
    /// owned by the calling user is read. A symbolic link in the last place is refused (ELOOP),
    /// as is a file of another owner (EPERM).
    static std::error_code readOwned(const std::filesystem::path& file, std::string& out,
                                     std::size_t maxBytes = unlimited);

    /// What `readLines` passed over without handing it on.
    struct SkippedLines {
        /// Lines longer than `maxLineBytes`.
        std::size_t overlong = 0;
        /// Whether the file began before the last `maxBytes`: those bytes were left unread.
        bool unreadStart = false;
    };

    /// Hands each line of a regular file to `line`, without its line feed, reading piece by
    /// piece so that the file is never held whole; a last line without a line feed counts too.
    /// A line longer than `maxLineBytes` is skipped. Returning false from `line` stops.
    /// Only the last `maxBytes` of the file are read (at most `maxBytes`, also when it grows
    /// meanwhile): a line that begins before them is skipped with what comes before it, so a
    /// file of any size costs no more than its end; of a file that grew while it was read, the
    /// line the bound cuts at the end is not handed on either (it is not over). `skipped` (may
    /// be null) tells what was passed over.
    static std::error_code readLines(const std::filesystem::path& file, std::size_t maxLineBytes,
                                     const std::function<bool(std::string_view line)>& line,
                                     SkippedLines* skipped = nullptr, std::size_t maxBytes = unlimited);
};

}  // namespace vexo
