#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Turns raw bytes from the system into valid UTF-8 text.
class UTF8Decoder {
public:
    /// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
    /// ill-formed subpart (the Unicode recommendation).
    static std::string decodeReplacing(std::string_view bytes);
};

}  // namespace vexo
