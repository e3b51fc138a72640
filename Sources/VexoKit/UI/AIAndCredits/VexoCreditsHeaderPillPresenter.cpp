/*
 * Maps the account's sign-in state, profile, health and budget warnings to the pill's colours,
 * label, warning sign and tooltip. present builds a fresh Model on each call from its Input, the
 * colour tokens and the portal host. The pill compares successive Models to decide whether to
 * repaint.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPillPresenter.hpp"

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"

namespace vexo {

using Health = VexoCreditsHealthStatus;

// Disconnected, and any value the switch does not name, falls through to the muted text colour.
QColor VexoCreditsHeaderPillPresenter::dotColour(Health health) {
    switch (health) {
        case Health::healthy:
            return VexoGlassTokens::success();
        case Health::warning:
            return VexoGlassTokens::warning();
        case Health::critical:
            return VexoGlassTokens::danger();
        case Health::disconnected:
            break;
    }
    return VexoGlassTokens::textMuted();
}

// Only warning and critical tint the border, critical at a higher opacity; healthy and
// disconnected keep the subtle border.
QColor VexoCreditsHeaderPillPresenter::borderColour(Health health) {
    switch (health) {
        case Health::warning:
            return VexoCreditsViewParts::withOpacity(VexoGlassTokens::warning(), 0.55);
        case Health::critical:
            return VexoCreditsViewParts::withOpacity(VexoGlassTokens::danger(), 0.65);
        case Health::healthy:
        case Health::disconnected:
            break;
    }
    return VexoGlassTokens::borderSubtle();
}

QString VexoCreditsHeaderPillPresenter::amountText(std::int64_t availableMicros, std::int64_t creditUnitMicros,
                                                   VexoLanguage language) {
    // For example, 12,500,000 available micros over a unit of 1,000,000 gives 12.5, shown as "12.5
    // cr" in English. A unit of 0 or 1 leaves the micros as the amount.
    const double unit = creditUnitMicros <= 1 ? 1.0 : static_cast<double>(creditUnitMicros);
    const double amount = static_cast<double>(availableMicros) / unit;
    return QString::fromStdString(VexoCreditsUIFormatter::formatCredits(amount, language) + " " +
                                  vexoText("cr", "kr", language));
}

VexoCreditsHeaderPillPresenter::Model VexoCreditsHeaderPillPresenter::present(const Input& input) {
    const VexoLanguage language = input.language;
    Model model;
    model.dot = dotColour(input.health);
    model.border = borderColour(input.health);
    const std::string host = VexoCreditsAccountManager::portalHost();
    if (input.isSignedIn && input.profile) {
        const auto& profile = *input.profile;
        model.label = amountText(profile.availableMicros, profile.creditUnitMicros, language);
        // The tooltip shows a non-empty email, or otherwise the portal host, and appends only the
        // first budget warning.
        const std::string email = profile.email.value_or("");
        model.tooltip = model.label + QString::fromUtf8(" · ") + QString::fromStdString(email.empty() ? host : email);
        if (!input.warnings.empty()) {
            model.tooltip += QString::fromUtf8(" — ") + QString::fromStdString(input.warnings.front().message);
        }
    } else {
        model.label = QString::fromStdString(vexoText("Credits", "Kredi", language));
        // Turkish puts the host first, so it gets its own sentence rather than pieces joined
        // around the host.
        model.tooltip = language == VexoLanguage::tr
                            ? QString::fromStdString(host + " ortak kredi cüzdanınızı bağlayın")
                            : QString::fromStdString(vexoText("Connect your ", "", language) + host +
                                                     " shared credits wallet");
    }
    // Signed out, the sign never shows. Signed in, it shows for any of a low balance, a budget
    // warning, or warning or critical health.
    model.showWarningSign = input.isSignedIn && ((input.profile && input.profile->lowBalance) || !input.warnings.empty() ||
                                                 input.health == Health::warning || input.health == Health::critical);
    // This is set even while the sign is hidden; only critical health switches it from the warning
    // colour to danger.
    model.warningSign = input.health == Health::critical ? VexoGlassTokens::danger() : VexoGlassTokens::warning();
    return model;
}

}  // namespace vexo
