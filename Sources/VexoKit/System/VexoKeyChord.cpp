#include "VexoKit/System/VexoKeyChord.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace vexo {
namespace {

struct Sign {
    std::string_view glyph;
    /// The modifier's place in a chord's order (Super, Ctrl, Alt, Shift, as Qt's menus list them).
    unsigned bit;
};

constexpr std::array<Sign, 4> kSigns{{
    {"\u2303", 1U},  // ⌃ Control: Super
    {"\u2318", 2U},  // ⌘ Command: Ctrl
    {"\u2325", 4U},  // ⌥ Option: Alt
    {"\u21E7", 8U},  // ⇧ Shift
}};

std::optional<Sign> signAt(std::string_view text, std::size_t at) {
    for (const Sign& sign : kSigns) {
        if (text.substr(at, sign.glyph.size()) == sign.glyph) return sign;
    }
    return std::nullopt;
}

/// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string VexoKeyChord::linuxText(std::string_view text) {
    constexpr std::array<std::string_view, 4> names{super, ctrl, alt, shift};
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (!signAt(text, at)) {
            out.push_back(text[at++]);
            continue;
        }
        // A run of signs, one blank allowed after each, then the key.
        unsigned modifiers = 0;
        std::size_t cursor = at;
        while (const auto sign = signAt(text, cursor)) {
            modifiers |= sign->bit;
            cursor += sign->glyph.size();
            if (cursor + 1 < text.size() && text[cursor] == ' ' && text[cursor + 1] != ' ') ++cursor;
        }
        if (cursor >= text.size() || text[cursor] == ' ') {
            out.append(text.substr(at, cursor - at));
            at = cursor;
            continue;
        }
        for (std::size_t index = 0; index < names.size(); ++index) {
            if ((modifiers & (1U << index)) == 0) continue;
            out.append(names[index]);
            out.push_back('+');
        }
        const std::size_t keyLength =
            std::min(sequenceLength(static_cast<unsigned char>(text[cursor])), text.size() - cursor);
        out.append(text.substr(cursor, keyLength));
        at = cursor + keyLength;
    }
    return out;
}

}  // namespace vexo
