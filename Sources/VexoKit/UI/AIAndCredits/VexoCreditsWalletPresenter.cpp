/*
 * Turns an Input into a Model with no other state. The header fields and button titles are always
 * set. The balance fields are set only when signed in with a profile, and the explanation only
 * otherwise. The error is set whenever the store's last error is non-empty. Texts come from
 * English–Turkish pairs resolved in the input's language.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPresenter.hpp"

#include <algorithm>

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPillPresenter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

VexoCreditsWalletPresenter::Model VexoCreditsWalletPresenter::present(const Input& input) {
    const VexoLanguage language = input.language;
    const auto t = [language](const char* en, const char* tr) { return QString::fromStdString(vexoText(en, tr, language)); };
    Model model;
    model.healthDot = VexoCreditsHeaderPillPresenter::dotColour(input.health);
    model.title = t("Morvane Credits", "Morvane Kredisi");
    model.refreshTooltip = t("Refresh", "Yenile");
    model.refreshing = input.isRefreshing;
    // Being signed in without a profile still gives the signed-out layout.
    model.signedInLayout = input.isSignedIn && input.profile.has_value();
    model.topUpTitle = t("Top Up ↗", "Kredi Yükle ↗");
    model.portalTitle = t("Manage in Portal ↗", "Portalda Yönet ↗");
    model.refreshTitle = t("Refresh", "Yenile");
    model.signOutTitle = t("Sign Out", "Çıkış");

    if (model.signedInLayout) {
        const auto& profile = *input.profile;
        // Clamped to at least 1 so the held division below never divides by zero or a negative
        // unit; amountText receives the raw unit.
        const double unit = profile.creditUnitMicros < 1 ? 1.0 : static_cast<double>(profile.creditUnitMicros);
        // A negative balance reads 0, as every credit amount does, and so do its dollars.
        model.credits =
            VexoCreditsHeaderPillPresenter::amountText(profile.availableMicros, profile.creditUnitMicros, language);
        // 2,500,000 micros give "≈ $2.50". A negative balance gives $0.00.
        const double dollars = std::max(0.0, static_cast<double>(profile.availableMicros) / 1'000'000.0);
        model.dollars = QString::fromStdString(CLocaleFormat::printf("\u2248 $%.2f", dollars));
        // An empty email counts as none, so the popover hides the email label.
        if (profile.email && !profile.email->empty()) model.email = QString::fromStdString(*profile.email);
        // With 3,000,000 held micros and a unit of 1,000,000, formatCredits receives 3.0. Held
        // amounts below 1 micro show no held text.
        if (profile.heldMicros >= 1) {
            model.held = QString::fromUtf8("· ") + t("Held", "Bloke") + ": " +
                         QString::fromStdString(VexoCreditsUIFormatter::formatCredits(
                             static_cast<double>(profile.heldMicros) / unit, language));
        }
    } else {
        // Both sentences are built around the portal host. The Turkish one is written inline,
        // while the English opening goes through vexoText.
        const std::string host = VexoCreditsAccountManager::portalHost();
        model.explanation =
            language == VexoLanguage::tr
                ? QString::fromStdString("Tek seferde " + host +
                                         " hesabınızı bağlayarak tüm Morvane uygulamalarında ortak AI kredisi ve "
                                         "uygulama bazlı harcama limiti kullanın.")
                : QString::fromStdString(vexoText("Connect your ", "", language) + host +
                                         " account once to share Morvane AI credits and per-app spending limits "
                                         "across all Morvane apps.");
    }
    // An empty error string shows no error box.
    if (input.lastError && !input.lastError->empty()) model.error = QString::fromStdString(*input.lastError);
    return model;
}

}  // namespace vexo
