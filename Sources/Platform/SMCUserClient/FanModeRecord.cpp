/*
 * Keeps each fan's automatic pwm*_enable mode as a one-line text file, one file per control, so a
 * later release of manual control can write that mode back. remember creates a 0700 folder, checks
 * it is private, and creates the file exclusively. recalled checks the folder again, plus the
 * file's type and owner, before parsing. forget unlinks the file. Callers are expected to remember
 * before switching to manual, then recall and forget after the automatic mode is restored. The
 * object holds nothing beyond the folder path.
 */
#include "Platform/SMCUserClient/FanModeRecord.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace vexo::platform {

namespace {

// The largest value a pwm*_enable attribute takes is far below this.
constexpr std::int64_t kHighestMode = 255;

// Modes 0 and 1 are never stored or returned.
bool isAutomaticMode(std::int64_t mode) { return mode >= 2 && mode <= kHighestMode; }

/// Whether `path` is a real folder (not a link) of this user that nobody else may enter.
bool isPrivateFolder(const std::filesystem::path& path) {
    // lstat rather than stat, so a symbolic link to a folder fails. The 0077 mask rejects any
    // group or other permission bit.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0077) == 0;
}

}  // namespace

FanModeRecord::FanModeRecord(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FanModeRecord::folderUnder(const std::filesystem::path& root) {
    return root / "run" / "vexokesra" / "fan-modes";
}

std::filesystem::path FanModeRecord::fileFor(std::string_view control) const {
    // "sys/class/hwmon/hwmon3/pwm1_enable" -> "sys_class_hwmon_hwmon3_pwm1_enable"
    std::string name;
    // A leading slash is dropped and runs of slashes collapse into one underscore: "/a//b" gives
    // "a_b".
    for (char c : control) {
        if (c == '/') {
            if (!name.empty() && name.back() != '_') name.push_back('_');
        } else {
            name.push_back(c);
        }
    }
    return folder_ / name;
}

bool FanModeRecord::remember(std::string_view control, std::int64_t mode) const {
    if (!isAutomaticMode(mode)) return false;
    std::error_code ignored;
    // Only the parents are created here, with default permissions. The leaf folder is made by
    // mkdir with 0700, and an existing one is accepted only if isPrivateFolder passes.
    std::filesystem::create_directories(folder_.parent_path(), ignored);
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (!isPrivateFolder(folder_)) return false;
    // O_EXCL lets the first writer win. A later remember for the same control returns true without
    // overwriting, so repeated takeovers keep the mode from before the first one. O_NOFOLLOW
    // refuses a link at the file name.
    const int fd = ::open(fileFor(control).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;  // the first mode stays
    const std::string text = std::to_string(mode) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    // A short write removes the file, so a later remember can create it afresh.
    if (!written) ::unlink(fileFor(control).c_str());
    return written;
}

std::optional<std::int64_t> FanModeRecord::recalled(std::string_view control) const {
    if (!isPrivateFolder(folder_)) return std::nullopt;
    const int fd = ::open(fileFor(control).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    char buffer[32];
    ssize_t size = -1;
    // Only a regular file owned by the effective user is read, and only its first 32 bytes.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        size = ::read(fd, buffer, sizeof buffer);
    }
    ::close(fd);
    if (size <= 0) return std::nullopt;
    std::int64_t mode = 0;
    const char* end = buffer + size;
    const auto [next, error] = std::from_chars(buffer, end, mode);
    // The text must be a whole decimal number, optionally followed by one newline: "3\n" gives 3,
    // while "3x" or "3\n\n" give nothing.
    if (error != std::errc{} || !(next == end || (*next == '\n' && next + 1 == end))) return std::nullopt;
    if (!isAutomaticMode(mode)) return std::nullopt;
    return mode;
}

void FanModeRecord::forget(std::string_view control) const {
    // A missing file is ignored; nothing is removed unless the folder passes the privacy check.
    if (isPrivateFolder(folder_)) ::unlink(fileFor(control).c_str());
}

}  // namespace vexo::platform
