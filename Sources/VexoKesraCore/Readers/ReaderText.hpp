#pragma once

#include <string_view>

namespace vexo {

/// Text clean-up shared by the readers.
struct ReaderText {
    /// `text` without the white space and line breaks at both ends: ASCII spaces, tabs and line
    /// breaks, and the Unicode spaces and separators (no-break space, en/em spaces, U+2028…).
    static std::string_view trimWhitespaceAndNewlines(std::string_view text);
};

}  // namespace vexo
