#pragma once

#include <filesystem>

namespace vexo {

/// Where per-user files live. "Application Support" is $XDG_DATA_HOME, else ~/.local/share;
/// the configuration root is $XDG_CONFIG_HOME, else ~/.config. Relative XDG values are ignored,
/// as the XDG rules ask. Nothing here creates a folder.
struct AppDirectories {
    static std::filesystem::path home();
    static std::filesystem::path applicationSupport();
    static std::filesystem::path configHome();
    /// The user's caches: $XDG_CACHE_HOME, else ~/.cache.
    static std::filesystem::path caches();
    /// The product's own folder: <Application Support>/VexoKesra.
    static std::filesystem::path productDirectory();
    /// The suite's shared folder: <Application Support>/Morvane.
    static std::filesystem::path suiteDirectory();
    /// The suite's shared live state and commands: <Application Support>/Morvane/SuiteTelemetry.
    static std::filesystem::path suiteTelemetryDirectory();
    /// The per-domain user-defaults folder: <config>/Morvane/defaults.
    static std::filesystem::path userDefaultsDirectory();
};

}  // namespace vexo
