/*
 * Builds the strings of a PKCE sign-in. Random bytes and SHA-256 digests both pass through one
 * base64url step that turns '+' into '-' and '/' into '_' and drops the '=' padding. Random bytes
 * come from getrandom, which is called again after short reads and interruptions.
 */
#include "VexoKit/Cloud/VexoPKCECrypto.hpp"

#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include "VexoKit/Utilities/Base64.hpp"

namespace vexo {

std::string VexoPKCECrypto::base64URL(std::string_view bytes) {
    std::string text = Base64::encode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Dropping the padding turns the 44 padded characters of 32 bytes into 43.
        if (c == '=') continue;
        out.push_back(c == '+' ? '-' : c == '/' ? '_' : c);
    }
    return out;
}

std::string VexoPKCECrypto::randomBase64URL(std::size_t byteCount) {
    std::string bytes(byteCount, '\0');
    std::size_t filled = 0;
    while (filled < byteCount) {
        const ssize_t n = ::getrandom(bytes.data() + filled, byteCount - filled, 0);
        // An interrupted call is retried. A zero or other negative result leaves the loop with the
        // buffer still short.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled < byteCount) {
        // The kernel's source failed: every byte from the general random device instead.
        std::random_device device;
        for (auto& b : bytes) b = static_cast<char>(device() & 0xFF);
    }
    return base64URL(bytes);
}

std::string VexoPKCECrypto::sha256Base64URL(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    ::SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return base64URL(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace vexo
