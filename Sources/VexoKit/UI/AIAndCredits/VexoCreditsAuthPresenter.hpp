#pragma once

#include <optional>
#include <string>

#include <QString>

#include "VexoKit/Cloud/VexoDeviceSignInStart.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthUIState.hpp"

namespace vexo {

/// What the credits sign-in block shows for the store's sign-in state and the block's flags.
struct VexoCreditsAuthPresenter {
    struct Input {
        bool isSignedIn = false;
        bool isSigningIn = false;
        std::optional<std::string> pendingConnectURL;
        std::optional<VexoDeviceSignInStart> pendingDeviceSignIn;
        VexoCreditsAuthUIState flags;
        VexoLanguage language = VexoLanguage::en;
    };
    struct Model {
        /// Signed in: the "Switch Account" row, open while `showReconnectOptions`.
        bool showSwitchAccount = false;
        bool switchAccountOpen = false;
        QString switchAccountTitle;
        /// The browser button, the rows below it and the other options.
        bool showControls = false;

        QString browserTitle;
        bool browserEnabled = true;
        /// A spinner in the browser button (a sign-in runs and no device code is shown).
        bool browserBusy = false;

        bool showProgress = false;
        QString progressText;
        /// "Open Browser ↗" opens this page again (browser sign-in with a known connect page).
        std::optional<QString> reopenURL;
        QString reopenTitle;
        QString cancelTitle;

        bool showDeviceCode = false;
        QString userCode;
        QString copyTitle;
        /// "Open ↗" opens this web page: the complete verification page, else the plain one.
        std::optional<QString> verificationURL;
        QString openTitle;

        bool otherOptionsOpen = false;
        QString otherOptionsTitle;
        QString deviceCodeTitle;
        bool deviceCodeEnabled = true;
        QString connectionCodeTitle;
        bool connectionCodeActive = false;
        bool showManualToken = false;
        QString manualTokenPlaceholder;
        QString saveTitle;
        bool saveEnabled = false;
    };

    static Model present(const Input& input);
    /// The prefix the portal's connection codes begin with (a deployment value).
    static constexpr const char* connectionCodePrefix = "mvn_";
};

}  // namespace vexo
