#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

/// A 128-bit identifier; its text is the 36-character hyphenated form in upper case.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    /// A new random (version 4) identifier from the kernel's random source.
    static UUID random();
    /// Reads the hyphenated form in either letter case; anything else gives no value.
    static std::optional<UUID> parse(std::string_view text);

    std::string uuidString() const;

    auto operator<=>(const UUID&) const = default;
    bool operator==(const UUID&) const = default;
};

}  // namespace vexo
