#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One command from one suite application to another.
struct VexoSuiteCommandEnvelope {
    UUID id;
    Date timestamp;
    VexoSuiteApp sourceApp{};
    VexoSuiteApp targetApp{};
    VexoSuiteCommandKind kind{};
    /// The process the command is about.
    std::optional<std::int32_t> targetPID;
    /// The name of that process or of another object of the command.
    std::optional<std::string> targetName;
    /// A free-form argument.
    std::optional<std::string> payload;

    bool operator==(const VexoSuiteCommandEnvelope&) const = default;
};

/// Keys are the field names; the five required ones always, the optional ones only when present;
/// the timestamp in the suite's whole-second form.
template <>
struct JSONCoder<VexoSuiteCommandEnvelope> {
    static Json encode(const VexoSuiteCommandEnvelope& envelope);
    static VexoSuiteCommandEnvelope decode(const Json& json);
};

}  // namespace vexo
