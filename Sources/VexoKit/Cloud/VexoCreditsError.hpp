#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The failures of the credits account, with their English and Turkish texts. `what()` is the
/// English text; `errorDescription()` follows the interface language of the moment.
class VexoCreditsError : public std::runtime_error {
public:
    enum class Kind {
        insufficientCredits,
        serverError,
        signInFailed,
        invalidGatewayURL,
        notSignedIn,
        unauthorized,
        signInTimedOut,
        signInCancelled,
    };

    static VexoCreditsError insufficientCredits(std::optional<std::int64_t> availableMicros);
    static VexoCreditsError serverError(int status, std::string message);
    /// `text` is already in the user's language.
    static VexoCreditsError signInFailed(std::string text);
    static VexoCreditsError of(Kind kind);

    Kind kind() const { return kind_; }
    std::optional<std::int64_t> availableMicros() const { return availableMicros_; }
    int status() const { return status_; }
    /// The server's message, or the sign-in text.
    const std::string& message() const { return message_; }

    std::string description(VexoLanguage language) const;
    std::string errorDescription() const;

    bool operator==(const VexoCreditsError& other) const {
        return kind_ == other.kind_ && availableMicros_ == other.availableMicros_ && status_ == other.status_ &&
               message_ == other.message_;
    }

private:
    VexoCreditsError(Kind kind, std::optional<std::int64_t> availableMicros, int status, std::string message);
    static std::string describe(Kind kind, int status, const std::string& message, VexoLanguage language);

    Kind kind_;
    std::optional<std::int64_t> availableMicros_;
    int status_ = 0;
    std::string message_;
};

}  // namespace vexo
