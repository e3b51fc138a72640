#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::platform {

/// The root under which a Linux backend reads `/proc`, `/sys`, `/etc` and `/dev`.
/// Production uses "/"; tests point it at a fixture tree under Tests/Fixtures.
/// Every read is small, never throws and reports a missing or unreadable file as no value.
class SysRoot {
public:
    explicit SysRoot(std::filesystem::path root = "/");

    const std::filesystem::path& root() const { return root_; }

    /// Absolute path of `relative` (which may start with '/') under the root.
    std::filesystem::path path(std::string_view relative) const;

    /// Whole file (up to `limit` bytes).
    std::optional<std::string> readText(std::string_view relative, std::size_t limit = 1 << 20) const;
    /// Whole file with surrounding white space removed.
    std::optional<std::string> readTrimmed(std::string_view relative) const;
    /// A name the system keeps in a file (a label, a model, a process name), trimmed, as valid
    /// UTF-8: the kernel hands over whatever bytes a driver or a process wrote, so malformed
    /// sequences are replaced by U+FFFD.
    std::optional<std::string> readName(std::string_view relative) const;
    /// The file's text read as one signed / unsigned integer or a double (C locale).
    std::optional<std::int64_t> readInt64(std::string_view relative) const;
    std::optional<std::uint64_t> readUInt64(std::string_view relative) const;
    std::optional<double> readDouble(std::string_view relative) const;

    /// Names of the entries of a folder, sorted; empty when it is missing.
    std::vector<std::string> list(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    /// Target of a symbolic link, when it is one.
    std::optional<std::string> readLink(std::string_view relative) const;

    /// Writes `value` into an existing file (sysfs attributes). False on any failure.
    bool writeText(std::string_view relative, std::string_view value) const;

    /// Removes leading and trailing white space.
    static std::string_view trim(std::string_view text);

private:
    std::filesystem::path root_;
};

}  // namespace vexo::platform
