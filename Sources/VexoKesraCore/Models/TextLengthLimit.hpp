#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexo {

/// How long a text the user gives may be where the program stores it: at most `characters`
/// user-perceived characters (grapheme clusters: an emoji, a flag or a letter with its accents
/// counts as one), in at most `bytesPerCharacter` bytes of UTF-8 each. The byte budget holds
/// every character of one or two code points (CJK 3 bytes, an emoji 4, a flag or an emoji with
/// a skin tone 8) and stops a character of hundreds of combining marks from growing without end,
/// so the largest document the program writes has a size known in advance.
struct TextLengthLimit {
    static constexpr std::size_t bytesPerCharacter = 8;

    std::size_t characters;

    constexpr std::size_t maxBytes() const { return characters * bytesPerCharacter; }

    /// The longest start of `text` within the limit: all of it when it is within. The text is
    /// cut between two user-perceived characters, never inside one (nor inside a UTF-8 sequence);
    /// only a first character longer than the whole byte budget is cut, between two code points.
    std::string_view prefix(std::string_view text) const;
    std::string fitted(std::string_view text) const { return std::string(prefix(text)); }
    bool admits(std::string_view text) const { return prefix(text).size() == text.size(); }
};

}  // namespace vexo
