#pragma once

#include <cstdint>
#include <string>

#include "VexoKesraCore/Models/KesraAlertKind.hpp"
#include "VexoKesraCore/Models/KesraAlertSeverity.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One raised threshold alert, kept in memory only.
struct KesraAlertEvent {
    UUID id{};
    /// The timestamp of the snapshot that raised it.
    Date timestamp{};
    KesraAlertKind kind{};
    KesraAlertSeverity severity{};
    /// The reading, in the kind's unit (degrees Celsius or percent).
    double measuredValue{};
    /// The threshold in force, in the same unit.
    double thresholdValue{};
    std::string messageEN{};
    std::string messageTR{};

    bool operator==(const KesraAlertEvent&) const = default;
};

template <>
struct JSONCoder<KesraAlertEvent> {
    static Json encode(const KesraAlertEvent& value);
    static KesraAlertEvent decode(const Json& json);
};

}  // namespace vexo
