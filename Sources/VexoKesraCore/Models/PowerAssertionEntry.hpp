#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One power assertion a process holds; `id` is pid:type:name.
struct PowerAssertionEntry {
    std::string id{};
    std::int32_t pid{};
    std::string processName{};
    std::string assertionType{};
    std::string assertionName{};
    bool preventsSystemSleep{};
    bool preventsDisplaySleep{};
    /// Absent when the system gives no figure.
    std::optional<double> activeSeconds{};

    bool operator==(const PowerAssertionEntry&) const = default;
};

template <>
struct JSONCoder<PowerAssertionEntry> {
    static Json encode(const PowerAssertionEntry& value);
    static PowerAssertionEntry decode(const Json& json);
};

}  // namespace vexo
