#pragma once

#include <string_view>

#include "VexoKit/Utilities/TextTrimming.hpp"

namespace vexo {

/// Text clean-up shared by the readers.
struct ReaderText {
    /// `text` without the white space and line breaks at both ends (see TextTrimming).
    static std::string_view trimWhitespaceAndNewlines(std::string_view text) {
        return TextTrimming::trimWhitespaceAndNewlines(text);
    }
};

}  // namespace vexo
