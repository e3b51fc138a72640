#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

namespace vexo {

/// Why a process action was not carried out. Thrown by `ProcessControlService::perform`; the
/// description is shown to the user unchanged.
class ProcessControlError : public std::exception {
public:
    struct ProtectedSystemProcess {
        std::string name;
        bool operator==(const ProtectedSystemProcess&) const = default;
    };
    struct SignalFailed {
        std::int32_t pid = 0;
        /// The system error number of the refused signal.
        std::int32_t errnoCode = 0;
        bool operator==(const SignalFailed&) const = default;
    };
    using Payload = std::variant<ProtectedSystemProcess, SignalFailed>;

    /// "Protected system process cannot be signaled: " + name.
    static ProcessControlError protectedSystemProcess(std::string name);
    /// "Failed to signal PID " + pid + ": " + the system's message for `errnoCode`.
    static ProcessControlError signalFailed(std::int32_t pid, std::int32_t errnoCode);

    const Payload& payload() const { return payload_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const ProcessControlError& other) const { return payload_ == other.payload_; }

private:
    explicit ProcessControlError(Payload payload);

    Payload payload_;
    std::string description_;
};

}  // namespace vexo
