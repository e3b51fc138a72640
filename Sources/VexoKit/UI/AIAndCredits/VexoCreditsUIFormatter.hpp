#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The number rules of the credits and AI views: credit amounts, model sizes and the texts of
/// the spending-cap fields. Stateless; safe on any thread; never uses the process locale.
struct VexoCreditsUIFormatter {
    /// A cap field read back: invalid, unlimited (valid without a value) or a positive amount.
    struct LimitInput {
        bool valid = false;
        std::optional<double> value;
        bool operator==(const LimitInput&) const = default;
    };

    /// A credit amount without its unit, grouped and with the decimal mark of the language's own
    /// locale ("2,500" in English, "2.500" in Turkish). Negative, NaN and infinite amounts show 0.
    /// Below 100, one or two fraction digits when the amount is at least 0.005 from a whole
    /// number, else the whole number; from 100 on, whole numbers.
    static std::string formatCredits(double amount, VexoLanguage language);
    /// "%.1f GB" from 1 GiB on, else "%.0f MB" (binary multiples); empty below 1 byte.
    static std::string formatBytes(std::int64_t bytes);
    /// Reads a cap field: blank or 0 means unlimited; inner spaces are dropped and "," reads as
    /// "."; anything else that is not a whole finite non-negative number is invalid.
    static LimitInput parseLimitInput(std::string_view text);
    /// The text a cap field shows for a cap: empty for none, 0 or less, or non-finite; a whole
    /// number when within 0.005 of one; else two decimals with ".".
    static std::string editableNumberText(std::optional<double> value);
};

}  // namespace vexo
