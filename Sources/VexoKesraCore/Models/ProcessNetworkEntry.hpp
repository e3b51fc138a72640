#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Network traffic of one process; `id` is the process id.
struct ProcessNetworkEntry {
    std::int32_t id{};
    std::int32_t pid{};
    std::string name{};
    double downloadBytesPerSec{};
    double uploadBytesPerSec{};
    std::uint64_t totalInBytes{};
    std::uint64_t totalOutBytes{};

    /// An entry with `id` set to `pid`; a negative or not-a-number rate is stored as 0.
    static ProcessNetworkEntry make(std::int32_t pid, std::string name, double downloadBytesPerSec,
                                    double uploadBytesPerSec, std::uint64_t totalInBytes, std::uint64_t totalOutBytes);

    double totalBytesPerSec() const { return downloadBytesPerSec + uploadBytesPerSec; }

    bool operator==(const ProcessNetworkEntry&) const = default;
};

template <>
struct JSONCoder<ProcessNetworkEntry> {
    static Json encode(const ProcessNetworkEntry& value);
    static ProcessNetworkEntry decode(const Json& json);
};

}  // namespace vexo
