#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Unicode-aware text rules shared by the kit and the readers.
struct UnicodeText {
    /// `text` without the white space and line breaks at both ends: ASCII spaces, tabs and line
    /// breaks, and the Unicode spaces and separators (no-break space, en/em spaces, U+2028…).
    static std::string_view trimWhitespaceAndNewlines(std::string_view text);
    /// Full Unicode lower case, independent of the user's locale ("İ" and "Ä" included).
    static std::string lowercased(std::string_view text);
    /// Equal once both are lowercased.
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace vexo
