#include "VexoKit/Utilities/AtomicFileWriter.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "VexoKit/Utilities/AppDirectories.hpp"

namespace vexo {

namespace {

constexpr std::string_view temporaryMarker = ".tmp-";
constexpr std::size_t suffixLength = 12;

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string randomSuffix() {
    unsigned char bytes[suffixLength / 2] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto now = static_cast<unsigned long>(::getpid()) ^ static_cast<unsigned long>(time(nullptr));
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (i * 5));
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

/// Removes the temporary files an interrupted write left in `folder`. Best effort: a folder that
/// cannot be listed, or a file that cannot be removed, is left as it is.
void removeStaleTemporaries(const std::filesystem::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return;
    const int dirFD = ::dirfd(dir.get());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!AtomicFileWriter::isTemporaryName(entry->d_name)) continue;
        struct stat info {};
        if (::fstatat(dirFD, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != user) continue;
        if (now.tv_sec - info.st_mtim.tv_sec <= AtomicFileWriter::staleTemporaryAge.count()) continue;
        ::unlinkat(dirFD, entry->d_name, 0);
    }
}

/// Whether this is the run's first write into `folder`: a crash leaves temporary files behind only
/// before the program starts, so one scan of each folder per run finds them all.
bool firstWriteInto(const std::filesystem::path& folder) {
    static std::mutex lock;
    static std::set<std::string> scanned;
    std::lock_guard guard(lock);
    return scanned.insert(folder.lexically_normal().string()).second;
}

/// The write itself. `beforeSwap` is a callable taking the path: a step that does nothing, which
/// the compiler leaves out, for the program's writes, the test's step for its own.
template <class Step>
std::error_code writeReplacing(const std::filesystem::path& path, std::string_view contents, std::optional<mode_t> mode,
                               AtomicFileWriter::Durability durability, const Step& beforeSwap) {
    using Durability = AtomicFileWriter::Durability;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Folders made here are private to the user, whatever the umask.
    if (const auto ec = AppDirectories::createPrivateDirectories(folder)) return ec;
    if (firstWriteInto(folder)) removeStaleTemporaries(folder);

    // The mode the file ends with: the replaced file's (within the one asked for), the one asked
    // for, or (no fchmod) the creation mode 0666 as the umask and the folder's default ACL leave it;
    // always with the owner's read and write bits.
    constexpr mode_t ownerReadWrite = S_IRUSR | S_IWUSR;
    std::optional<mode_t> finalMode;
    if (mode) finalMode = *mode | ownerReadWrite;
    struct stat existing {};
    const bool replacesFile = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacesFile) finalMode = ((existing.st_mode & 0777) & mode.value_or(0777)) | ownerReadWrite;
    // Until it is complete the temporary file is readable by this user only when a mode is set.
    const mode_t creationMode = finalMode ? 0600 : 0666;

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + std::string(temporaryMarker) + randomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode);
        if (fd < 0 && errno != EEXIST) return lastError();
    }
    if (fd < 0) return lastError();

    auto fail = [&](std::error_code error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return error;
    };
    if (!finalMode) {
        // A umask that takes the owner's own bits away is overruled for them alone.
        struct stat created {};
        if (::fstat(fd, &created) != 0) return fail(lastError());
        if ((created.st_mode & ownerReadWrite) != ownerReadWrite) finalMode = (created.st_mode & 0777) | ownerReadWrite;
    }

    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(lastError());
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The creation mode is filtered by the umask; a kept or requested mode is set exactly.
    if (finalMode && ::fchmod(fd, *finalMode) != 0) return fail(lastError());
    if (durability == Durability::synced && ::fsync(fd) != 0) return fail(lastError());
    if (::close(fd) != 0) {
        fd = -1;
        return fail(lastError());
    }
    fd = -1;
    // An unsynced file is swapped with the one it replaces, and the old one (now under the
    // temporary name) removed. A reader still finds the old or the new file whole, and ext4, which
    // writes a file out at once when it is renamed over another (its guard for writers that skip
    // fsync), leaves a swapped one to the usual write-back: a file replaced every second costs no
    // disk write each time. Where no swap is possible (the file has gone meanwhile, or the file
    // system has no swap) it is renamed over as usual.
    if (durability == Durability::unsynced && replacesFile) {
        beforeSwap(path);
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            // The swap takes whatever stands at the path by then. Only a file is replaced this way:
            // anything else that took the file's place since the look above (a folder) goes back
            // where it stood, and the write goes on as where no swap is possible.
            struct stat swapped {};
            if (::lstat(temp.c_str(), &swapped) != 0 || S_ISREG(swapped.st_mode)) {
                ::unlink(temp.c_str());
                return {};
            }
            if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
                // The path changed once more. What was swapped out is never removed: it goes back
                // when the path has come free, else it stays under the temporary name.
                const std::error_code error = lastError();
                ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
                return error;
            }
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(lastError());
    return {};
}

}  // namespace

bool AtomicFileWriter::isTemporaryName(std::string_view name) {
    // "." + target name + ".tmp-" + 12 lower-case hexadecimal digits
    if (name.size() < 2 + temporaryMarker.size() + suffixLength || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - suffixLength);
    for (char c : suffix) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return name.substr(name.size() - suffixLength - temporaryMarker.size(), temporaryMarker.size()) == temporaryMarker;
}

std::error_code AtomicFileWriter::write(const std::filesystem::path& path, std::string_view contents,
                                        std::optional<mode_t> mode, Durability durability) {
    return writeReplacing(path, contents, mode, durability, [](const std::filesystem::path&) {});
}

std::error_code AtomicFileWriter::write(const std::filesystem::path& path, std::string_view contents,
                                        std::optional<mode_t> mode, Durability durability,
                                        const BeforeSwap& beforeSwap) {
    return writeReplacing(path, contents, mode, durability, [&](const std::filesystem::path& target) {
        if (beforeSwap) beforeSwap(target);
    });
}

std::filesystem::path AtomicFileWriter::setAsideCopy(const std::filesystem::path& file, int number) {
    std::filesystem::path copy = file;
    copy += number == 1 ? std::string(".invalid") : ".invalid." + std::to_string(number);
    return copy;
}

std::error_code AtomicFileWriter::setAside(const std::filesystem::path& file, std::filesystem::path& copy) {
    for (int number = 1; number <= setAsideCopies; ++number) {
        std::filesystem::path candidate = setAsideCopy(file, number);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            copy = std::move(candidate);
            return {};
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return lastError();
        // A file system that cannot rename without replacing: a second link never replaces either.
        if (::link(file.c_str(), candidate.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return lastError();
        }
        if (::unlink(file.c_str()) != 0) {
            const std::error_code error = lastError();
            ::unlink(candidate.c_str());
            return error;
        }
        copy = std::move(candidate);
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace vexo
