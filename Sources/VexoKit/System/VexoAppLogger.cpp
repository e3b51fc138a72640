#include "VexoKit/System/VexoAppLogger.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <utility>

#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/System/SystemJournal.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

VexoAppVersion programVersion() {
    return VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100");
}

constexpr std::uint64_t kSharedFileBytes = 2 * 1024 * 1024;
constexpr std::int64_t kSharedRotatedFiles = 5;
/// Opening the current file races with other writers' rotations; after this many tries the
/// line goes to whatever file was opened last.
constexpr int kOpenAttempts = 8;

struct RedactionRule {
    const char* pattern;
    const char* replacement;
};

// Applied in this order, each to the result of the one before. The fourth also takes a quote
// after the key and before the value, so that the JSON and quoted forms ("password": "x y",
// token='x') are caught as well as key=value: a quoted value is replaced up to its closing quote,
// an unquoted one up to white space, a comma, a semicolon or a quote.
constexpr std::array<RedactionRule, 4> kRedactionRules{{
    {R"((?i)(bearer\s+)[A-Za-z0-9._\-]{8,})", "$1[REDACTED]"},
    {R"(\b(sk-[A-Za-z0-9_\-]{10,})\b)", "[REDACTED_KEY]"},
    {R"(\b(AIza[0-9A-Za-z\-_]{16,})\b)", "[REDACTED_KEY]"},
    {R"((?i)((?:api[_-]?key|token|secret|password)["']?\s*[=:]\s*["']?)(?:(?<=")[^"]+|(?<=')[^']+|[^\s,;"']+))",
     "$1[REDACTED]"},
}};

/// The compiled rules, shared by every thread; a rule that does not compile stays empty.
const std::array<std::unique_ptr<icu::RegexPattern>, 4>& redactionPatterns() {
    static const auto patterns = [] {
        std::array<std::unique_ptr<icu::RegexPattern>, 4> compiled;
        for (std::size_t i = 0; i < kRedactionRules.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError{};
            compiled[i].reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(kRedactionRules[i].pattern), 0,
                                                         parseError, status));
            if (U_FAILURE(status)) compiled[i].reset();
        }
        return compiled;
    }();
    return patterns;
}

/// Matchers are not thread-safe: each thread keeps its own, made once from the shared patterns.
struct ThreadMatchers {
    std::array<std::unique_ptr<icu::RegexMatcher>, 4> matchers;
    std::array<icu::UnicodeString, 4> replacements;

    ThreadMatchers() {
        const auto& patterns = redactionPatterns();
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            replacements[i] = icu::UnicodeString::fromUTF8(kRedactionRules[i].replacement);
            if (!patterns[i]) continue;
            UErrorCode status = U_ZERO_ERROR;
            matchers[i].reset(patterns[i]->matcher(status));
            if (U_FAILURE(status)) matchers[i].reset();
        }
    }
};

/// The file's base name: the application name lower-cased with every space as "-".
std::string fileBaseName(const std::string& appName) {
    std::string name = UnicodeText::lowercased(appName);
    for (char& c : name) {
        if (c == ' ') c = '-';
    }
    return name;
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

/// An open descriptor, closed on scope exit (a close failure is ignored).
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::error_code lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return lastError();
    }
    return {};
}

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

