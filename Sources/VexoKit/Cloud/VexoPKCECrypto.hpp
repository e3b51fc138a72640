#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexo {

/// The PKCE values of a browser sign-in (RFC 7636, method S256).
struct VexoPKCECrypto {
    /// `byteCount` bytes from the kernel's secure random source as unpadded base64url text
    /// (32 bytes: 43 characters, 16 bytes: 22). Never fails.
    static std::string randomBase64URL(std::size_t byteCount);
    /// The SHA-256 digest of the text's bytes as unpadded base64url text (43 characters).
    static std::string sha256Base64URL(std::string_view text);
    /// Unpadded base64url text of any bytes.
    static std::string base64URL(std::string_view bytes);
};

}  // namespace vexo
