#pragma once

#include <string_view>

namespace vexo {

/// UTF-8 checks for text the system hands over (files, tool output).
struct UTF8 {
    /// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
    static bool isValid(std::string_view text);
};

}  // namespace vexo
