#pragma once

#include <memory>

#include "Platform/SecurityScopedBookmarks/SecurityScopedBookmarks.hpp"

namespace vexo::platform {

/// Linux has no sandbox that a bookmark would have to reopen: a bookmark is the bytes of the
/// location's path, it resolves while that path exists, and every scope opens.
class LinuxSecurityScopedBookmarks : public SecurityScopedBookmarks {
public:
    static std::shared_ptr<LinuxSecurityScopedBookmarks> shared();

    /// Throws std::system_error (ENOENT…) when nothing exists at `location`.
    std::vector<std::uint8_t> bookmarkData(const std::filesystem::path& location) override;
    std::optional<std::filesystem::path> resolve(const std::vector<std::uint8_t>& bookmark) override;
    bool startAccessing(const std::filesystem::path& location) override;
    void stopAccessing(const std::filesystem::path& location) override;
};

}  // namespace vexo::platform
