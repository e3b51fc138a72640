/*
 * Maps relative paths onto a root directory and reads procfs and sysfs files with plain open and
 * read, turning failures into an empty optional or false. readText underlies readTrimmed, which
 * feeds the numeric readers; each numeric reader requires the whole trimmed text to parse.
 * readName additionally repairs invalid UTF-8. list, exists and readLink use the std::filesystem
 * overloads that take an error_code.
 */
#include "Platform/Support/SysRoot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

SysRoot::SysRoot(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path SysRoot::path(std::string_view relative) const {
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    // An empty path, or "/" alone, yields the root itself.
    if (relative.empty()) return root_;
    return root_ / std::filesystem::path(relative);
}

std::optional<std::string> SysRoot::readText(std::string_view relative, std::size_t limit) const {
    const auto full = path(relative);
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[8192];
    bool failed = false;
    // Each read asks only for what is left below the limit. With a limit of 10000, the second read
    // asks for 1808 bytes, so the text never exceeds the limit; a longer file is cut there without
    // notice.
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0) {
            // An interrupted read is retried.
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An error part-way through discards the partial text; the descriptor is closed first in
    // either case.
    if (failed) return std::nullopt;
    return out;
}

std::string_view SysRoot::trim(std::string_view text) {
    const auto isSpace = [](char c) {
        // The same six characters isspace accepts in the C locale, but independent of the current
        // locale.
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::string> SysRoot::readTrimmed(std::string_view relative) const {
    auto text = readText(relative, 64 * 1024);
    if (!text) return std::nullopt;
    return std::string(trim(*text));
}

std::optional<std::string> SysRoot::readName(std::string_view relative) const {
    auto text = readText(relative, 64 * 1024);
    if (!text) return std::nullopt;
    return UTF8Decoder::decodeReplacing(trim(*text));
}

std::optional<std::int64_t> SysRoot::readInt64(std::string_view relative) const {
    auto text = readTrimmed(relative);
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be one number: "42 kB" or "12abc" give no value, and so does an overflow
    // (result_out_of_range).
    if (ec != std::errc{} || ptr != text->data() + text->size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> SysRoot::readUInt64(std::string_view relative) const {
    auto text = readTrimmed(relative);
    if (!text || text->empty()) return std::nullopt;
    std::uint64_t value = 0;
    // from_chars for an unsigned type takes no minus sign, so "-1" gives no value instead of
    // wrapping.
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc{} || ptr != text->data() + text->size()) return std::nullopt;
    return value;
}

std::optional<double> SysRoot::readDouble(std::string_view relative) const {
    auto text = readTrimmed(relative);
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc{} || ptr != text->data() + text->size()) return std::nullopt;
    return value;
}

std::vector<std::string> SysRoot::list(std::string_view relative) const {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing ends the loop with the names gathered so far; a missing folder
    // gives an empty list.
    for (std::filesystem::directory_iterator it(path(relative), ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // Sorted so callers see the same order whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

bool SysRoot::exists(std::string_view relative) const {
    std::error_code ec;
    return std::filesystem::exists(path(relative), ec);
}

std::optional<std::string> SysRoot::readLink(std::string_view relative) const {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(path(relative), ec);
    if (ec) return std::nullopt;
    return target.string();
}

bool SysRoot::writeText(std::string_view relative, std::string_view value) const {
    const auto full = path(relative);
    // No O_CREAT, so the file must already exist; O_NOFOLLOW refuses a symbolic link as the last
    // component, and O_TRUNC empties the file before writing.
    const int fd = ::open(full.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // A single write: a short write fails, and a failed close also fails the call.
    const ssize_t n = ::write(fd, value.data(), value.size());
    const bool ok = n == static_cast<ssize_t>(value.size());
    return (::close(fd) == 0) && ok;
}

}  // namespace vexo::platform
