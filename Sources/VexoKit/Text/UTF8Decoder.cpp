/*
 * Converts arbitrary bytes to valid UTF-8. Each step measures the well-formed sequence at the
 * front of the remaining bytes: one that fits is copied, and otherwise the maximal ill-formed
 * subpart is dropped and one U+FFFD is written for it, unless it is a truncated sequence at the
 * end of cut input. Latin-1 bytes are re-encoded directly.
 */
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

/// Length of the well-formed sequence at the start of `s`, or 0 with `subpart` set to the
/// length of the maximal ill-formed subpart (at least 1); `endsEarly` tells that the subpart is
/// a sequence cut short by the end of `s`, which would have gone on.
std::size_t wellFormedLength(std::string_view s, std::size_t& subpart, bool& endsEarly) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    subpart = 1;
    endsEarly = false;
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Only the second byte has a narrowed range: E0 needs A0..BF (no overlong), ED 80..9F (no
    // surrogate), F0 90..BF and F4 80..8F (U+10000..U+10FFFF).
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // E.g. E2 82 at the end of s: subpart 2 and endsEarly, the two bytes count as one
        // ill-formed subpart.
        if (i >= s.size()) {
            subpart = i;
            endsEarly = true;
            return 0;
        }
        const unsigned char b = byte(i);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        // E.g. E0 80: the second byte is below A0, so subpart is 1; only E0 is consumed, and 80
        // then becomes its own replacement.
        if (b < lo || b > hi) {
            subpart = i;
            return 0;
        }
    }
    return length;
}

std::string decode(std::string_view bytes, bool cut) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t subpart = 1;
        bool endsEarly = false;
        const std::size_t length = wellFormedLength(bytes, subpart, endsEarly);
        if (length > 0) {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        } else {
            // endsEarly is set only when the sequence runs into the end of the remaining bytes, so
            // cut input drops just a final partial character.
            if (!(cut && endsEarly)) out.append(UTF8Decoder::replacement);
            bytes.remove_prefix(subpart);
        }
    }
    return out;
}

}  // namespace

std::string UTF8Decoder::decodeReplacing(std::string_view bytes) {
    return decode(bytes, false);
}

std::string UTF8Decoder::decodeCutReplacing(std::string_view bytes) {
    return decode(bytes, true);
}

std::string UTF8Decoder::decodeLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Values 0x80..0xFF take two bytes; e.g. 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 =
            // A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace vexo
