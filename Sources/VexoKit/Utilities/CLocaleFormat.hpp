#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// Number text that never follows the process locale (the decimal separator is always '.').
struct CLocaleFormat {
    /// `value` with exactly `decimals` digits after the point, rounded half away from zero
    /// like printf("%.Nf"). Non-finite values give "nan", "inf" or "-inf".
    static std::string fixed(double value, int decimals);
    /// `value` rounded half away from zero, as integer digits ("3", "-12"). Values outside the
    /// 64-bit range keep their plain fixed-point text; non-finite values give "nan"/"inf"/"-inf".
    static std::string roundedInteger(double value);
    /// Shortest text that reads back to the same double ("0.1", "42", "1e+21").
    static std::string shortest(double value);
    /// printf-style formatting evaluated in the "C" locale.
    static std::string printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// strtod in the "C" locale over the whole text; no value unless every character was used.
    static std::optional<double> parseDouble(std::string_view text);
    /// A decimal integer: an optional "+" or "-" and one or more ASCII digits, nothing else,
    /// within the signed 64-bit range.
    static std::optional<std::int64_t> parseInteger(std::string_view text);
};

}  // namespace vexo
