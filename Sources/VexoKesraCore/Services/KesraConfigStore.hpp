#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"

namespace vexo {

class VexoAppLogger;

/// Keeps the settings document in one JSON file, "config.json". Loading never fails: a
/// missing, unreadable or malformed file, or one larger than `maxFileBytes` (not read at all),
/// yields the fresh document (`KesraAppConfiguration::makeFreshDocument`) and is left as it is.
/// Saving replaces the file atomically with pretty JSON whose keys are sorted at every level.
///
/// A file that does not read as a document is never lost: before a save replaces it, the
/// store moves it aside as "config.json.invalid" (".invalid.2" and on when that name is taken,
/// never over an earlier copy) and logs the move; with every name taken the file stays and the
/// save fails.
class KesraConfigStore {
public:
    /// The largest file read as a settings document: 4 MiB. A document the settings make is a
    /// few kilobytes (a rule of any list, a fan curve's point, a few hundred bytes), and under
    /// 640 KiB with both rule lists at their most and every text at its limit, so a larger file
    /// is not one; reading and parsing it would cost many times its size in memory, at every
    /// start. It reads as not a settings document, unread.
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    /// Without a location the file is <Application Support>/VexoKesra/config.json; a given
    /// location is used unchanged. `logger` (may be null) hears of a file moved aside, in
    /// category "lifecycle". Nothing on disk is touched here.
    explicit KesraConfigStore(std::optional<std::filesystem::path> configURL = std::nullopt,
                              std::shared_ptr<VexoAppLogger> logger = nullptr);

    const std::filesystem::path& configURL() const { return configURL_; }

    /// The stored document, or the fresh document when there is no usable file.
    KesraAppConfiguration load() const;

    /// A load that also tells whether the file may be replaced without losing anything: true
    /// when it was read as a document or does not exist, false when it exists but could not be
    /// read or decoded (the document is then the fresh one); and whether it went unread for being
    /// larger than `maxFileBytes` (then not usable either).
    struct CheckedLoad {
        KesraAppConfiguration configuration;
        bool isUsable;
        bool isTooLarge;
    };
    CheckedLoad loadChecked() const;

    /// Why a save stopped at the file system: the file or folder concerned and the system's
    /// reason, in words fit to show the user (`reason()`).
    class SaveError : public std::filesystem::filesystem_error {
    public:
        SaveError(std::string reason, const std::filesystem::path& path, std::error_code code,
                  std::optional<std::string> reasonTR = std::nullopt);
        /// "<path>: <the system's message>", or "<path> is not a regular file".
        const std::string& reason() const { return reason_; }
        /// The reason in Turkish where it has words of its own, else `reason()`.
        const std::string& reasonTR() const { return reasonTR_ ? *reasonTR_ : reason_; }

    private:
        std::string reason_;
        std::optional<std::string> reasonTR_;
    };

    /// Creates the folder, encodes and writes the document atomically. Throws SaveError when a
    /// folder or the file cannot be written, when the file in place cannot be read, is not a
    /// regular file or does not read and cannot be moved aside, or when the encoded document is
    /// larger than `maxFileBytes` (a start would not read it) (nothing is replaced then), and
    /// JSONEncodingError for a document holding a number that is not finite (nothing is written).
    void save(const KesraAppConfiguration& configuration) const;

    /// The text a failed save reports to the user: a SaveError's reason, else the error's own text.
    static std::string failureReason(const std::exception& error);
    /// The same in Turkish (a SaveError's `reasonTR`).
    static std::string failureReasonTR(const std::exception& error);

private:
    std::filesystem::path configURL_;
    std::shared_ptr<VexoAppLogger> logger_;
};

}  // namespace vexo
