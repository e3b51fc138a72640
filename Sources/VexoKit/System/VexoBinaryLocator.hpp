#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

/// Finds a command-line program by name: in the program's resources, then in directories the
/// caller names, then in the usual install folders, last along PATH. There is no application
/// bundle on Linux; its resources are the folder of the running program (`programDirectory()`).
struct VexoBinaryLocator {
    /// The install folders, in search order ("/opt/homebrew/bin" is a Mac folder and is simply
    /// missing here).
    static constexpr std::array<std::string_view, 4> installDirectories{"/opt/homebrew/bin", "/usr/local/bin",
                                                                        "/usr/bin", "/bin"};

    /// Every candidate file in search order: `resourcesDirectory`/bin/`name` and
    /// `resourcesDirectory`/`name` (when given), each extra directory, each install folder, then
    /// each absolute PATH entry of this process. Empty and relative PATH entries are skipped: they
    /// would run whatever sits in the current folder. Nothing is de-duplicated or resolved. The
    /// name is appended unchanged: "a/b" (or "/a/b") is looked for below each folder, never
    /// anywhere else.
    static std::vector<std::filesystem::path> candidates(std::string_view name,
                                                         const std::optional<std::filesystem::path>& resourcesDirectory,
                                                         const std::vector<std::string>& extraSearchDirectories);

    /// The first candidate that is an executable file for this user, or none.
    static std::optional<std::filesystem::path> locate(std::string_view name,
                                                       const std::optional<std::filesystem::path>& resourcesDirectory,
                                                       const std::vector<std::string>& extraSearchDirectories);

    /// A regular file (symbolic links followed) that exists and that this user may execute.
    static bool isExecutableFile(const std::filesystem::path& path);

    /// The running program's file, or none when it can't be read.
    static std::optional<std::filesystem::path> programPath();
    /// The folder of the running program, or none when it can't be read.
    static std::optional<std::filesystem::path> programDirectory();
};

}  // namespace vexo
