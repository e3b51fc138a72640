/*
 * Reads a one-number attribute through a `KeptOpenFile` limited to 256 bytes. The text is trimmed
 * and then parsed with `from_chars`, which must consume every remaining character.
 */
#include "Platform/Support/KeptOpenNumber.hpp"

#include <charconv>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {
namespace {

template <class T>
std::optional<T> parse(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    T value{};
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // "42\n" parses, because it is trimmed first. "42 C" or an overflowing value gives nothing.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

KeptOpenNumber::KeptOpenNumber(std::filesystem::path path) : file_(std::move(path), 256) {}

std::optional<std::string_view> KeptOpenNumber::text() {
    if (!file_.read(buffer_)) return std::nullopt;
    const auto trimmed = SysRoot::trim(buffer_);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<std::int64_t> KeptOpenNumber::readInt64() {
    return parse<std::int64_t>(text());
}

std::optional<std::uint64_t> KeptOpenNumber::readUInt64() {
    return parse<std::uint64_t>(text());
}

std::optional<double> KeptOpenNumber::readDouble() {
    return parse<double>(text());
}

}  // namespace vexo::platform
