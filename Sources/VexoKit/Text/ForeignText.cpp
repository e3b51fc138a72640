#include "VexoKit/Text/ForeignText.hpp"

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

/// Length of the UTF-8 sequence led by `lead` in well-formed text.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

bool isControl(std::string_view character) {
    const auto b0 = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return b0 < 0x20 || b0 == 0x7F;
    // U+0080...U+009F: C2 80...C2 9F.
    return character.size() == 2 && b0 == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

/// U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR: no control characters, yet text layout
/// breaks the line at them as at a line feed.
bool isLineSeparator(std::string_view character) {
    return character == "\xE2\x80\xA8" || character == "\xE2\x80\xA9";
}

bool isBidiControl(std::string_view character) {
    if (character == "\xD8\x9C") return true;  // U+061C ARABIC LETTER MARK
    if (character.size() != 3 || character[0] != '\xE2') return false;
    const auto b1 = static_cast<unsigned char>(character[1]);
    const auto b2 = static_cast<unsigned char>(character[2]);
    if (b1 == 0x80) return b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE);  // U+200E, U+200F, U+202A...U+202E
    return b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9;                                  // U+2066...U+2069
}

}  // namespace

std::string ForeignText::printable(std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            plain = false;
            break;
        }
    }
    if (plain) return std::string(text);

    const std::string valid = UTF8::isValid(text) ? std::string(text) : UTF8Decoder::decodeReplacing(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(valid[i]));
        const std::string_view character(valid.data() + i, length);
        i += length;
        if (isControl(character) || isLineSeparator(character)) {
            out += UTF8Decoder::replacement;
        } else if (!isBidiControl(character)) {
            out += character;
        }
    }
    return out;
}

}  // namespace vexo