/// Whether `path` still names the file open at `fd` (it may have been rotated away or removed
/// by another writer between the open and the lock).
bool stillNamed(int fd, const std::filesystem::path& path, struct stat& opened) {
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

VexoAppLogger::Environment VexoAppLogger::Environment::system() {
    return Environment{
        [] { return std::chrono::system_clock::now(); },
        [] { return UUID::random(); },
        [](const std::vector<std::string>& fields) { SystemJournal::send(fields); },
        &platform::LinuxWorkspace::shared(),
    };
}

std::shared_ptr<VexoAppLogger> VexoAppLogger::shared(const std::string& appName, VersionProvider versionProvider) {
    // Never destroyed: registered loggers live until the process ends, also for code that logs
    // while other static objects are torn down.
    static auto* registry = new std::map<std::string, std::shared_ptr<VexoAppLogger>>();
    static auto* registryLock = new std::mutex();
    const std::lock_guard guard(*registryLock);
    auto& logger = (*registry)[appName];
    if (!logger) {
        logger = std::make_shared<VexoAppLogger>(appName, std::nullopt, kSharedFileBytes, kSharedRotatedFiles,
                                                 std::move(versionProvider));
    }
    return logger;
}

VexoAppLogger::VexoAppLogger(std::string appName, std::optional<std::filesystem::path> directory,
                             std::uint64_t maxFileBytes, std::int64_t maxRotatedFiles, VersionProvider versionProvider,
                             Environment environment)
    : appName_(std::move(appName)),
      logDirectory_(directory ? std::move(*directory) : AppDirectories::suiteDirectory() / appName_ / "logs"),
      currentLogFile_(logDirectory_ / (fileBaseName(appName_) + ".log")),
      maxFileBytes_(std::max(maxFileBytes, minimumFileBytes)),
      maxRotatedFiles_(std::max<std::int64_t>(maxRotatedFiles, 1)),
      journalSubsystem_("com.morvane." + fileBaseName(appName_)),
      versionProvider_(versionProvider ? std::move(versionProvider) : VersionProvider(programVersion)),
      environment_(std::move(environment)) {
    // A test that fixes only some of the environment gets the system's for the rest.
    if (!environment_.now) environment_.now = [] { return std::chrono::system_clock::now(); };
    if (!environment_.newID) environment_.newID = [] { return UUID::random(); };
}

void VexoAppLogger::log(VexoLogLevel level, std::string_view category, std::string_view message) {
    const VexoAppVersion version = versionProvider_();
    const VexoLogEntry entry{environment_.newID().uuidString(),
                             formatISO8601WithMilliseconds(environment_.now()),
                             level,
                             std::string(category),
                             redactSecrets(message),
                             version.shortVersion,
                             version.buildNumber};
    if (environment_.mirror) {
        environment_.mirror(SystemJournal::fields(journalSubsystem_, "runtime", level,
                                                  "[" + entry.category + "] " + entry.message));
    }

    const std::lock_guard guard(lock_);
    if (const std::error_code error = appendLocked(entry.jsonLine())) {
        const std::string line = "[VexoAppLogger:" + appName_ + "] write failed: " + error.message() + "\n";
        if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
            // Nowhere left to report to.
        }
    }
}

void VexoAppLogger::debug(std::string_view message, std::string_view category) {
    log(VexoLogLevel::debug, category, message);
}

void VexoAppLogger::info(std::string_view message, std::string_view category) {
    log(VexoLogLevel::info, category, message);
}

void VexoAppLogger::warn(std::string_view message, std::string_view category) {
    log(VexoLogLevel::warn, category, message);
}

void VexoAppLogger::error(std::string_view message, std::string_view category) {
    log(VexoLogLevel::error, category, message);
}

std::filesystem::path VexoAppLogger::rotatedCopy(std::int64_t number) const {
    std::filesystem::path copy = currentLogFile_;
    copy += "." + std::to_string(number);
    return copy;
}

