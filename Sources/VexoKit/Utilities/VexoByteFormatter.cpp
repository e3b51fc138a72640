#include "VexoKit/Utilities/VexoByteFormatter.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

std::string withUnit(std::string number, const char* unit) {
    number += unit;
    return number;
}

/// Rounds half away from zero into the 64-bit range; NaN gives 0.
std::int64_t roundedClamped(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

bool isFormulaStarter(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

}  // namespace

std::string VexoByteFormatter::format(std::int64_t bytes) {
    const std::int64_t v = bytes < 0 ? 0 : bytes;
    const double d = static_cast<double>(v);
    if (bytes <= 999) return withUnit(std::to_string(v), " B");
    if (bytes <= 999'999) return withUnit(CLocaleFormat::fixed(d / 1e3, 1), " KB");
    if (bytes <= 999'999'999) return withUnit(CLocaleFormat::fixed(d / 1e6, 1), " MB");
    if (bytes <= 999'999'999'999) return withUnit(CLocaleFormat::fixed(d / 1e9, 2), " GB");
    return withUnit(CLocaleFormat::fixed(d / 1e12, 2), " TB");
}

std::string VexoByteFormatter::formatRate(double bytesPerSecond) {
    const double x = (std::isnan(bytesPerSecond) || bytesPerSecond < 0) ? 0.0 : bytesPerSecond;
    if (x < 1e3) return withUnit(std::to_string(static_cast<std::int64_t>(std::round(x))), " B/s");
    if (x < 1e6) return withUnit(CLocaleFormat::fixed(x / 1e3, 1), " KB/s");
    if (x < 1e9) return withUnit(CLocaleFormat::fixed(x / 1e6, 1), " MB/s");
    return withUnit(CLocaleFormat::fixed(x / 1e9, 2), " GB/s");
}

std::string VexoByteFormatter::compactRate(double bytesPerSecond) {
    if (!std::isfinite(bytesPerSecond)) return "--";
    const double x = bytesPerSecond < 0 ? 0.0 : bytesPerSecond;
    if (x < 1e3) return withUnit(CLocaleFormat::roundedInteger(x), "B");
    if (x < 1e6) return withUnit(CLocaleFormat::roundedInteger(x / 1e3), "K");
    if (x < 1e9) return withUnit(CLocaleFormat::fixed(x / 1e6, 1), "M");
    return withUnit(CLocaleFormat::fixed(x / 1e9, 1), "G");
}

std::string VexoByteFormatter::formatDuration(double seconds) {
    const std::int64_t s = roundedClamped(seconds);
    const std::int64_t t = s < 0 ? 0 : s;
    const long long h = t / 3600;
    const int m = static_cast<int>((t % 3600) / 60);
    const int c = static_cast<int>(t % 60);
    char buf[48];
    if (s < 3600) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", m, c);
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", h, m, c);
    }
    return buf;
}

std::string VexoByteFormatter::csvSafeField(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 3);
    out.push_back('"');
    // Only a starter that stands alone as the first user-perceived character counts:
    // CR LF, or a starter carrying a combining mark, is a different character.
    if (!text.empty() && isFormulaStarter(text.front()) && Graphemes::firstLength(text) == 1) out.push_back('\'');
    for (char ch : text) {
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
    return out;
}

double VexoByteFormatter::savingsPercent(std::int64_t original, std::int64_t optimized) {
    if (original < 1) return 0;
    std::int64_t difference = 0;
    const double saved = __builtin_sub_overflow(original, optimized, &difference)
                             ? static_cast<double>(original) - static_cast<double>(optimized)
                             : static_cast<double>(difference);
    return saved / static_cast<double>(original) * 100.0;
}

}  // namespace vexo
