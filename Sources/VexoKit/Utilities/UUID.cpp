/*
 * Makes, reads and writes 16-byte identifiers. random fills the bytes from getrandom and stamps
 * the version and variant bits; parse and uuidString convert to and from the 8-4-4-4-12 hex form.
 */
#include "VexoKit/Utilities/UUID.hpp"

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace vexo {

UUID UUID::random() {
    UUID id;
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, or fail with EINTR; the loop then asks again
    // for the rest.
    while (filled < id.bytes.size()) {
        const ssize_t n = getrandom(id.bytes.data() + filled, id.bytes.size() - filled, 0);
        if (n > 0) {
            filled += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // The kernel source is always present on supported kernels; keep a usable fallback anyway.
            std::random_device device;
            for (auto& b : id.bytes) b = static_cast<std::uint8_t>(device());
            filled = id.bytes.size();
        }
    }
    // The high nibble of byte 6 becomes 4 (version 4), so 0xFF gives 0x4F. The top two bits of
    // byte 8 become binary 10, the RFC 4122 variant.
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

std::optional<UUID> UUID::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    UUID id;
    size_t byte = 0;
    for (size_t i = 0; i < text.size();) {
        // Offsets 8, 13, 18 and 23 must be hyphens; every other pair of characters is one byte.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int hi = nibble(text[i]);
        const int lo = i + 1 < text.size() ? nibble(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        id.bytes[byte++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return id;
}

std::string UUID::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace vexo
