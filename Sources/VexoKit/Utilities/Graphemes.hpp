#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vexo {

/// User-perceived characters (extended grapheme clusters) of UTF-8 text, found with ICU.
/// Offsets are byte offsets into the UTF-8 text.
struct Graphemes {
    /// Every cluster boundary of `text` in ascending order: 0 first, text.size() last
    /// (a single 0 for empty text). `out` is cleared first, so callers may reuse its storage.
    static void boundaries(std::string_view text, std::vector<std::size_t>& out);
    /// The number of user-perceived characters.
    static std::size_t count(std::string_view text);
    /// The byte length of the first user-perceived character (0 for empty text).
    static std::size_t firstLength(std::string_view text);
};

}  // namespace vexo
