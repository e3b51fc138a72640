#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace vexo {

class VexoAppLogger;

/// Keeps a store's file that could not be used at load (unreadable, or not in the store's
/// format) from being lost: once marked, the file is moved aside unread
/// (`AtomicFileWriter::setAside`, "<name>.invalid") before the store first replaces or removes
/// it, and the move is logged. Until the move succeeds the store must leave the file alone and
/// report why as its last save error, which the application tells.
///
/// Not thread-safe: the store calls it under the lock that serialises its file work.
class UnreadableFileKeeper {
public:
    /// `logger` may be null (nothing is logged); `category` is the log category of the store.
    UnreadableFileKeeper(std::filesystem::path file, std::shared_ptr<VexoAppLogger> logger, std::string category);

    /// The file could not be used: `reason` says why, for the log line that begins with the
    /// file's name ("is not a list of …").
    void mark(std::string reason);
    /// The reason for `mark` of a failed read: "cannot be read (<error>)".
    static std::string readFailure(const std::error_code& error);

    /// Why `file` could not be moved aside, `error` being `setAside`'s, in English and in Turkish
    /// ("could not be moved aside (…)"). With every copy's name taken it names the folder and says
    /// that old copies there can be removed: nothing else frees a name.
    struct SetAsideFailure {
        std::string en;
        std::string tr;
    };
    static SetAsideFailure setAsideFailure(const std::filesystem::path& file, const std::error_code& error);

    /// Moves `file` aside now (`AtomicFileWriter::setAside`) and, when it moved, logs
    /// "<name> <reason>; it was moved aside to <copy>" (`logger` may be null). Returns the
    /// move's error: ENOENT when nothing is there, EEXIST when every name is taken; a failure is
    /// left to the caller to tell.
    static std::error_code setAside(const std::filesystem::path& file, const std::string& reason,
                                    VexoAppLogger* logger, const std::string& category);

    /// None when the store may now write or remove the file: nothing was marked, the file has
    /// gone since, or it has been moved aside. While it is still in place, why the store must leave
    /// it alone, for the store's last save error ("<file>: <reason>; it is left as it is and not
    /// replaced, since it could not be moved aside…"); the next call tries again.
    std::optional<std::string> setAsideIfMarked();

private:
    const std::filesystem::path file_;
    const std::shared_ptr<VexoAppLogger> logger_;
    const std::string category_;
    bool marked_ = false;
    std::string reason_;
};

}  // namespace vexo
