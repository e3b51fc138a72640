#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Locale-independent clean-up and case mapping of UTF-8 text.
struct UnicodeText {
    /// `text` without the white space and line breaks at both ends: ASCII spaces, tabs and line
    /// breaks, and the Unicode spaces and separators (no-break space, en/em spaces, U+2028…).
    static std::string_view trimWhitespaceAndNewlines(std::string_view text);
    /// `text` in lower case with the full Unicode case mapping of no particular language
    /// (ICU's root locale); ill-formed bytes become U+FFFD.
    static std::string lowercased(std::string_view text);
    /// Equal once both are lowercased.
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace vexo
