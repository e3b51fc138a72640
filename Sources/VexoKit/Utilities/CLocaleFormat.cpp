/*
 * Turns numbers into text and back with '.' as the decimal separator whatever the process locale.
 * Formatting uses std::to_chars, which ignores locales, or vsnprintf run while the thread is
 * switched to one shared "C" locale. Parsing uses strtod_l with that locale, or std::from_chars.
 */
#include "VexoKit/Utilities/CLocaleFormat.hpp"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vexo {

namespace {

locale_t cLocale() {
    // Made once on first use (thread-safe static initialisation) and shared by every caller for
    // the life of the process.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

/// Switches this thread to the "C" locale for the lifetime of the object.
class ScopedCLocale {
public:
    ScopedCLocale() : previous_(uselocale(cLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

std::string CLocaleFormat::fixed(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[400];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    // A negative precision was read as 0 above. A result too long for the buffer falls back to
    // printf, which sizes its own output: 1e308 with 100 decimals needs 309 digits, the point and
    // 100 more.
    if (result.ec != std::errc{}) return printf("%.*f", decimals, value);
    return std::string(buf, result.ptr);
}

std::string CLocaleFormat::roundedInteger(double value) {
    const double rounded = std::round(value);
    // Only values in [-2^63, 2^63) convert to long long without undefined behaviour, and 2^63
    // itself lies just outside. Example: 2.5 rounds to 3 and gives "3", while 1e19 goes to fixed
    // and gives "10000000000000000000".
    if (std::isfinite(rounded) && rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0) {
        return std::to_string(static_cast<long long>(rounded));
    }
    return fixed(rounded, 0);
}

std::string CLocaleFormat::shortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string CLocaleFormat::printf(const char* format, ...) {
    ScopedCLocale scoped;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It consumes a va_list, hence the copy, so the second pass
    // still starts at the first argument.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    return out;
}

std::optional<double> CLocaleFormat::parseDouble(std::string_view text) {
    // strtod_l needs a terminated string. It skips leading whitespace, but the end check refuses
    // anything after the number, so "1,5" gives no value.
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = strtod_l(copy.c_str(), &end, cLocale());
    if (end == copy.c_str() || *end != '\0') return std::nullopt;
    return v;
}

std::optional<std::int64_t> CLocaleFormat::parseInteger(std::string_view text) {
    std::string_view digits = text;
    // from_chars takes no '+', so the sign is checked and rebuilt by hand. "+9223372036854775808"
    // is out of range and gives no value.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Read with the sign so that the most negative value still fits.
    const std::string signedText = (text.front() == '-' ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
    return value;
}

}  // namespace vexo
