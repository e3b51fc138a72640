/*
 * Builds an ordered list of candidate paths for a program name and picks the first that is an
 * executable regular file. It also reads the running program's path from the /proc/self/exe link.
 * `candidates` only assembles paths as text, `locate` tests them in that order, and the program
 * path helpers depend on /proc being readable.
 */
#include "VexoKit/System/VexoBinaryLocator.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vexo {

namespace {

/// `name` appended unchanged below `folder`: a name that begins with "/" stays below the folder
/// (std::filesystem's `/` would let it replace the folder).
std::filesystem::path below(const std::filesystem::path& folder, std::string_view name) {
    // Joining as text: folder "/usr/bin" and name "/x" give "/usr/bin//x", where the path operator
    // would give "/x". An empty folder gives a path directly below the root.
    std::string joined = folder.native();
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

}  // namespace

std::vector<std::filesystem::path> VexoBinaryLocator::candidates(
    std::string_view name, const std::optional<std::filesystem::path>& resourcesDirectory,
    const std::vector<std::string>& extraSearchDirectories) {
    std::vector<std::filesystem::path> out;
    if (resourcesDirectory) {
        out.push_back(below(*resourcesDirectory / "bin", name));
        out.push_back(below(*resourcesDirectory, name));
    }
    for (const auto& directory : extraSearchDirectories) out.push_back(below(directory, name));
    for (const auto directory : installDirectories) out.push_back(below(std::filesystem::path(directory), name));
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            // Splits PATH at each colon, and the last piece runs to the end. "a::b" yields an
            // empty middle piece, which the check below drops.
            const auto colon = rest.find(':');
            const std::string_view piece = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (piece.empty() || piece.front() != '/') continue;
            out.push_back(below(std::filesystem::path(piece), name));
        }
    }
    return out;
}

std::optional<std::filesystem::path> VexoBinaryLocator::locate(
    std::string_view name, const std::optional<std::filesystem::path>& resourcesDirectory,
    const std::vector<std::string>& extraSearchDirectories) {
    for (auto& candidate : candidates(name, resourcesDirectory, extraSearchDirectories)) {
        // Stops at the first hit, so an earlier file with the name that is not executable is
        // passed over rather than fatal.
        if (isExecutableFile(candidate)) return std::move(candidate);
    }
    return std::nullopt;
}

bool VexoBinaryLocator::isExecutableFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> VexoBinaryLocator::programPath() {
    std::error_code error;
    // read_symlink reports failure through `error` instead of throwing, for example when /proc is
    // not mounted.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return std::nullopt;
    return executable;
}

std::optional<std::filesystem::path> VexoBinaryLocator::programDirectory() {
    const auto executable = programPath();
    if (!executable) return std::nullopt;
    return executable->parent_path();
}

}  // namespace vexo