std::error_code VexoAppLogger::appendLocked(const std::string& line) {
    if (const auto error = AppDirectories::createPrivateDirectories(logDirectory_)) return error;

    bool rotated = false;
    for (int attempt = 1;; ++attempt) {
        const OpenFile file(::open(currentLogFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        if (file.fd() < 0) return lastError();
        if (auto lockError = lockExclusively(file.fd())) return lockError;
        struct stat opened {};
        if (!stillNamed(file.fd(), currentLogFile_, opened) && attempt < kOpenAttempts) continue;
        if (!rotated && static_cast<std::uint64_t>(opened.st_size) >= maxFileBytes_) {
            // The lock moves with the file to copy 1; the next open creates the new current file.
            rotateLocked();
            rotated = true;
            continue;
        }
        return writeAll(file.fd(), line);
    }
}

void VexoAppLogger::rotateLocked() {
    std::error_code ignored;
    std::filesystem::remove(rotatedCopy(maxRotatedFiles_), ignored);
    for (std::int64_t n = maxRotatedFiles_ - 1; n >= 1; --n) {
        const auto copy = rotatedCopy(n);
        if (std::filesystem::exists(copy, ignored)) std::filesystem::rename(copy, rotatedCopy(n + 1), ignored);
    }
    std::filesystem::rename(currentLogFile_, rotatedCopy(1), ignored);
}

std::vector<VexoLogEntry> VexoAppLogger::recentEntries(std::size_t limit, VexoLogLevel minimumLevel) const {
    std::vector<VexoLogEntry> entries;
    // The file is rotated once it reaches the threshold of the logger that writes it (this one's,
    // or a shared logger's in another process), so it holds that and one line more: twice as much
    // is read of its end, whatever another program made of it.
    const std::uint64_t threshold =
        std::min<std::uint64_t>(std::max(maxFileBytes_, kSharedFileBytes), FileContents::unlimited / 2);
    const auto readBytes = static_cast<std::size_t>(2 * threshold);
    std::string text;
    bool wellFormed = true;
    {
        const std::lock_guard guard(lock_);
        const auto error = FileContents::readLines(
            currentLogFile_, readBytes,
            [&](std::string_view line) {
                wellFormed = UTF8::isValid(line);
                text.append(line);
                text.push_back('\n');
                return wellFormed;
            },
            nullptr, readBytes);
        if (error) return entries;
    }
    if (text.empty() || !wellFormed) return entries;

    std::string_view rest = text;
    while (!rest.empty() && entries.size() < limit) {
        const auto start = rest.rfind('\n', rest.size() - 1);
        const std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
        rest.remove_suffix(start == std::string_view::npos ? rest.size() : rest.size() - start);
        if (line.empty()) continue;
        auto entry = VexoLogEntry::fromJSONLine(line);
        if (entry && entry->level >= minimumLevel) entries.push_back(std::move(*entry));
    }
    return entries;
}

std::string VexoAppLogger::exportPlainText(std::size_t limit, VexoLogLevel minimumLevel) const {
    const auto entries = recentEntries(limit, minimumLevel);
    std::string text;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!text.empty()) text.push_back('\n');
        text += "[" + entry->timestamp + "] [" + label(entry->level) + "] [v" + entry->version + "#" + entry->build +
                "] [" + entry->category + "] " + entry->message;
    }
    return text;
}

void VexoAppLogger::revealInFinder() const {
    (void)AppDirectories::createPrivateDirectories(logDirectory_);
    std::error_code ignored;
    if (environment_.workspace == nullptr) return;
    if (std::filesystem::exists(currentLogFile_, ignored)) {
        environment_.workspace->activateFileViewerSelecting({currentLogFile_});
    } else {
        environment_.workspace->openFolder(logDirectory_);
    }
}

void VexoAppLogger::clear() {
    const std::lock_guard guard(lock_);
    // Hold the current file's lock so that another process does not rotate in between.
    const OpenFile current(::open(currentLogFile_.c_str(), O_RDONLY | O_CLOEXEC));
    if (current.fd() >= 0) (void)lockExclusively(current.fd());
    std::error_code ignored;
    std::filesystem::remove(currentLogFile_, ignored);
    for (std::int64_t n = 1; n <= maxRotatedFiles_; ++n) std::filesystem::remove(rotatedCopy(n), ignored);
}

std::string VexoAppLogger::redactSecrets(std::string_view text) {
    thread_local ThreadMatchers rules;
    icu::UnicodeString redacted =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    for (std::size_t i = 0; i < rules.matchers.size(); ++i) {
        auto& matcher = rules.matchers[i];
        if (!matcher) continue;
        UErrorCode status = U_ZERO_ERROR;
        matcher->reset(redacted);
        icu::UnicodeString replaced = matcher->replaceAll(rules.replacements[i], status);
        if (U_SUCCESS(status)) redacted = std::move(replaced);
    }
    std::string out;
    redacted.toUTF8String(out);
    return out;
}

}  // namespace vexo
