#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vexo {

/// Specialise for every enumeration without payload:
///
///   template <> struct EnumTraits<MemoryPressureLevel> {
///       static constexpr std::array cases{
///           EnumCase{MemoryPressureLevel::normal, "normal"}, ...};
///   };
///
/// `cases` lists every case in declaration order with its raw value.
template <class E>
struct EnumTraits;

template <class E>
struct EnumCase {
    E value;
    std::string_view raw;
};

template <class E>
concept TraitedEnum = requires { EnumTraits<E>::cases; };

/// The case's raw value (its name unless the type says otherwise).
template <TraitedEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& c : EnumTraits<E>::cases) {
        if (c.value == value) return c.raw;
    }
    return {};
}

/// Exact, case-sensitive creation from a raw value.
template <TraitedEnum E>
constexpr std::optional<E> enumFromRaw(std::string_view raw) {
    for (const auto& c : EnumTraits<E>::cases) {
        if (c.raw == raw) return c.value;
    }
    return std::nullopt;
}

/// Every case in declaration order.
template <TraitedEnum E>
constexpr auto allCases() {
    constexpr auto& table = EnumTraits<E>::cases;
    std::array<E, std::size(table)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = table[i].value;
    return out;
}

}  // namespace vexo
