/*
 * Persists user-chosen locations as bookmark bytes in the user defaults. Each change reads the
 * whole stored object into a map, edits it and writes all of it back while holding lock_, so saves
 * and removals through one store don't lose each other's entries; the platform calls that make and
 * resolve bookmarks run outside the lock. The stored form is one JSON object from standardised
 * path to Base64 text, and readMapLocked turns any malformed content into an empty map.
 */
#include "VexoKit/System/VexoSecurityBookmarkStore.hpp"

#include <errno.h>

#include <algorithm>
#include <system_error>

#include "Platform/SecurityScopedBookmarks/LinuxSecurityScopedBookmarks.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/Base64.hpp"

namespace vexo {

VexoSecurityBookmarkStore::VexoSecurityBookmarkStore(std::string storageKey, std::shared_ptr<UserDefaults> defaults,
                                                     std::shared_ptr<platform::SecurityScopedBookmarks> bookmarks)
    : defaults_(std::move(defaults)), storageKey_(std::move(storageKey)), bookmarks_(std::move(bookmarks)) {}

std::shared_ptr<platform::SecurityScopedBookmarks> VexoSecurityBookmarkStore::defaultBookmarks() {
    return platform::LinuxSecurityScopedBookmarks::shared();
}

std::string VexoSecurityBookmarkStore::standardizedPath(const std::filesystem::path& location) {
    std::error_code ignored;
    // Example: "/a/./b/../c/" normalizes to "/a/c/" and loses its trailing slash, while "/" stays
    // as is because of the size check.
    auto path = std::filesystem::absolute(location, ignored).lexically_normal().native();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void VexoSecurityBookmarkStore::saveBookmark(const std::filesystem::path& location) {
    const std::string key = standardizedPath(location);
    // The defaults are JSON text: a path that is not UTF-8 can't be a key there unchanged.
    if (!UTF8::isValid(key)) {
        throw std::system_error(EILSEQ, std::generic_category(), "cannot bookmark a path that is not UTF-8");
    }
    // Made before locking, so a throw here leaves the stored map untouched.
    auto bookmark = bookmarks_->bookmarkData(key);
    std::lock_guard guard(lock_);
    // Read, edit and write happen under one lock hold.
    auto map = readMapLocked();
    map[key] = std::move(bookmark);
    if (const auto error = writeMapLocked(map)) {
        throw std::system_error(error, "cannot store bookmarks under \"" + storageKey_ + "\"");
    }
}

std::vector<std::filesystem::path> VexoSecurityBookmarkStore::resolveAllBookmarks() {
    Map map;
    {
        std::lock_guard guard(lock_);
        // Only the copy is taken under the lock; resolving may be slow and runs unlocked.
        map = readMapLocked();
    }
    std::vector<std::filesystem::path> locations;
    for (const auto& [path, bookmark] : map) {
        if (auto location = bookmarks_->resolve(bookmark)) locations.push_back(std::move(*location));
    }
    // Stable sorting keeps the map order of bookmarks that resolve to the same path; both are
    // kept.
    std::stable_sort(locations.begin(), locations.end(),
                     [](const auto& a, const auto& b) { return a.native() < b.native(); });
    return locations;
}

std::error_code VexoSecurityBookmarkStore::removeBookmark(const std::string& path) {
    std::lock_guard guard(lock_);
    auto map = readMapLocked();
    // Erasing a missing key does nothing, yet the map is still written; stored content that read
    // as empty is replaced by an empty object.
    map.erase(path);
    return writeMapLocked(map);
}

VexoSecurityBookmarkStore::Map VexoSecurityBookmarkStore::readMapLocked() const {
    Map map;
    const auto stored = defaults_->object(storageKey_);
    if (!stored || !stored->is_object()) return {};
    for (const auto& [path, value] : stored->items()) {
        // One non-string or undecodable value discards every entry, not just its own.
        if (!value.is_string()) return {};
        auto bytes = Base64::decode(value.get_ref<const std::string&>());
        if (!bytes) return {};
        map.emplace(path, std::move(*bytes));
    }
    return map;
}

std::error_code VexoSecurityBookmarkStore::writeMapLocked(const Map& map) {
    auto object = nlohmann::json::object();
    // Keys go in unchanged; saveBookmark has checked they are UTF-8.
    for (const auto& [path, bookmark] : map) object[path] = Base64::encode(bookmark);
    return defaults_->set(storageKey_, object);
}

}  // namespace vexo
