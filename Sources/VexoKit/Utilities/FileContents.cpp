/*
 * Reads regular files through POSIX calls, either whole into a string (readRegular, behind read
 * and readOwned) or line by line in bounded memory (readLines). Each opens without blocking and
 * checks the opened descriptor with fstat, so the checks apply to the very file read. Anything but
 * a regular file is refused, and the descriptor is closed before an error code, empty on success,
 * is returned.
 */
#include "VexoKit/Utilities/FileContents.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace vexo {

namespace {

std::error_code readRegular(const std::filesystem::path& file, std::string& out, bool ownedOnly,
                            std::size_t maxBytes) {
    out.clear();
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer. O_NOFOLLOW makes a link in the
    // last place fail with ELOOP.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (ownedOnly ? O_NOFOLLOW : 0);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) return {errno, std::generic_category()};
    struct stat info {};
    std::error_code error;
    if (::fstat(fd, &info) != 0) {
        error = {errno, std::generic_category()};
    } else if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    } else if (ownedOnly && info.st_uid != ::geteuid()) {
        error = std::make_error_code(std::errc::operation_not_permitted);
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = std::make_error_code(std::errc::file_too_large);
    } else {
        out.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = {errno, std::generic_category()};
                out.clear();
                break;
            }
            if (n == 0) break;
            // Written as a subtraction so it cannot overflow: out.size() never exceeds maxBytes,
            // so the right side is what may still be added.
            if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
                // Grown while we read it.
                error = std::make_error_code(std::errc::file_too_large);
                out.clear();
                out.shrink_to_fit();
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return error;
}

/// Whether the file `fd` reads has nothing more to give from where it stands.
bool endsHere(int fd) {
    // Consumes the byte it finds, so it is used only where nothing more will be read. A read error
    // also counts as not ending here.
    char next = 0;
    ssize_t n = 0;
    do {
        n = ::read(fd, &next, 1);
    } while (n < 0 && errno == EINTR);
    return n == 0;
}

}  // namespace

std::error_code FileContents::read(const std::filesystem::path& file, std::string& out, std::size_t maxBytes) {
    return readRegular(file, out, false, maxBytes);
}

std::error_code FileContents::readOwned(const std::filesystem::path& file, std::string& out, std::size_t maxBytes) {
    return readRegular(file, out, true, maxBytes);
}

std::error_code FileContents::readLines(const std::filesystem::path& file, std::size_t maxLineBytes,
                                        const std::function<bool(std::string_view line)>& line, SkippedLines* skipped,
                                        std::size_t maxBytes) {
    SkippedLines passed;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {errno, std::generic_category()};
    struct stat info {};
    std::error_code error;
    if (::fstat(fd, &info) != 0) {
        error = {errno, std::generic_category()};
    } else if (!S_ISREG(info.st_mode)) {
        error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    } else {
        std::string pending;
        bool skipping = false;  // inside a line that is already too long
        bool cut = false;       // inside the line that began before the bytes read
        bool stopped = false;
        // With no bound, left starts at the size limit and the branch below never runs, so
        // maxBytes + 1 cannot overflow.
        std::size_t left = maxBytes;
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
            // From the byte before the last `maxBytes`: a line that begins right after it is whole.
            passed.unreadStart = true;
            cut = true;
            // One byte more than the bound: if that byte is a line feed, the line right after it
            // is whole. Example: maxBytes 10 on a 25-byte file seeks to offset 14 and reads bytes
            // 14 to 24. Everything up to the first line feed is dropped while cut is set.
            left = maxBytes + 1;
            if (::lseek(fd, static_cast<off_t>(static_cast<std::uintmax_t>(info.st_size) - left), SEEK_SET) < 0) {
                error = {errno, std::generic_category()};
                stopped = true;
            }
        }
        char buffer[65536];
        while (!stopped) {
            // Once the bound is spent, the loop acts as at end of file without reading further.
            const ssize_t n = left == 0 ? 0 : ::read(fd, buffer, std::min(sizeof buffer, left));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = {errno, std::generic_category()};
                break;
            }
            if (n == 0) {
                // A last line without a line feed counts where the file ends, not where the bound
                // cuts one that a file grown meanwhile goes on with.
                if (!skipping && !cut && !pending.empty() && (left > 0 || endsHere(fd))) line(pending);
                break;
            }
            left -= static_cast<std::size_t>(n);
            std::string_view chunk(buffer, static_cast<std::size_t>(n));
            while (!chunk.empty()) {
                const std::size_t end = chunk.find('\n');
                const std::string_view piece = chunk.substr(0, end);
                // A line is counted once, when it first passes the limit. Its remaining pieces,
                // across reads, are dropped until its line feed.
                if (!skipping && !cut && pending.size() + piece.size() > maxLineBytes) {
                    skipping = true;
                    passed.overlong += 1;
                    pending.clear();
                }
                if (!skipping && !cut) pending.append(piece);
                if (end == std::string_view::npos) break;
                chunk.remove_prefix(end + 1);
                // A line is handed on only at its line feed, so a line split across two reads is
                // first joined in pending.
                if (!skipping && !cut && !line(pending)) {
                    stopped = true;
                    break;
                }
                // Each line feed ends skipping and the cut first line, so the next line starts
                // fresh.
                pending.clear();
                skipping = false;
                cut = false;
            }
        }
    }
    ::close(fd);
    // Filled in also when an error ended the read, with what was passed over until then.
    if (skipped) *skipped = passed;
    return error;
}

}  // namespace vexo
