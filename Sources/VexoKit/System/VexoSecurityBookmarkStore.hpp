#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/SecurityScopedBookmarks/SecurityScopedBookmarks.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {

/// Keeps bookmarks of files and folders the user picked, so that a program can reach them again
/// after a relaunch. The bookmarks live in the user defaults under `storageKey` as one object
/// mapping each location's standardised path to its bookmark bytes (Base64 text). A stored value
/// of any other shape reads as no bookmarks at all. Safe on any thread.
class VexoSecurityBookmarkStore {
public:
    VexoSecurityBookmarkStore(std::string storageKey, std::shared_ptr<UserDefaults> defaults,
                              std::shared_ptr<platform::SecurityScopedBookmarks> bookmarks = defaultBookmarks());

    /// Saves or replaces the bookmark of `location` under its standardised path (absolute, with
    /// "." and ".." resolved, no trailing separator). Throws what the bookmark facility throws
    /// (std::system_error), or std::system_error with the write error of the defaults; nothing
    /// is stored when the bookmark can't be made.
    void saveBookmark(const std::filesystem::path& location);

    /// The locations of every bookmark that still resolves, sorted by path. Bookmarks that no
    /// longer resolve stay stored.
    std::vector<std::filesystem::path> resolveAllBookmarks();

    /// Removes the bookmark stored under exactly `path` (no standardisation) and writes the map
    /// back, also when nothing was stored there. Returns the write error of the defaults, if any.
    std::error_code removeBookmark(const std::string& path);

    /// Runs `work` with the security scope of `location` opened around it; the work runs also when
    /// the scope can't be opened, and a scope that was opened is closed however the work ends.
    template <typename Work>
    auto withScopedAccess(const std::filesystem::path& location, Work&& work) -> std::invoke_result_t<Work&&> {
        struct Scope {
            platform::SecurityScopedBookmarks& bookmarks;
            const std::filesystem::path& location;
            bool opened;
            ~Scope() {
                if (opened) bookmarks.stopAccessing(location);
            }
        } scope{*bookmarks_, location, bookmarks_->startAccessing(location)};
        return std::forward<Work>(work)();
    }

    /// The standardised path under which a location is stored.
    static std::string standardizedPath(const std::filesystem::path& location);

private:
    static std::shared_ptr<platform::SecurityScopedBookmarks> defaultBookmarks();

    using Map = std::map<std::string, std::vector<std::uint8_t>>;
    Map readMapLocked() const;
    std::error_code writeMapLocked(const Map& map);

    std::shared_ptr<UserDefaults> defaults_;
    std::string storageKey_;
    std::mutex lock_;
    std::shared_ptr<platform::SecurityScopedBookmarks> bookmarks_;
};

}  // namespace vexo
