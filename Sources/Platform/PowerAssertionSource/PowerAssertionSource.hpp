#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vexo::platform {

/// Power assertions by process, shaped like the power manager's answer the assertions reader
/// walks: per process, a list of string-keyed dictionaries ("AssertType", "AssertName",
/// "Process Name", "AssertStartWhen", "AssertionTrueTimedOut").
class PowerAssertionSource {
public:
    using Value = std::variant<std::string, double, std::chrono::system_clock::time_point>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    struct ProcessAssertions {
        std::int64_t pid = 0;
        std::vector<Dictionary> assertions;
        bool operator==(const ProcessAssertions&) const = default;
    };

    virtual ~PowerAssertionSource() = default;

    /// The assertions held now, process by process; no value when they cannot be read.
    virtual std::optional<std::vector<ProcessAssertions>> copyAssertionsByProcess() = 0;
};

}  // namespace vexo::platform
