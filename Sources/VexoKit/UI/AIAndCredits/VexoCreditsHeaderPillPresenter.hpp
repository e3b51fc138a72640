#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "VexoKit/Cloud/VexoCreditAccountProfile.hpp"
#include "VexoKit/Cloud/VexoCreditsHealthStatus.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the credits pill shows: the health dot and border, the amount (or "Credits"), the
/// warning sign and the hover text.
struct VexoCreditsHeaderPillPresenter {
    struct Input {
        bool isSignedIn = false;
        std::optional<VexoCreditAccountProfile> profile;
        VexoCreditsHealthStatus health = VexoCreditsHealthStatus::disconnected;
        std::vector<VexoBudgetWarning> warnings;
        VexoLanguage language = VexoLanguage::en;
    };
    struct Model {
        QColor dot;
        QColor border;
        QString label;
        bool showWarningSign = false;
        QColor warningSign;
        QString tooltip;
        bool operator==(const Model&) const = default;
    };

    static constexpr qreal dotDiameter = 7;
    static constexpr qreal spacing = 5;
    static constexpr qreal horizontalPadding = 9;
    static constexpr qreal verticalPadding = 4.5;
    static constexpr double labelPoints = 11.5;
    static constexpr double warningPoints = 10;

    static Model present(const Input& input);
    static QColor dotColour(VexoCreditsHealthStatus health);
    static QColor borderColour(VexoCreditsHealthStatus health);
    /// The profile's available credits and unit word ("12.5 cr"): micro-dollars over the credit
    /// unit (a unit of 1 or less counts as 1), in the language's number format.
    static QString amountText(std::int64_t availableMicros, std::int64_t creditUnitMicros, VexoLanguage language);
};

}  // namespace vexo
