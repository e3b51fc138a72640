#pragma once

#include <filesystem>
#include <system_error>

namespace vexo {

/// Where per-user files live. "Application Support" is $XDG_DATA_HOME, else ~/.local/share;
/// the configuration root is $XDG_CONFIG_HOME, else ~/.config. Relative XDG values are ignored,
/// as the XDG rules ask. Only `createPrivateDirectories` creates folders.
struct AppDirectories {
    static std::filesystem::path home();
    static std::filesystem::path applicationSupport();
    static std::filesystem::path configHome();
    /// The user's caches: $XDG_CACHE_HOME, else ~/.cache.
    static std::filesystem::path caches();
    /// The product's own folder: <Application Support>/VexoKesra.
    static std::filesystem::path productDirectory();
    /// The lock that the one process writing the product's files holds while it runs:
    /// <product folder>/instance.lock.
    static std::filesystem::path productWriterLock();
    /// The suite's shared folder: <Application Support>/Morvane.
    static std::filesystem::path suiteDirectory();
    /// The suite's shared live state and commands: <Application Support>/Morvane/SuiteTelemetry.
    static std::filesystem::path suiteTelemetryDirectory();
    /// The per-domain user-defaults folder: <config>/Morvane/defaults.
    static std::filesystem::path userDefaultsDirectory();

    /// Creates every missing folder of `folder`, parents first, each with mode 0700 exactly
    /// whatever the umask (as the XDG base-directory rules ask of folders a program creates);
    /// folders that exist are left as they are. Empty when `folder` is a folder afterwards.
    static std::error_code createPrivateDirectories(const std::filesystem::path& folder);
};

}  // namespace vexo
