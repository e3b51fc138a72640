/*
 * Makes outside text printable on a terminal: fully printable ASCII passes unchanged, and anything
 * else is first made valid UTF-8, then scanned byte by byte so that each C0, DEL or C1 control
 * becomes "?".
 */
#include "VexoKit/Text/TerminalText.hpp"

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

std::string TerminalText::printable(std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            plain = false;
            break;
        }
    }
    if (plain) return std::string(text);

    const std::string valid = UTF8::isValid(text) ? std::string(text) : UTF8Decoder::decodeReplacing(text);
    std::string out;
    out.reserve(valid.size());
    // Working on bytes is safe here because in valid UTF-8 the bytes after a lead are all 0x80 or
    // above and never test as controls; e.g. "a\x1b[" becomes "a?[".
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        if (byte < 0x20 || byte == 0x7f) {
            out += '?';
        } else if (byte == 0xc2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) <= 0x9f) {
            out += '?';  // U+0080...U+009F (the lead byte C2 is followed by 80...BF)
            ++i;
        } else {
            out += valid[i];
        }
    }
    return out;
}

}  // namespace vexo
