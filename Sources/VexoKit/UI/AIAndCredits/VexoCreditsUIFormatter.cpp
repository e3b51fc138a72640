/*
 * Turns credit amounts, byte counts and spending-cap field texts into display strings, and parses
 * cap field texts back. Only formatCredits follows the language, through an ICU number formatter
 * for the language's locale. The others go through CLocaleFormat.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"

#include <cctype>
#include <cmath>

#include <unicode/numberformatter.h>

#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

std::string VexoCreditsUIFormatter::formatCredits(double amount, VexoLanguage language) {
    double v = amount;
    if (!std::isfinite(v) || v < 0) v = 0;

    // For example, 12.5 is 0.5 from 13, so it gets one or two fraction digits. 12.003 is 0.003
    // from 12 and shows "12". 150.7 shows "151" whatever its fraction.
    const double distance = std::fabs(std::round(v) - v);
    int minFraction = 0;
    int maxFraction = 0;
    if (v < 100) {
        if (distance >= 0.005) {
            minFraction = 1;
            maxFraction = 2;
        } else {
            maxFraction = 1;
        }
    }

    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::withLocale(language.locale())
                               .precision(icu::number::Precision::minMaxFraction(minFraction, maxFraction))
                               .roundingMode(UNUM_ROUND_HALFEVEN);
    const icu::UnicodeString text = formatter.formatDouble(v, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty()) return CLocaleFormat::printf("%.1f", v);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string VexoCreditsUIFormatter::formatBytes(std::int64_t bytes) {
    if (bytes < 1) return {};
    const double gigabytes = static_cast<double>(bytes) / 1073741824.0;
    if (gigabytes >= 1) return CLocaleFormat::printf("%.1f GB", gigabytes);
    return CLocaleFormat::printf("%.0f MB", static_cast<double>(bytes) / 1048576.0);
}

VexoCreditsUIFormatter::LimitInput VexoCreditsUIFormatter::parseLimitInput(std::string_view text) {
    const std::string_view trimmed = UnicodeText::trimWhitespaceAndNewlines(text);
    if (trimmed.empty()) return {true, std::nullopt};

    std::string cleaned;
    cleaned.reserve(trimmed.size());
    for (const char c : trimmed) {
        if (c == ' ') continue;
        // For example, " 1 250,5" is trimmed and cleaned to "1250.5".
        cleaned.push_back(c == ',' ? '.' : c);
    }
    // strtod would skip leading white space (a tab left after the trim); the field must not.
    if (cleaned.empty() || std::isspace(static_cast<unsigned char>(cleaned.front()))) return {};
    const auto value = CLocaleFormat::parseDouble(cleaned);
    if (!value || !std::isfinite(*value) || *value < 0) return {};
    // Zero reads as unlimited, the same as a blank field.
    if (*value == 0) return {true, std::nullopt};
    return {true, *value};
}

std::string VexoCreditsUIFormatter::editableNumberText(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value <= 0) return {};
    const double rounded = std::round(*value);
    // For example, 12.004 shows "12" and 12.5 shows "12.50".
    if (std::fabs(rounded - *value) < 0.005) return CLocaleFormat::roundedInteger(rounded);
    return CLocaleFormat::printf("%.2f", *value);
}

}  // namespace vexo
