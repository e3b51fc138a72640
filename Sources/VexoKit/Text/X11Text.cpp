#include "VexoKit/Text/X11Text.hpp"

#include <cstddef>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

constexpr char kEscape = '\x1B';
constexpr unsigned char kControlSequenceIntroducer = 0x9B;

std::string decodeUTF8(std::string_view bytes, bool cut) {
    return cut ? UTF8Decoder::decodeCutReplacing(bytes) : UTF8Decoder::decodeReplacing(bytes);
}

bool isNonASCII(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

/// STRING: the locale's UTF-8 where the bytes are that, ISO 8859-1 otherwise.
std::string decodeString(std::string_view bytes, bool cut) {
    if (!isNonASCII(bytes)) return std::string(bytes);
    if (UTF8::isValid(bytes)) return std::string(bytes);
    if (cut) {
        // Valid UTF-8 but for a character cut off at the end (only that is dropped, nothing
        // replaced), and UTF-8 beyond ASCII before it.
        std::string whole = UTF8Decoder::decodeCutReplacing(bytes);
        if (bytes.starts_with(whole) && isNonASCII(whole)) return whole;
    }
    return UTF8Decoder::decodeLatin1(bytes);
}

/// What a half of the code table (GL: 0x21…0x7E, GR: 0xA0…0xFF) holds in Compound Text.
enum class CharacterSet {
    ascii,
    latin1RightHalf,
    /// A set of single-byte characters that is neither of the two above.
    otherSingleByte,
    /// A set of two-byte characters (94^N sets: GB 2312, JIS X 0208, KS C 5601).
    otherTwoByte,
};

std::string decodeCompoundText(std::string_view bytes, bool cut) {
    CharacterSet left = CharacterSet::ascii;
    CharacterSet right = CharacterSet::latin1RightHalf;
    std::string out;
    out.reserve(bytes.size());
    const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    // A character or sequence the bytes end inside of: dropped when the property was cut there.
    const auto endsEarly = [&] {
        if (!cut) out += UTF8Decoder::replacement;
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char byte = byteAt(i);
        if (byte == static_cast<unsigned char>(kEscape)) {
            // ESC, intermediate bytes (0x20…0x2F), a final byte (0x30…0x7E).
            std::size_t final = i + 1;
            while (final < bytes.size() && byteAt(final) >= 0x20 && byteAt(final) <= 0x2F) ++final;
            if (final >= bytes.size()) {
                endsEarly();
                break;
            }
            const std::string_view intermediates = bytes.substr(i + 1, final - i - 1);
            const unsigned char designation = byteAt(final);
            i = final + 1;
            if (designation < 0x30 || designation > 0x7E) {
                out += UTF8Decoder::replacement;
                i = final;
            } else if (intermediates == "(") {
                left = designation == 'B' ? CharacterSet::ascii : CharacterSet::otherSingleByte;
            } else if (intermediates == ")") {
                right = CharacterSet::otherSingleByte;
            } else if (intermediates == "-") {
                right = designation == 'A' ? CharacterSet::latin1RightHalf : CharacterSet::otherSingleByte;
            } else if (intermediates == "$" || intermediates == "$(") {
                left = CharacterSet::otherTwoByte;
            } else if (intermediates == "$)") {
                right = CharacterSet::otherTwoByte;
            } else if (intermediates == "%" && designation == 'G') {
                // UTF-8 up to ESC % @.
                const std::size_t end = bytes.find("\x1B%@", i);
                if (end == std::string_view::npos) {
                    out += decodeUTF8(bytes.substr(i), cut);
                    break;
                }
                out += UTF8Decoder::decodeReplacing(bytes.substr(i, end - i));
                i = end + 3;
            } else if (intermediates == "%/") {
                // An extended segment of another encoding: two length bytes, then that many bytes.
                if (i + 2 > bytes.size()) {
                    endsEarly();
                    break;
                }
                const std::size_t length = (byteAt(i) & 0x7Fu) * 128u + (byteAt(i + 1) & 0x7Fu);
                i += 2;
                if (i + length > bytes.size()) {
                    endsEarly();
                    break;
                }
                out += UTF8Decoder::replacement;
                i += length;
            }
            // Anything else (ESC % @ alone, announcements) designates nothing that is shown.
            continue;
        }
        if (byte == kControlSequenceIntroducer) {
            // Direction: CSI 1 ], CSI 2 ], CSI ]; dropped. Any other control sequence is no text.
            std::size_t end = i + 1;
            while (end < bytes.size() && byteAt(end) >= 0x30 && byteAt(end) <= 0x3F) ++end;
            if (end >= bytes.size()) {
                endsEarly();
                break;
            }
            if (byteAt(end) != ']') out += UTF8Decoder::replacement;
            i = end + 1;
            continue;
        }
        const bool isLeft = byte < 0x80;
        if ((isLeft && (byte <= 0x20 || byte == 0x7F)) || (!isLeft && byte < 0xA0)) {
            // Controls and the space stand for themselves; C1 controls have no place in the text.
            if (isLeft) {
                out += static_cast<char>(byte);
            } else {
                out += UTF8Decoder::replacement;
            }
            ++i;
            continue;
        }
        const CharacterSet set = isLeft ? left : right;
        if (set == CharacterSet::otherTwoByte) {
            if (i + 1 >= bytes.size()) {
                endsEarly();
                break;
            }
            out += UTF8Decoder::replacement;
            i += 2;
            continue;
        }
        if (set == CharacterSet::ascii || set == CharacterSet::latin1RightHalf) {
            out += UTF8Decoder::decodeLatin1(bytes.substr(i, 1));
        } else {
            out += UTF8Decoder::replacement;
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string X11Text::decode(std::string_view bytes, Type type, bool cut) {
    switch (type) {
        case Type::string:
            return decodeString(bytes, cut);
        case Type::compoundText:
            return decodeCompoundText(bytes, cut);
        case Type::utf8String:
        case Type::other:
            break;
    }
    return decodeUTF8(bytes, cut);
}

}  // namespace vexo
