#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Platform/SecurityScopedBookmarks/SecurityScopedBookmarks.hpp"

namespace vexo::platform {

/// Scripted bookmarks for tests: a bookmark is "bookmark:" followed by the path; it resolves
/// while its path is in `existing`; creation fails for paths in `unbookmarkable`, and scopes open
/// unless `scopesOpen` is false. Every scope call is recorded in `scopeCalls` as "start <path>"
/// or "stop <path>".
class FakeSecurityScopedBookmarks : public SecurityScopedBookmarks {
public:
    std::vector<std::uint8_t> bookmarkData(const std::filesystem::path& location) override;
    std::optional<std::filesystem::path> resolve(const std::vector<std::uint8_t>& bookmark) override;
    bool startAccessing(const std::filesystem::path& location) override;
    void stopAccessing(const std::filesystem::path& location) override;

    static std::vector<std::uint8_t> bookmarkFor(const std::filesystem::path& location);

    std::set<std::filesystem::path> existing;
    std::set<std::filesystem::path> unbookmarkable;
    bool scopesOpen = true;
    std::vector<std::string> scopeCalls;
};

}  // namespace vexo::platform
