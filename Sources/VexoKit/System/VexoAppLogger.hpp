#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Platform/Workspace/Workspace.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoLogEntry.hpp"
#include "VexoKit/System/VexoLogLevel.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// An application's runtime log: redacted messages as JSON lines in
/// <Application Support>/Morvane/<appName>/logs/<app-name>.log, rotated by size into numbered
/// copies (".1" newest), each message mirrored to the system journal.
///
/// Thread-safe. Several processes may write the same file: lines are appended with O_APPEND
/// under an advisory lock (flock) on the current file, which rotation also holds, so no line of
/// another writer is lost or written twice.
class VexoAppLogger {
public:
    using VersionProvider = std::function<VexoAppVersion()>;

    /// What the logger takes from outside: the clock, the identifiers, the journal and the file
    /// manager. Tests replace them; an empty clock or identifier source means the system's, an
    /// empty mirror or workspace means none.
    struct Environment {
        std::function<Date()> now;
        std::function<UUID()> newID;
        /// Receives the journal fields of every message (SystemJournal::send by default).
        std::function<void(const std::vector<std::string>& fields)> mirror;
        /// Reveals the log in the file manager (this machine's workspace by default); not owned.
        platform::Workspace* workspace = nullptr;

        static Environment system();
    };

    static constexpr std::uint64_t minimumFileBytes = 4096;

    /// The process-wide logger of `appName` (exact, case-sensitive), made on first use with the
    /// default folder, 2 MiB files and 5 copies. The provider of the first call stays; without one
    /// the logger reads the program's version (fallbacks "1.0.0" and "100") at every message.
    static std::shared_ptr<VexoAppLogger> shared(const std::string& appName, VersionProvider versionProvider = {});

    /// A logger outside the registry. `directory` is the log folder itself (default: the folder
    /// under Application Support); a threshold below 4096 bytes is raised to 4096 and a copy
    /// count below 1 to 1. Creates nothing on disk.
    VexoAppLogger(std::string appName, std::optional<std::filesystem::path> directory, std::uint64_t maxFileBytes,
                  std::int64_t maxRotatedFiles, VersionProvider versionProvider,
                  Environment environment = Environment::system());

    VexoAppLogger(const VexoAppLogger&) = delete;
    VexoAppLogger& operator=(const VexoAppLogger&) = delete;

    const std::string& appName() const { return appName_; }
    const std::filesystem::path& logDirectoryURL() const { return logDirectory_; }
    const std::filesystem::path& currentLogFileURL() const { return currentLogFile_; }
    std::uint64_t maxFileBytes() const { return maxFileBytes_; }
    std::int64_t maxRotatedFiles() const { return maxRotatedFiles_; }
    /// "com.morvane." and the file's base name: the journal's SUBSYSTEM of this logger.
    const std::string& journalSubsystem() const { return journalSubsystem_; }

    /// Writes one entry. Never fails towards the caller: a failed write prints
    /// "[VexoAppLogger:<name>] write failed: <reason>" to standard error and drops the entry.
    void log(VexoLogLevel level, std::string_view category, std::string_view message);
    void debug(std::string_view message, std::string_view category);
    void info(std::string_view message, std::string_view category);
    void warn(std::string_view message, std::string_view category);
    void error(std::string_view message, std::string_view category);

    /// Up to `limit` entries of the current file (never the copies) at or above `minimumLevel`,
    /// newest first. Only the end of the file is read: twice the size at which it is rotated,
    /// `maxFileBytes` or a shared logger's 2 MiB, whichever is larger. Lines that do not decode
    /// are skipped; a missing, ill-formed or empty file gives none.
    std::vector<VexoLogEntry> recentEntries(std::size_t limit, VexoLogLevel minimumLevel) const;
    /// The same entries oldest first, one "[timestamp] [LEVEL] [vversion#build] [category] message"
    /// line each, joined by line feeds without a final one.
    std::string exportPlainText(std::size_t limit, VexoLogLevel minimumLevel) const;
    /// Shows the current file selected in the file manager, or the log folder when there is no file.
    void revealInFinder() const;
    /// Removes the current file and its copies 1 to maxRotatedFiles.
    void clear();

    /// `text` with bearer tokens, two vendors' API keys and api-key, token, secret and password
    /// values (also quoted, as in JSON) replaced.
    static std::string redactSecrets(std::string_view text);

private:
    std::filesystem::path rotatedCopy(std::int64_t number) const;
    std::error_code appendLocked(const std::string& line);
    void rotateLocked();

    std::string appName_;
    std::filesystem::path logDirectory_;
    std::filesystem::path currentLogFile_;
    std::uint64_t maxFileBytes_;
    std::int64_t maxRotatedFiles_;
    std::string journalSubsystem_;
    VersionProvider versionProvider_;
    Environment environment_;
    mutable std::mutex lock_;
};

}  // namespace vexo
