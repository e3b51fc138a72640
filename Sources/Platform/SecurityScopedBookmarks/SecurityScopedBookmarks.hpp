#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vexo::platform {

/// Bookmarks that keep a program's access to a file or folder the user picked, across launches,
/// and the security scope of such a location.
class SecurityScopedBookmarks {
public:
    virtual ~SecurityScopedBookmarks() = default;

    /// The bookmark of `location` (an absolute, standardised path). Throws std::system_error when
    /// no bookmark can be made for it.
    virtual std::vector<std::uint8_t> bookmarkData(const std::filesystem::path& location) = 0;
    /// The location a bookmark stands for, or absent when it no longer resolves.
    virtual std::optional<std::filesystem::path> resolve(const std::vector<std::uint8_t>& bookmark) = 0;
    /// Opens the security scope of `location`; false when it could not be opened.
    virtual bool startAccessing(const std::filesystem::path& location) = 0;
    /// Closes a scope opened by startAccessing.
    virtual void stopAccessing(const std::filesystem::path& location) = 0;
};

}  // namespace vexo::platform
