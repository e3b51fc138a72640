/*
 * Keeps one domain's key-value object in memory, tied to its file. Reads stat the file and reparse
 * it only when its device, inode, size or modification time has changed. Writes reread the file,
 * change one key and replace the file atomically. A mutex in each instance guards the cached
 * object and stamp; a process-wide mutex guards the shared standard instance.
 */
#include "VexoKit/Utilities/UserDefaults.hpp"

#include <errno.h>
#include <sys/stat.h>

#include <stdexcept>
#include <utility>

#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

std::string checkedDomain(std::string domain) {
    // Rejects names that would leave the directory or name it: empty, ".", "..", or any slash or
    // NUL byte.
    if (domain.empty() || domain == "." || domain == ".." || domain.find('/') != std::string::npos ||
        domain.find('\0') != std::string::npos)
        throw std::invalid_argument("invalid user-defaults domain \"" + domain + "\"");
    return domain;
}

std::string executableDomain() {
    // Like a tool without a bundle, whose defaults domain is its executable's name.
    const std::string name = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    try {
        return checkedDomain(name);
    } catch (const std::invalid_argument&) {
        // An empty or rejected executable name falls back to this fixed domain.
        return "vexokit";
    }
}

std::mutex& standardLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<UserDefaults>& standardSlot() {
    static std::shared_ptr<UserDefaults> slot;
    return slot;
}

}  // namespace

UserDefaults::UserDefaults(std::string domain)
    : UserDefaults(std::move(domain), AppDirectories::userDefaultsDirectory()) {}

UserDefaults::UserDefaults(std::string domain, std::filesystem::path directory)
    : domain_(checkedDomain(std::move(domain))), file_(std::move(directory) / (domain_ + ".json")) {}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    std::lock_guard guard(standardLock());
    auto& slot = standardSlot();
    // Created on first use; later calls share the same instance until setStandard replaces it.
    if (!slot) slot = std::make_shared<UserDefaults>(executableDomain());
    return slot;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) {
    std::lock_guard guard(standardLock());
    standardSlot() = std::move(defaults);
}

void UserDefaults::refreshLocked() const {
    Stamp now;
    struct stat info {};
    if (::stat(file_.c_str(), &info) == 0) {
        now.exists = true;
        now.device = info.st_dev;
        now.inode = info.st_ino;
        now.size = info.st_size;
        // Seconds and nanoseconds are kept as one count, so 2 s and 5 ns give 2000000005, and a
        // change within the same second still differs.
        now.modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    }
    // The first call has no stamp and always loads; an unchanged file keeps the cached values.
    if (stamp_ && *stamp_ == now) return;
    stamp_ = now;
    values_ = nlohmann::json::object();
    // Any change first empties the cache. A file that vanished, is not a regular file, can't be
    // read or doesn't parse as an object therefore reads as an empty domain.
    if (!now.exists || !S_ISREG(info.st_mode)) return;
    std::string text;
    if (FileContents::read(file_, text, maxFileBytes)) return;
    // Parsing without exceptions gives a discarded value on bad text, and that value is not an
    // object.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object()) values_ = std::move(parsed);
}

std::optional<nlohmann::json> UserDefaults::object(std::string_view key) const {
    std::lock_guard guard(lock_);
    refreshLocked();
    auto it = values_.find(key);
    if (it == values_.end() || it->is_null()) return std::nullopt;
    return *it;
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    std::lock_guard guard(lock_);
    refreshLocked();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool UserDefaults::boolean(std::string_view key) const {
    std::lock_guard guard(lock_);
    refreshLocked();
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() && it->get<bool>();
}

std::error_code UserDefaults::set(std::string_view key, const nlohmann::json& value) {
    std::lock_guard guard(lock_);
    // Start from the file as it is now, so that other writers' keys survive.
    std::string previous;
    nlohmann::json next = nlohmann::json::object();
    const std::error_code readError = FileContents::read(file_, previous, maxFileBytes);
    // An oversized file is never read, so it goes straight to being set aside.
    bool setAside = readError == std::errc::file_too_large;
    if (readError && !setAside) {
        // A file that is there but can't be read is never replaced blindly.
        if (readError != std::errc::no_such_file_or_directory) return readError;
    } else if (!setAside) {
        auto parsed = nlohmann::json::parse(previous, nullptr, false);
        setAside = !parsed.is_object();
        if (!setAside) next = std::move(parsed);
    }
    if (setAside) {
        // A damaged, hand-edited or oversized file is moved aside unchanged, as "<name>.invalid"
        // (".invalid.2" and on when that is taken), before it is replaced.
        std::filesystem::path copy;
        if (const auto moveError = AtomicFileWriter::setAside(file_, copy);
            moveError && moveError != std::errc::no_such_file_or_directory) {
            return moveError;
        }
    }
    if (value.is_null()) {
        next.erase(std::string(key));
    } else {
        next[std::string(key)] = value;
    }
    // Written with a two-space indent and a final newline; 0600 is passed as the file's mode.
    const std::string text = JSONText::dump(next, 2) + "\n";
    if (auto error = AtomicFileWriter::write(file_, text, 0600)) return error;
    // The cache changes only after the write has succeeded; on failure it keeps the earlier
    // values.
    values_ = std::move(next);
    stamp_.reset();  // the next read takes the new file's stamp (and sees any later writer)
    return {};
}

std::error_code UserDefaults::remove(std::string_view key) {
    // A null value takes the erase branch of set.
    return set(key, nullptr);
}

}  // namespace vexo
