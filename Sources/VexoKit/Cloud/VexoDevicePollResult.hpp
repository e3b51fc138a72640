#pragma once

#include <string>

namespace vexo {

/// The outcome of one device sign-in poll; `token` is set only for `approved`.
struct VexoDevicePollResult {
    enum class Kind { approved, pending, slowDown, denied, expired };

    Kind kind = Kind::pending;
    std::string token;

    static VexoDevicePollResult approved(std::string token) { return {Kind::approved, std::move(token)}; }
    static VexoDevicePollResult of(Kind kind) { return {kind, {}}; }

    bool operator==(const VexoDevicePollResult&) const = default;
};

}  // namespace vexo
