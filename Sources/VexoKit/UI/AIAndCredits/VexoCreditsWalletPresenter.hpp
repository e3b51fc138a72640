#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QString>

#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsHealthStatus.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the wallet popover shows around its embedded blocks: the header, the balance card of the
/// signed-in layout or the explanation of the signed-out one, the button titles and the error.
struct VexoCreditsWalletPresenter {
    struct Input {
        bool isSignedIn = false;
        std::optional<VexoCreditAccountProfile> profile;
        bool isRefreshing = false;
        std::optional<std::string> lastError;
        VexoCreditsHealthStatus health = VexoCreditsHealthStatus::disconnected;
        VexoLanguage language = VexoLanguage::en;
    };
    struct Model {
        QColor healthDot;
        QString title;
        QString refreshTooltip;
        bool refreshing = false;
        /// Signed in with a profile; otherwise the signed-out layout.
        bool signedInLayout = false;
        QString credits;
        QString dollars;
        std::optional<QString> email;
        std::optional<QString> held;
        QString explanation;
        QString topUpTitle;
        QString portalTitle;
        QString refreshTitle;
        QString signOutTitle;
        std::optional<QString> error;
        bool operator==(const Model&) const = default;
    };

    static constexpr int width = 352;

    static Model present(const Input& input);
};

}  // namespace vexo
