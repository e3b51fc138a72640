#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Throughput of the counted interfaces, session totals, the busiest interface and the IPv4 address.
struct NetworkSnapshot {
    double downloadBytesPerSec{};
    double uploadBytesPerSec{};
    std::uint64_t sessionDownloadBytes{};
    std::uint64_t sessionUploadBytes{};
    /// "en0" when no interface qualifies.
    std::string activeInterface{};
    std::optional<std::string> localIPAddress{};

    /// Stands for a network source not read yet: zero rates and totals on "en0", no address.
    static NetworkSnapshot placeholder();

    bool operator==(const NetworkSnapshot&) const = default;
};

template <>
struct JSONCoder<NetworkSnapshot> {
    static Json encode(const NetworkSnapshot& value);
    static NetworkSnapshot decode(const Json& json);
};

}  // namespace vexo
