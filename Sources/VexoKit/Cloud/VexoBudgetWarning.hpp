#pragma once

#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One budget warning the gateway attaches to the profile; `message` is shown as received.
struct VexoBudgetWarning {
    std::string kind;
    std::string severity;
    std::optional<std::string> app;
    std::string message;

    /// kind|severity|app (empty when absent)|message.
    std::string id() const;
    /// The severity, lowercased, is "critical".
    bool isCritical() const;

    bool operator==(const VexoBudgetWarning&) const = default;
};

template <>
struct JSONCoder<VexoBudgetWarning> {
    static Json encode(const VexoBudgetWarning& value);
    static VexoBudgetWarning decode(const Json& json);
};

}  // namespace vexo
