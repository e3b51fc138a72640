/*
 * Resolves per-user folders from HOME and the XDG variables, falling back to the usual folders
 * under home. The product and suite paths are joined onto these roots. Only
 * `createPrivateDirectories` touches the disk, making missing folders parents first with mode
 * 0700.
 */
#include "VexoKit/Utilities/AppDirectories.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vexo {

namespace {

// Unset, empty and relative values all give an empty path, which callers read as "use the
// fallback".
std::filesystem::path absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path{};
}

}  // namespace

std::filesystem::path AppDirectories::home() {
    if (auto h = absoluteEnv("HOME"); !h.empty()) return h;
    // Falls back to the password database's home when HOME is unusable, and to /tmp when that
    // fails too.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/tmp";
}

std::filesystem::path AppDirectories::applicationSupport() {
    if (auto d = absoluteEnv("XDG_DATA_HOME"); !d.empty()) return d;
    return home() / ".local" / "share";
}

std::filesystem::path AppDirectories::configHome() {
    if (auto d = absoluteEnv("XDG_CONFIG_HOME"); !d.empty()) return d;
    return home() / ".config";
}

std::filesystem::path AppDirectories::caches() {
    if (auto d = absoluteEnv("XDG_CACHE_HOME"); !d.empty()) return d;
    return home() / ".cache";
}

std::filesystem::path AppDirectories::productDirectory() {
    return applicationSupport() / "VexoKesra";
}

std::filesystem::path AppDirectories::productWriterLock() {
    return productDirectory() / "instance.lock";
}

std::filesystem::path AppDirectories::suiteDirectory() {
    return applicationSupport() / "Morvane";
}

std::filesystem::path AppDirectories::suiteTelemetryDirectory() {
    return suiteDirectory() / "SuiteTelemetry";
}

std::filesystem::path AppDirectories::userDefaultsDirectory() {
    return configHome() / "Morvane" / "defaults";
}

std::error_code AppDirectories::createPrivateDirectories(const std::filesystem::path& folder) {
    std::error_code error;
    // An empty path is rejected rather than taken as the current folder.
    if (folder.empty()) return std::make_error_code(std::errc::invalid_argument);
    // An existing folder is accepted as it is: its mode is not changed.
    if (std::filesystem::is_directory(folder, error)) return {};
    const auto parent = folder.parent_path();
    // The `parent != folder` test ends the recursion at "/", whose parent is itself: "/a/b"
    // recurses to "/a", then to "/", which already exists.
    if (!parent.empty() && parent != folder) {
        if (const auto parentError = createPrivateDirectories(parent)) return parentError;
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The creation mode was filtered by the umask (which can only take bits away); set it
        // exactly, so a umask of 077 or 000 gives the same folder.
        (void)::chmod(folder.c_str(), 0700);
        return {};
    }
    // errno is read right after mkdir; chmod cannot change it here, because it runs only when
    // mkdir succeeded.
    if (errno != EEXIST) return {errno, std::generic_category()};
    // Made by someone else meanwhile, or something other than a folder in the way.
    if (std::filesystem::is_directory(folder, error)) return {};
    // Something other than a folder at the path gives not_a_directory, unless the second look
    // itself failed.
    return error ? error : std::make_error_code(std::errc::not_a_directory);
}

}  // namespace vexo
