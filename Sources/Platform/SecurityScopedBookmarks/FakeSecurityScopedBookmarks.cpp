/*
 * Encodes a fake bookmark as plain text: `bookmarkFor` builds the bytes that `bookmarkData`
 * returns and `resolve` strips again. A test can therefore build the expected bookmark of a path
 * without going through `bookmarkData` and its refusal list.
 */
#include "Platform/SecurityScopedBookmarks/FakeSecurityScopedBookmarks.hpp"

#include <errno.h>

#include <string_view>
#include <system_error>

namespace vexo::platform {

namespace {

constexpr std::string_view prefix = "bookmark:";

}  // namespace

std::vector<std::uint8_t> FakeSecurityScopedBookmarks::bookmarkFor(const std::filesystem::path& location) {
    const std::string text = std::string(prefix) + location.string();
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> FakeSecurityScopedBookmarks::bookmarkData(const std::filesystem::path& location) {
    // Refuses with the same exception type the declared interface names, so callers exercise their
    // real error path.
    if (unbookmarkable.count(location) != 0)
        throw std::system_error(EACCES, std::generic_category(), "scripted refusal");
    return bookmarkFor(location);
}

std::optional<std::filesystem::path> FakeSecurityScopedBookmarks::resolve(const std::vector<std::uint8_t>& bookmark) {
    const std::string text(bookmark.begin(), bookmark.end());
    // `rfind` at position 0 is a prefix test. An empty vector, or bytes not starting with
    // "bookmark:", resolve to nothing.
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    std::filesystem::path location = text.substr(prefix.size());
    if (existing.count(location) == 0) return std::nullopt;
    return location;
}

bool FakeSecurityScopedBookmarks::startAccessing(const std::filesystem::path& location) {
    // The call is recorded even when `scopesOpen` is false, so a test also sees failed attempts.
    scopeCalls.push_back("start " + location.string());
    return scopesOpen;
}

void FakeSecurityScopedBookmarks::stopAccessing(const std::filesystem::path& location) {
    scopeCalls.push_back("stop " + location.string());
}

}  // namespace vexo::platform
