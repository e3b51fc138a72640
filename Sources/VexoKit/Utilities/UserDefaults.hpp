#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

namespace vexo {

/// One user-defaults domain: a JSON object of key-value pairs kept in <directory>/<domain>.json
/// (by default under AppDirectories::userDefaultsDirectory()). Every write reads the file
/// afresh, changes one key and replaces the file atomically, so writes of other processes to
/// other keys survive. Reads are served from memory while the file is unchanged (one stat per
/// read), so a value written by another process is seen on the next read. A missing or
/// unreadable file reads as an empty domain; a file that does not parse as an object, or is
/// larger than `maxFileBytes` (not read at all), is moved aside as "<domain>.json.invalid"
/// (".invalid.2" and on when that is taken) before the next write replaces it, and a write over
/// a file that exists but can't be read fails. Safe on any thread.
class UserDefaults {
public:
    /// The largest file read: 1 MiB. A domain holds a few settings (a language, addresses,
    /// flags), a few kilobytes at most; a larger file is no domain of ours.
    static constexpr std::size_t maxFileBytes = 1024 * 1024;

    /// Throws std::invalid_argument for a domain that is not a plain file name.
    explicit UserDefaults(std::string domain);
    UserDefaults(std::string domain, std::filesystem::path directory);

    /// The process's own domain. Until a program installs one (the application does so at
    /// launch with its bundle identifier), it is the domain named after the executable.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);

    const std::string& domain() const { return domain_; }
    const std::filesystem::path& filePath() const { return file_; }

    std::optional<nlohmann::json> object(std::string_view key) const;
    /// The value when it is a string.
    std::optional<std::string> string(std::string_view key) const;
    /// The value when it is a boolean; false otherwise (also when missing).
    bool boolean(std::string_view key) const;

    /// Stores the value (null removes the key). Returns the write error, if any.
    std::error_code set(std::string_view key, const nlohmann::json& value);
    std::error_code remove(std::string_view key);

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    void refreshLocked() const;

    std::string domain_;
    std::filesystem::path file_;
    mutable std::mutex lock_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable std::optional<Stamp> stamp_;
};

}  // namespace vexo
