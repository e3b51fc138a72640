#pragma once

#include <cstdint>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The charge coach advises unplugging the adapter once the battery reaches the target.
struct ChargeCoachSettings {
    bool isEnabled;
    std::int64_t targetPercent;

    /// Builds a record with the target limited to 50…98. Aggregate construction, field
    /// assignment and decoding take the target unchanged.
    static ChargeCoachSettings make(bool isEnabled, std::int64_t targetPercent);

    bool operator==(const ChargeCoachSettings&) const = default;
};

/// Both keys are required on reading; a stored target is not limited.
template <>
struct JSONCoder<ChargeCoachSettings> {
    static Json encode(const ChargeCoachSettings& value);
    static ChargeCoachSettings decode(const Json& json);
};

}  // namespace vexo
