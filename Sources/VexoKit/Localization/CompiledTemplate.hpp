#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

/// One translated text pattern ready for matching. The English pattern marks its changing
/// parts with numbered placeholders {0}, {1}, …; matching an English text against it captures
/// the changing parts and puts them where the translated pattern has its own placeholders.
/// All counts are in user-perceived characters.
struct CompiledTemplate {
    /// The fixed pieces of the English pattern before, between and after its placeholders;
    /// always placeholderCount + 1 of them, the first and the last possibly empty.
    std::vector<std::string> sourceLiterals;
    /// At least 1.
    int placeholderCount = 0;
    /// The translated pattern, holding placeholders.
    std::string targetTemplate;
    /// The total number of characters of all source literals; at least 2.
    std::size_t literalWeight = 0;

    /// Compiles `source` (English) against `target` (translated). Placeholders count only
    /// while they follow each other from {0} on; the first one missing or out of order ends the
    /// pattern and the rest is literal text. No value when not even {0} is found or the
    /// literals have fewer than 2 characters.
    static std::optional<CompiledTemplate> compile(std::string_view source, std::string_view target);

    /// The translated text when `text` fits the pattern, else no value.
    std::optional<std::string> apply(std::string_view text) const;
    /// The same, with the grapheme boundaries of `text` already at hand (Graphemes::boundaries).
    std::optional<std::string> apply(std::string_view text, std::span<const std::size_t> boundaries) const;

    bool operator==(const CompiledTemplate&) const = default;
};

}  // namespace vexo
