#include "VexoKit/Utilities/AppDirectories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vexo {

namespace {

std::filesystem::path absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path{};
}

}  // namespace

std::filesystem::path AppDirectories::home() {
    if (auto h = absoluteEnv("HOME"); !h.empty()) return h;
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

std::filesystem::path AppDirectories::suiteDirectory() {
    return applicationSupport() / "Morvane";
}

std::filesystem::path AppDirectories::suiteTelemetryDirectory() {
    return suiteDirectory() / "SuiteTelemetry";
}

std::filesystem::path AppDirectories::userDefaultsDirectory() {
    return configHome() / "Morvane" / "defaults";
}

}  // namespace vexo
