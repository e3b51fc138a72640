#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo {

/// Byte buffers as text, in the standard alphabet with padding: how bytes are kept in a JSON
/// document such as the user defaults.
struct Base64 {
    static std::string encode(const std::vector<std::uint8_t>& bytes);
    /// Absent for anything but canonical padded text of the standard alphabet.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace vexo
