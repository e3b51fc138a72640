/*
 * Stores a bookmark as the raw bytes of the native path and resolves it by asking `stat` whether
 * that path is still there. The scope calls do nothing beyond reporting that the scope opened.
 */
#include "Platform/SecurityScopedBookmarks/LinuxSecurityScopedBookmarks.hpp"

#include <errno.h>
#include <sys/stat.h>

#include <string>
#include <system_error>

namespace vexo::platform {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::shared_ptr<LinuxSecurityScopedBookmarks> LinuxSecurityScopedBookmarks::shared() {
    static const auto instance = std::make_shared<LinuxSecurityScopedBookmarks>();
    return instance;
}

std::vector<std::uint8_t> LinuxSecurityScopedBookmarks::bookmarkData(const std::filesystem::path& location) {
    const std::string& path = location.native();
    struct stat info {};
    // `stat` follows symbolic links. Its `errno` (ENOENT for a missing path, for example) is
    // carried into the thrown error.
    if (::stat(path.c_str(), &info) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot bookmark \"" + path + "\"");
    }
    return {path.begin(), path.end()};
}

std::optional<std::filesystem::path> LinuxSecurityScopedBookmarks::resolve(const std::vector<std::uint8_t>& bookmark) {
    const std::string path(bookmark.begin(), bookmark.end());
    // Rejects relative or empty paths, and paths with an embedded NUL, since `c_str` would cut
    // such a path short and `stat` would check a different path.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos || !exists(path))
        return std::nullopt;
    return std::filesystem::path(path);
}

bool LinuxSecurityScopedBookmarks::startAccessing(const std::filesystem::path&) {
    // Always succeeds; there is no scope to open.
    return true;
}

void LinuxSecurityScopedBookmarks::stopAccessing(const std::filesystem::path&) {}

}  // namespace vexo::platform
