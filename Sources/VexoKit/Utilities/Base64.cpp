/*
 * Standard Base64 with the "+/" alphabet and "=" padding. `encode` writes whole 3-byte groups,
 * then a padded last group. `decode` is strict: the length must be a multiple of 4, padding may
 * appear only at the end, and leftover bits must be zero. Any other text gives nullopt.
 */
#include "VexoKit/Utilities/Base64.hpp"

#include <array>

namespace vexo {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The reverse table holds -1 for every byte outside the alphabet, "=" included, so padding
// anywhere but the end fails the lookup.
constexpr std::array<int, 256> makeValues() {
    std::array<int, 256> values{};
    for (auto& value : values) value = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return values;
}

constexpr std::array<int, 256> values = makeValues();

}  // namespace

std::string Base64::encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Four characters for each started group of 3 bytes: 4 bytes give 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    // One byte left gives two characters and "=="; two bytes give three characters and "=". For
    // example, 0x4D gives the group 0x4D0000, whose six-bit values are 19 and 16: "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int padding = 0;
        // Padding counts only in the last group. In "A=B=" the padding is 1, and the "=" at index
        // 1 then fails the table lookup.
        if (i + 4 == text.size() && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int value = 0;
            if (j < 4 - static_cast<std::size_t>(padding)) {
                value = values[static_cast<unsigned char>(text[i + j])];
                if (value < 0) return std::nullopt;
            }
            // Padded places shift in zeros, so the group always fills 24 bits.
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits that the padding leaves over must be zero, or two texts would decode alike.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return std::nullopt;
        // Three bytes for a full group, two for padding 1, one for padding 2.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

}  // namespace vexo
