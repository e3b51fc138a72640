/*
 * Builds each fan-control error from its kind and message. The constructor computes the
 * user-facing description once and stores it, so `what()` returns a pointer into a string the
 * error itself owns. Only `writeFailed` carries a message; the other factories pass an empty one.
 */
#include "VexoKesraCore/Services/FanControlError.hpp"

#include <utility>

namespace vexo {
namespace {

// Only writeFailed puts `message` into the text; the other kinds have fixed English wording.
std::string describeFanControl(FanControlError::Kind kind, const std::string& message) {
    switch (kind) {
        case FanControlError::Kind::writeFailed:
            return "SMC fan control failed: " + message;
        case FanControlError::Kind::noFansDetected:
            return "No controllable SMC fans detected on this Mac.";
        case FanControlError::Kind::cliHelperNotFound:
            return "vexokesra-cli helper binary not found in app bundle.";
        case FanControlError::Kind::authorizationCanceled:
            return "Administrator authorization was canceled.";
    }
    // Reached only for a value outside the enumerators, which gives an empty description.
    return {};
}

}  // namespace

FanControlError::FanControlError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(describeFanControl(kind_, message_)) {}

FanControlError FanControlError::writeFailed(std::string message) {
    return FanControlError(Kind::writeFailed, std::move(message));
}

FanControlError FanControlError::noFansDetected() {
    return FanControlError(Kind::noFansDetected, {});
}

FanControlError FanControlError::cliHelperNotFound() {
    return FanControlError(Kind::cliHelperNotFound, {});
}

FanControlError FanControlError::authorizationCanceled() {
    return FanControlError(Kind::authorizationCanceled, {});
}

}  // namespace vexo
