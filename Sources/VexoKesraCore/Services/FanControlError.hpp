#pragma once

#include <exception>
#include <string>

namespace vexo {

/// Why a fan command failed; the description is shown to the user unchanged (English only).
class FanControlError : public std::exception {
public:
    enum class Kind {
        writeFailed,
        noFansDetected,
        cliHelperNotFound,
        authorizationCanceled,
    };

    /// "SMC fan control failed: " + message.
    static FanControlError writeFailed(std::string message);
    /// "No controllable SMC fans detected on this Mac."
    static FanControlError noFansDetected();
    /// "vexokesra-cli helper binary not found in app bundle."
    static FanControlError cliHelperNotFound();
    /// "Administrator authorization was canceled."
    static FanControlError authorizationCanceled();

    Kind kind() const { return kind_; }
    /// The message of `writeFailed`; empty for the other kinds.
    const std::string& message() const { return message_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const FanControlError& other) const { return kind_ == other.kind_ && message_ == other.message_; }

private:
    FanControlError(Kind kind, std::string message);

    Kind kind_;
    std::string message_;
    std::string description_;
};

}  // namespace vexo
