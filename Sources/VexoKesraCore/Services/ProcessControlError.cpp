#include "VexoKesraCore/Services/ProcessControlError.hpp"

#include <cstring>
#include <utility>

namespace vexo {
namespace {

/// The system's message for an error number (the thread-safe form of strerror).
std::string systemMessage(int errorNumber) {
    char buffer[256] = {};
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
    return text ? std::string(text) : std::string(buffer);
}

std::string describeProcessControl(const ProcessControlError::Payload& payload) {
    if (const auto* guarded = std::get_if<ProcessControlError::ProtectedSystemProcess>(&payload)) {
        return "Protected system process cannot be signaled: " + guarded->name;
    }
    const auto& failed = std::get<ProcessControlError::SignalFailed>(payload);
    return "Failed to signal PID " + std::to_string(failed.pid) + ": " + systemMessage(failed.errnoCode);
}

}  // namespace

ProcessControlError::ProcessControlError(Payload payload)
    : payload_(std::move(payload)), description_(describeProcessControl(payload_)) {}

ProcessControlError ProcessControlError::protectedSystemProcess(std::string name) {
    return ProcessControlError(ProtectedSystemProcess{std::move(name)});
}

ProcessControlError ProcessControlError::signalFailed(std::int32_t pid, std::int32_t errnoCode) {
    return ProcessControlError(SignalFailed{pid, errnoCode});
}

}  // namespace vexo
