#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/System/VexoVersionBumpKind.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// A strict MAJOR.MINOR.PATCH version. Compares by major, then minor, then patch.
struct VexoSemVer {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    /// The version with each negative component raised to 0.
    static VexoSemVer make(std::int64_t majorValue, std::int64_t minorValue, std::int64_t patchValue);
    /// Trimmed text with one optional leading "v" or "V" and exactly three dot-separated decimal
    /// integers (an optional sign, no negative value); nothing else, no pre-release or build suffix.
    static std::optional<VexoSemVer> parsing(std::string_view text);
    /// As `parsing`; throws VexoSemVerError::invalidFormat carrying `text` as received.
    static VexoSemVer parse(std::string_view text);

    /// The next version of that kind (build: unchanged; patch: M.m.p+1; minor: M.m+1.0;
    /// major: M+1.0.0); no component below 0. Throws std::overflow_error when a component
    /// would pass the largest 64-bit value.
    VexoSemVer bumped(VexoVersionBumpKind kind) const;

    /// The release policy: only one step of exactly `kind` (lower components reset to 0), or no
    /// change for `build`. Throws VexoSemVerError for a downgrade, a jump of more than one step,
    /// or any other transition.
    static void validateTransition(const VexoSemVer& from, const VexoSemVer& to, VexoVersionBumpKind kind);

    /// "2.10.0".
    std::string description() const;

    auto operator<=>(const VexoSemVer&) const = default;
    bool operator==(const VexoSemVer&) const = default;
};

/// Reads all three numbers as they are (all required); no clamping.
template <>
struct JSONCoder<VexoSemVer> {
    static Json encode(const VexoSemVer& version);
    static VexoSemVer decode(const Json& json);
};

}  // namespace vexo

template <>
struct std::hash<vexo::VexoSemVer> {
    std::size_t operator()(const vexo::VexoSemVer& v) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(v.major);
        for (const std::int64_t part : {v.minor, v.patch}) {
            seed ^= std::hash<std::int64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};
