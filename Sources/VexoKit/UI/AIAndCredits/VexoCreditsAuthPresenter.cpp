/*
 * Maps the store's sign-in state and the block's flags to one Model of texts, visibility and
 * enabled states, with strings chosen by language through vexoText. A device sign-in in progress
 * changes the progress text, removes the browser spinner and the reopen link, and supplies the
 * user code and a web verification page.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthPresenter.hpp"

#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

VexoCreditsAuthPresenter::Model VexoCreditsAuthPresenter::present(const Input& input) {
    const VexoLanguage language = input.language;
    const auto t = [language](const char* en, const char* tr) { return QString::fromStdString(vexoText(en, tr, language)); };
    const auto& flags = input.flags;
    Model model;

    model.showSwitchAccount = input.isSignedIn;
    model.switchAccountOpen = flags.showReconnectOptions;
    model.switchAccountTitle = t("Switch Account", "Hesap Değiştir");
    // Signed out, the controls always show; signed in, only while the Switch Account row is open.
    model.showControls = !input.isSignedIn || flags.showReconnectOptions;

    const bool device = input.pendingDeviceSignIn.has_value();
    model.browserTitle = t("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗");
    model.browserEnabled = !input.isSigningIn;
    // Both sign-in buttons are disabled during any sign-in, but only a browser sign-in puts the
    // spinner in the browser button.
    model.browserBusy = input.isSigningIn && !device;

    model.showProgress = input.isSigningIn;
    model.progressText = device ? t("Waiting for device approval in browser…", "Tarayıcıda cihaz onayı bekleniyor…")
                                : t("Complete sign-in in your browser…", "Tarayıcıda oturum açmayı tamamlayın…");
    // For example, a browser sign-in with a known connect page offers reopen; any device sign-in
    // drops it.
    if (input.isSigningIn && !device && input.pendingConnectURL) model.reopenURL = QString::fromStdString(*input.pendingConnectURL);
    model.reopenTitle = t("Open Browser ↗", "Tarayıcıda Aç ↗");
    model.cancelTitle = t("Cancel", "İptal");

    model.showDeviceCode = device;
    model.copyTitle = flags.copiedCode ? t("Copied", "Kopyalandı") : t("Copy", "Kopyala");
    model.openTitle = t("Open ↗", "Aç ↗");
    if (device) {
        const auto& start = *input.pendingDeviceSignIn;
        model.userCode = QString::fromStdString(start.userCode);
        // Only web pages are offered: an address of another scheme is not opened.
        if (VexoURLOpener::isWebURL(start.verificationURIComplete)) {
            model.verificationURL = QString::fromStdString(start.verificationURIComplete);
        } else if (VexoURLOpener::isWebURL(start.verificationURI)) {
            model.verificationURL = QString::fromStdString(start.verificationURI);
        }
    }

    model.otherOptionsOpen = flags.showOtherOptions;
    model.otherOptionsTitle = t("Other sign-in options (Device Code, Connection Code)",
                                "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)");
    model.deviceCodeTitle = t("Device Code", "Cihaz Koduyla Bağlan");
    model.deviceCodeEnabled = !input.isSigningIn;
    model.connectionCodeTitle = t("Connection Code", "Bağlantı Kodu Gir");
    model.connectionCodeActive = flags.showManualToken;
    // The field shows only when both disclosures are open, so closing other options hides it while
    // showManualToken keeps its value.
    model.showManualToken = flags.showOtherOptions && flags.showManualToken;
    const std::string host = VexoCreditsAccountManager::portalHost();
    // The Turkish sentence has its own word order and is built by hand; the English branch passes
    // an empty Turkish text to vexoText.
    model.manualTokenPlaceholder =
        language == VexoLanguage::tr
            ? QString::fromStdString(host + " bağlantı kodunu yapıştırın (" + connectionCodePrefix + "…)…")
            : QString::fromStdString(vexoText("Paste ", "", language) + host + " connection code (" +
                                     connectionCodePrefix + "…)…");
    model.saveTitle = t("Save", "Kaydet");
    // Whitespace-only input leaves Save disabled.
    model.saveEnabled = !UnicodeText::trimWhitespaceAndNewlines(flags.manualTokenInput).empty();
    return model;
}

}  // namespace vexo
