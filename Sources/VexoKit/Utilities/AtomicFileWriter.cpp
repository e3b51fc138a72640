#include "VexoKit/Utilities/AtomicFileWriter.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace vexo {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string randomSuffix() {
    unsigned char bytes[6] = {};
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

}  // namespace

std::error_code AtomicFileWriter::write(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    std::error_code ec;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec;

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + ".tmp-" + randomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return lastError();
    }
    if (fd < 0) return lastError();

    auto fail = [&](std::error_code error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return error;
    };

    // The creation mode is filtered by the umask; set it exactly.
    if (::fchmod(fd, mode) != 0) return fail(lastError());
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
    if (::fsync(fd) != 0) return fail(lastError());
    if (::close(fd) != 0) {
        fd = -1;
        return fail(lastError());
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(lastError());
    return {};
}

}  // namespace vexo
