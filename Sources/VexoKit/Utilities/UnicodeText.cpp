/*
 * Trims ASCII and listed Unicode white space from both ends of UTF-8 text by matching whole
 * encoded sequences, and lowercases through ICU's root locale. Comparing without case is equality
 * of the two lowercased strings.
 */
#include "VexoKit/Utilities/UnicodeText.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>

namespace vexo {
namespace {

// White space beyond ASCII, as UTF-8: NEL, NBSP, OGHAM SPACE MARK, U+2000…U+200A, LS, PS,
// NARROW NBSP, MEDIUM MATHEMATICAL SPACE, IDEOGRAPHIC SPACE.
constexpr std::array<std::string_view, 19> kUnicodeSpaces{
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view UnicodeText::trimWhitespaceAndNewlines(std::string_view text) {
    bool trimmed = true;
    // Each pass removes one ASCII space or one listed sequence. Passes repeat until one removes
    // nothing, so runs that mix both kinds are all trimmed.
    while (trimmed && !text.empty()) {
        trimmed = false;
        if (isAsciiSpace(text.front())) {
            text.remove_prefix(1);
            trimmed = true;
            continue;
        }
        for (auto space : kUnicodeSpaces) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                trimmed = true;
                break;
            }
        }
    }
    trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        if (isAsciiSpace(text.back())) {
            text.remove_suffix(1);
            trimmed = true;
            continue;
        }
        // Sequences are matched whole against the end, so a multi-byte space is removed in one
        // step and a partial one is kept.
        for (auto space : kUnicodeSpaces) {
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

std::string UnicodeText::lowercased(std::string_view text) {
    std::string result;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

// Lowercasing is not case folding: "Straße" and "STRASSE" lowercase to different strings and so
// compare unequal.
bool UnicodeText::equalsIgnoringCase(std::string_view a, std::string_view b) { return lowercased(a) == lowercased(b); }

}  // namespace vexo
