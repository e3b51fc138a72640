/*
 * Builds the credits errors and turns each kind into its user-facing text. The private constructor
 * fixes the English text as the runtime_error message once, at construction, while description()
 * renders the same kind, status and message again in any language, so what() and
 * errorDescription() can differ when the interface is not English. Each factory fills only the
 * fields its kind uses and leaves status 0 and the message empty otherwise.
 */
#include "VexoKit/Cloud/VexoCreditsError.hpp"

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

// The base class is initialised before the members, so describe() reads the `message` parameter
// before it is moved into message_.
VexoCreditsError::VexoCreditsError(Kind kind, std::optional<std::int64_t> availableMicros, int status,
                                   std::string message)
    : std::runtime_error(describe(kind, status, message, VexoLanguage::en)),
      kind_(kind),
      availableMicros_(availableMicros),
      status_(status),
      message_(std::move(message)) {}

VexoCreditsError VexoCreditsError::insufficientCredits(std::optional<std::int64_t> availableMicros) {
    return {Kind::insufficientCredits, availableMicros, 0, {}};
}

VexoCreditsError VexoCreditsError::serverError(int status, std::string message) {
    return {Kind::serverError, std::nullopt, status, std::move(message)};
}

VexoCreditsError VexoCreditsError::signInFailed(std::string text) {
    return {Kind::signInFailed, std::nullopt, 0, std::move(text)};
}

VexoCreditsError VexoCreditsError::of(Kind kind) {
    return {kind, std::nullopt, 0, {}};
}

// The portal host is read on every call and built into the texts that send the user to the account
// site.
std::string VexoCreditsError::describe(Kind kind, int status, const std::string& message, VexoLanguage language) {
    const std::string host = VexoCreditsAccountManager::portalHost();
    switch (kind) {
        case Kind::insufficientCredits:
            return vexoText(
                "Insufficient Morvane Credits. Top up at " + host + " or switch to your own API key / local Ollama.",
                "Morvane Krediniz yetersiz. " + host +
                    " üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel Ollama'ya "
                    "geçebilirsiniz.",
                language);
        case Kind::serverError:
            // This kind is not localised: the server's message is shown as sent, e.g. status 503
            // with "busy" gives "HTTP 503: busy".
            return "HTTP " + std::to_string(status) + ": " + message;
        case Kind::signInFailed:
            // The sign-in text arrives already in the user's language, so it is returned unchanged
            // for any `language`.
            return message;
        case Kind::invalidGatewayURL:
            return vexoText("Invalid Morvane API gateway URL.", "Geçersiz Morvane API geçit adresi.", language);
        case Kind::notSignedIn:
            return vexoText("Connect your " + host + " account first to use Morvane Credits.",
                            "Morvane Kredisi kullanmak için önce " + host + " hesabınızı bağlayın.", language);
        case Kind::unauthorized:
            return vexoText("Your Morvane session expired. Please reconnect your " + host + " account.",
                            "Morvane oturumunuzun süresi doldu. Lütfen " + host + " hesabınızı yeniden bağlayın.",
                            language);
        case Kind::signInTimedOut:
            return vexoText("Browser sign-in timed out. Please try connecting again.",
                            "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden bağlanmayı deneyin.", language);
        case Kind::signInCancelled:
            return vexoText("Sign-in was cancelled.", "Hesap bağlantısı iptal edildi.", language);
    }
    // Reached only for a value outside the enumerators, which then gives an empty text.
    return {};
}

std::string VexoCreditsError::description(VexoLanguage language) const {
    return describe(kind_, status_, message_, language);
}

std::string VexoCreditsError::errorDescription() const {
    return description(VexoLanguage::current());
}

}  // namespace vexo
