#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// Errors around running a child program. The runner itself throws only `cancelled`; the other
/// cases are for callers that report a missing tool or a failed one.
class VexoProcessError : public std::exception {
public:
    struct BinaryNotFound {
        std::string name;
        bool operator==(const BinaryNotFound&) const = default;
    };
    struct NonZeroExit {
        std::int32_t code = 0;
        std::string stderr;
        bool operator==(const NonZeroExit&) const = default;
    };
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };
    using Payload = std::variant<BinaryNotFound, NonZeroExit, Cancelled>;

    static VexoProcessError binaryNotFound(std::string name);
    static VexoProcessError nonZeroExit(std::int32_t code, std::string stderr);
    static VexoProcessError cancelled();

    const Payload& payload() const { return payload_; }
    bool isCancelled() const { return std::holds_alternative<Cancelled>(payload_); }

    /// The user-facing text in the current interface language.
    std::string errorDescription() const;
    /// The user-facing text in `language`: "Required executable '<name>' was not found.", the
    /// trimmed standard error or "Process exited with code <n>." (the same in every language),
    /// "Operation cancelled.".
    std::string errorDescription(VexoLanguage language) const;
    /// The English text.
    const char* what() const noexcept override { return english_.c_str(); }

    bool operator==(const VexoProcessError& other) const { return payload_ == other.payload_; }

private:
    explicit VexoProcessError(Payload payload);

    Payload payload_;
    std::string english_;
};

}  // namespace vexo
