/*
 * Builds the chat client's error values and their English and Turkish texts. Each factory fills
 * only the fields its kind uses and leaves status 0 and an empty message otherwise. The
 * constructor fixes the English text for what() once, while describe runs again for each language
 * that localizedDescription or errorDescription asks for. The budget and credits texts name the
 * portal host and end with the trimmed detail in parentheses when anything is left of it.
 */
#include "VexoKit/Cloud/VexoAIClientError.hpp"

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

/// The trimmed text when something is left of it.
std::optional<std::string> usable(const std::optional<std::string>& text) {
    // An absent text and a text that is only whitespace both count as unusable, so neither adds
    // anything to a message.
    if (!text) return std::nullopt;
    const auto trimmed = UnicodeText::trimWhitespaceAndNewlines(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

// Appends " (detail)" only for a usable detail; for example "X" with "  monthly  " gives "X
// (monthly)", and "X" with "   " stays "X".
std::string withDetail(std::string text, const std::optional<std::string>& detail) {
    if (const auto d = usable(detail)) text += " (" + *d + ")";
    return text;
}

}  // namespace

// what() is computed here in English and never changes, so a later change of interface language
// shows only through errorDescription().
VexoAIClientError::VexoAIClientError(Kind kind, std::optional<std::string> app, std::optional<std::string> detail,
                                     int statusCode, std::string message)
    : std::runtime_error(describe(kind, app, detail, statusCode, message, VexoLanguage::en)),
      kind_(kind),
      app_(std::move(app)),
      detail_(std::move(detail)),
      statusCode_(statusCode),
      message_(std::move(message)) {}

// The status stays 0 and the message stays empty, which operator== still compares along with every
// other field.
VexoAIClientError VexoAIClientError::appBudgetExceeded(std::optional<std::string> app,
                                                       std::optional<std::string> detail) {
    return {Kind::appBudgetExceeded, std::move(app), std::move(detail), 0, {}};
}

VexoAIClientError VexoAIClientError::insufficientCredits(std::optional<std::string> detail) {
    return {Kind::insufficientCredits, std::nullopt, std::move(detail), 0, {}};
}

// The message is used as given and gets no detail suffix; app and detail stay absent.
VexoAIClientError VexoAIClientError::httpError(int statusCode, std::string message) {
    return {Kind::httpError, std::nullopt, std::nullopt, statusCode, std::move(message)};
}

VexoAIClientError VexoAIClientError::of(Kind kind) {
    return {kind, std::nullopt, std::nullopt, 0, {}};
}

std::string VexoAIClientError::describe(Kind kind, const std::optional<std::string>& app,
                                        const std::optional<std::string>& detail, int statusCode,
                                        const std::string& message, VexoLanguage language) {
    // The host is looked up on every call, before the switch, even for kinds whose text does not
    // use it.
    const std::string host = VexoCreditsAccountManager::portalHost();
    switch (kind) {
        case Kind::appBudgetExceeded: {
            // An absent or blank app name falls back to the generic wording in both languages.
            const auto name = usable(app);
            const std::string en = (name ? *name : std::string("This app")) +
                                   " reached its Morvane credit spending limit. Increase or remove the limit from the "
                                   "Credits menu or " +
                                   host + "/en/usage, or switch to your own API key / local Ollama.";
            // The Turkish text puts the name before "için", so the fallback is a whole phrase of
            // its own rather than the English one.
            const std::string tr = (name ? *name + " için" : std::string("Bu uygulama için")) +
                                   " belirlediğiniz Morvane kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi "
                                   "menüsünden veya " +
                                   host +
                                   "/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel "
                                   "Ollama'ya geçebilirsiniz.";
            return withDetail(vexoText(en, tr, language), detail);
        }
        case Kind::insufficientCredits:
            return withDetail(vexoText("Insufficient Morvane Credits. Top up at " + host +
                                           "/en/credits or switch to your own API key / local Ollama.",
                                       "Morvane Krediniz yetersiz. " + host +
                                           "/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel "
                                           "Ollama'ya geçebilirsiniz.",
                                       language),
                              detail);
        case Kind::httpError:
            // Not localized: every language gets the same text, for example status 503 with "busy"
            // gives "HTTP 503: busy".
            return "HTTP " + std::to_string(statusCode) + ": " + message;
        case Kind::invalidEndpoint:
            return vexoText("Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi.", language);
        case Kind::missingAPIKey:
            return vexoText("API key or Morvane credit token is required for this provider.",
                            "Bu sağlayıcı için API anahtarı veya Morvane kredi jetonu gereklidir.", language);
        case Kind::emptyResponse:
            return vexoText("Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü.", language);
    }
    // Reached only when the kind holds a value outside the listed enumerators; the text is then
    // empty.
    return {};
}

std::string VexoAIClientError::localizedDescription(VexoLanguage language) const {
    return describe(kind_, app_, detail_, statusCode_, message_, language);
}

std::string VexoAIClientError::errorDescription() const {
    // The language is read at each call, so the same error can read differently before and after a
    // language switch.
    return localizedDescription(VexoLanguage::current());
}

}  // namespace vexo
