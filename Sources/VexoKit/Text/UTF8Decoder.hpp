#pragma once

#include <string>
#include <string_view>

namespace vexo {

/// Turns raw bytes from the system into valid UTF-8 text.
class UTF8Decoder {
public:
    /// U+FFFD REPLACEMENT CHARACTER, which stands for what could not be decoded.
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";

    /// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
    /// ill-formed subpart (the Unicode recommendation).
    static std::string decodeReplacing(std::string_view bytes);
    /// The same for bytes a bound cut short (a read of so many bytes, a name the system keeps to
    /// so many): a sequence left incomplete at the very end is the start of a character that was
    /// cut off, and is dropped rather than replaced, so the text ends on a character boundary.
    static std::string decodeCutReplacing(std::string_view bytes);
    /// ISO 8859-1 bytes (each byte is the code point of its value) as UTF-8.
    static std::string decodeLatin1(std::string_view bytes);
};

}  // namespace vexo
