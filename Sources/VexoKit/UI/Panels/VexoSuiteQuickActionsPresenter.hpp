#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoPanelFeedback.hpp"
#include "VexoKit/UI/Panels/VexoSuiteCommandRoads.hpp"

namespace vexo {

/// What the suite quick-actions strip shows: which chips, in which order, with which texts and
/// look, and what each sends; plus the texts its commands report. Pure.
struct VexoSuiteQuickActionsPresenter {
    /// The two roads of a command: through the bus's `execute` (headless kinds) or as a pending
    /// file the strip writes (overlay and open-UI kinds).
    enum class Road { execute, file };

    struct Chip {
        VexoSuiteCommandKind kind{};
        VexoSuiteApp target{};
        QString title;
        QString symbolName;
        QColor tint;
        bool emphasized = false;
        QString helpText;
        Road road = Road::execute;
        /// The file road raises the target (open-UI kinds only).
        bool activatesTarget = false;
        /// Reported when the command went out and the bus had nothing to say.
        std::string successText;
        // The look: the capsule's fill and border opacity of the tint, and the label's colour.
        double fillOpacity = 0.14;
        double borderOpacity = 0.32;
        QColor foreground;

        bool operator==(const Chip&) const = default;
    };

    /// The full bar's sizes, or the compact row's, in points.
    struct Metrics {
        double spacing;
        double horizontalPadding;
        double verticalPadding;
        double symbolPoints;
        double titlePoints;
        double chipHorizontalPadding;
        double chipVerticalPadding;
        bool operator==(const Metrics&) const = default;
    };

    struct Model {
        /// No group is shown: the strip draws nothing and takes no room.
        bool isEmpty = true;
        bool compact = false;
        /// The title of the full bar ("Suite Actions"); empty in the compact row.
        QString title;
        std::vector<Chip> chips;
        Metrics metrics{};

        bool operator==(const Model&) const = default;
    };

    static constexpr Metrics fullMetrics{8, 14, 7, 10.5, 11, 10, 5};
    static constexpr Metrics compactMetrics{6, 2, 0, 9.5, 10, 8, 4};
    // The full bar's title.
    static constexpr double titleSymbolPoints = 10;
    static constexpr double titlePoints = 10.5;
    static constexpr double titleSpacing = 5;
    static constexpr double titleTrailingPadding = 2;
    static constexpr double chipSpacing = 5;

    /// The groups shown, in the order memory tool, frozen-app killer, this product: every target
    /// but the host that `isAvailable` finds.
    static std::vector<VexoSuiteApp> shownGroups(VexoSuiteApp currentApp,
                                                 const std::function<bool(VexoSuiteApp)>& isAvailable);

    static Model present(VexoSuiteApp currentApp, const std::optional<VexoVirtualMemorySummary>& vmSummary,
                         const std::optional<VexoHaltLiveStatus>& haltStatus, VexoLanguage language, bool compact,
                         const std::function<bool(VexoSuiteApp)>& isAvailable);

    /// What a finished `execute` reports: a success as the bus's summary or the chip's own text;
    /// a failure as an error with the bus's summary or "<Target> CLI is unavailable".
    static VexoPanelFeedback executeOutcome(const VexoSuiteCommandResult& result, const Chip& chip,
                                            VexoLanguage language);
    /// What the file road reports: the chip's text, or the failure as an error.
    static VexoPanelFeedback fileOutcome(VexoSuiteCommandRoads::FileOutcome outcome, const Chip& chip,
                                         const std::string& commandsDirectory, VexoLanguage language);
};

}  // namespace vexo
