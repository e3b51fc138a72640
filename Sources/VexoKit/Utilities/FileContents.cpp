#include "VexoKit/Utilities/FileContents.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vexo {

namespace {

std::error_code readRegular(const std::filesystem::path& file, std::string& out, bool ownedOnly) {
    out.clear();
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
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return error;
}

}  // namespace

std::error_code FileContents::read(const std::filesystem::path& file, std::string& out) {
    return readRegular(file, out, false);
}

std::error_code FileContents::readOwned(const std::filesystem::path& file, std::string& out) {
    return readRegular(file, out, true);
}

}  // namespace vexo
