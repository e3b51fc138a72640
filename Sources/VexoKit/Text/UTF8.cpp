/*
 * Checks well-formed UTF-8 in one pass, decoding each sequence's value and rejecting bad leads,
 * truncation, bad continuations, overlong three- and four-byte forms, surrogates and values past
 * U+10FFFF.
 */
#include "VexoKit/Text/UTF8.hpp"

#include <cstdint>

namespace vexo {

bool UTF8::isValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t value = 0;
        // C0 and C1 are never valid leads, as they could only start an overlong two-byte form; F5
        // and up fall to the rejection below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            value = (value << 6) | (next & 0x3Fu);
        }
        // E.g. E0 80 80 decodes to 0, below 0x800, and is rejected as overlong; ED A0 80 gives
        // 0xD800, a surrogate.
        if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (length == 4 && (value < 0x10000 || value > 0x10FFFF))) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace vexo
