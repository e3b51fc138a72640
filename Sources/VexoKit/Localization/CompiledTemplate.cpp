/*
 * Turns an English pattern with numbered placeholders into a matcher. compile splits the pattern
 * into the fixed pieces around {0}, {1}, …. apply finds those pieces in a concrete text, takes
 * what lies between them as captures and substitutes the captures into the translated pattern.
 * Offsets are UTF-8 byte positions, but every match must start and end on a grapheme boundary, so
 * a piece never splits a user-perceived character.
 */
#include "VexoKit/Localization/CompiledTemplate.hpp"

#include <algorithm>
#include <charconv>

#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

std::string placeholder(int index) {
    return "{" + std::to_string(index) + "}";
}

bool isBoundary(std::span<const std::size_t> boundaries, std::size_t offset) {
    return std::binary_search(boundaries.begin(), boundaries.end(), offset);
}

/// The first occurrence of `needle` in text[from, to) that starts and ends on character
/// boundaries, or npos.
std::size_t findAligned(std::string_view text, std::string_view needle, std::size_t from, std::size_t to,
                        std::span<const std::size_t> boundaries) {
    // Cutting the view at `to` makes any match end at or before it, not merely start before it.
    const std::string_view region = text.substr(0, to);
    for (std::size_t at = region.find(needle, from); at != std::string_view::npos; at = region.find(needle, at + 1)) {
        if (isBoundary(boundaries, at) && isBoundary(boundaries, at + needle.size())) return at;
    }
    return std::string_view::npos;
}

/// Replaces every {j} (j < captures.size(), written in plain decimal) in one pass, so a captured
/// value that itself looks like a placeholder is inserted as it stands.
std::string substitute(std::string_view pattern, const std::vector<std::string_view>& captures) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                std::size_t index = 0;
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // Leading zeros are rejected, so "{01}" stays literal while "{0}" and "{10}"
                // count. An index beyond the captures also stays as written.
                const bool plainDecimal = ec == std::errc{} && end == digits.data() + digits.size() &&
                                          (digits.size() == 1 || digits.front() != '0');
                if (plainDecimal && index < captures.size()) {
                    out += captures[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(pattern[i]);
        ++i;
    }
    return out;
}

}  // namespace

std::optional<CompiledTemplate> CompiledTemplate::compile(std::string_view source, std::string_view target) {
    CompiledTemplate t;
    std::size_t position = 0;
    // Looks for {0}, then for {1} after it, and so on. For "{0} and {2}" the search for {1} fails,
    // leaving the literals "" and " and {2}".
    for (int index = 0;; ++index) {
        const std::string marker = placeholder(index);
        const std::size_t found = source.find(marker, position);
        if (found == std::string_view::npos) break;
        t.sourceLiterals.emplace_back(source.substr(position, found - position));
        position = found + marker.size();
        ++t.placeholderCount;
    }
    if (t.placeholderCount == 0) return std::nullopt;
    t.sourceLiterals.emplace_back(source.substr(position));
    for (const auto& literal : t.sourceLiterals) t.literalWeight += Graphemes::count(literal);
    // For example, "Saved {0} of {1}" gives the literals "Saved ", " of " and "", 10 characters in
    // all.
    if (t.literalWeight < 2) return std::nullopt;
    t.targetTemplate = std::string(target);
    return t;
}

std::optional<std::string> CompiledTemplate::apply(std::string_view text) const {
    std::vector<std::size_t> boundaries;
    Graphemes::boundaries(text, boundaries);
    return apply(text, boundaries);
}

std::optional<std::string> CompiledTemplate::apply(std::string_view text,
                                                   std::span<const std::size_t> boundaries) const {
    if (placeholderCount < 1 || sourceLiterals.size() != static_cast<std::size_t>(placeholderCount) + 1)
        return std::nullopt;
    // A text with fewer characters than the literals cannot hold them all, so it is rejected
    // before any search.
    if (boundaries.empty() || boundaries.size() - 1 < literalWeight) return std::nullopt;
    const std::string& first = sourceLiterals.front();
    const std::string& last = sourceLiterals.back();
    if (!first.empty() && !(text.starts_with(first) && isBoundary(boundaries, first.size()))) return std::nullopt;
    if (!last.empty() && !(text.ends_with(last) && isBoundary(boundaries, text.size() - last.size())))
        return std::nullopt;
    const std::size_t start = first.size();
    // Keeps the leading and trailing literals from overlapping in a short text.
    if (last.size() > text.size() || text.size() - last.size() < start) return std::nullopt;
    const std::size_t end = text.size() - last.size();

    std::vector<std::string_view> captures;
    captures.reserve(static_cast<std::size_t>(placeholderCount));
    std::size_t position = start;
    // With the pattern above, "Saved 3 of 5" has start 6 and end 12. " of " is found at 7, giving
    // the capture "3", and the rest up to end gives "5", so a target "{1}/{0}" becomes "5/3". Each
    // inner literal takes its first aligned occurrence, so earlier captures are as short as
    // possible.
    for (int i = 1; i < placeholderCount; ++i) {
        const std::string& inner = sourceLiterals[static_cast<std::size_t>(i)];
        if (inner.empty()) return std::nullopt;
        const std::size_t at = findAligned(text, inner, position, end, boundaries);
        // at == position would mean an empty capture; every capture must hold at least one byte.
        if (at == std::string_view::npos || at == position) return std::nullopt;
        captures.push_back(text.substr(position, at - position));
        position = at + inner.size();
    }
    if (position >= end) return std::nullopt;
    captures.push_back(text.substr(position, end - position));
    return substitute(targetTemplate, captures);
}

}  // namespace vexo
