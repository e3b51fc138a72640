#pragma once

#include <array>

#include <QColor>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoMemraOffloadLiveProgress.hpp"

namespace vexo {

/// What the offload progress banner shows for one progress record of VexoMemra: the accent,
/// counter, texts, bar and the four step capsules, and the sizes of the full or compact card.
/// Pure; the banner keeps nothing of its own.
struct VexoOffloadProgressBannerPresenter {
    enum class StepState { done, doneAndActive, active, pending };
    /// The header's first item: a turning indicator while the run goes, else a green check seal.
    enum class Glyph { activityIndicator, checkSeal };
    /// The header's last item.
    enum class Action { none, cancel, dismiss };

    struct Step {
        int index = 1;
        QString title;
        StepState state = StepState::pending;
        QColor tint;
        double fillOpacity = 0.06;
        QString symbolName;
        bool semibold = false;

        bool operator==(const Step&) const = default;
    };

    /// Sizes in points of the full card, or of the compact one.
    struct Metrics {
        double stackSpacing;
        double horizontalPadding;
        double verticalPadding;
        double cornerRadius;
        double glyphPoints;
        double counterPoints;
        double phasePoints;
        double sizesPoints;
        double percentPoints;
        double cancelPoints;
        double barHeight;
        double detailPoints;
        int detailLines;
        bool operator==(const Metrics&) const = default;
    };

    struct Model {
        QColor accent;
        Glyph glyph = Glyph::checkSeal;
        /// "STEP 2/4" / "ADIM 2/4", or "DONE" / "TAMAMLANDI".
        QString counter;
        QString phaseTitle;
        /// "<allocated> / <target>" while running toward a target; empty otherwise.
        QString sizes;
        /// "38%"; "--%" when the fraction is not a number.
        QString percentage;
        /// The fraction the bar shows (a value that is not finite counts as 0).
        double fraction = 0;
        /// Empty: no detail line.
        QString detail;
        /// The step capsules; shown in the full card only.
        bool showsSteps = true;
        std::array<Step, 4> steps{};
        Action action = Action::none;
        /// "Cancel" / "İptal".
        QString cancelTitle;
        Metrics metrics{};

        bool operator==(const Model&) const = default;
    };

    static constexpr Metrics fullMetrics{8, 14, 10, 11, 14, 9.5, 12.5, 10.5, 11.5, 10.5, 7, 10.5, 1};
    static constexpr Metrics compactMetrics{6, 10, 8, 10, 12, 9, 11, 9.5, 10.5, 9.5, 5, 9.5, 2};
    // Shared by both forms.
    static constexpr double headerSpacing = 8;
    static constexpr double flexibleSpaceMinimum = 4;
    static constexpr double counterHorizontalPadding = 6;
    static constexpr double counterVerticalPadding = 2;
    static constexpr double dismissSymbolPoints = 9.5;
    static constexpr double stepPoints = 9.5;
    static constexpr double stepSpacing = 4;
    static constexpr double stepHorizontalPadding = 7;
    static constexpr double stepVerticalPadding = 3;
    static constexpr double stepMinimumWidth = 135;
    static constexpr double stepGridSpacing = 6;
    static constexpr double minimumFill = 6;

    /// Green once finished, then the danger or warning colour for a "critical" or "warning"
    /// pressure (exact words), else violet.
    static QColor accentColor(const VexoMemraOffloadLiveProgress& progress);
    static StepState stepState(const VexoMemraOffloadLiveProgress& progress, int index);
    /// The fraction × 100 rounded half away from zero, with "%"; "--%" when that is no number.
    static QString percentageText(double fraction);
    /// The bar's fill for `available` points: the fraction of it, at least 6 points for any
    /// fraction above 0, never beyond the track; 0 for 0, below 0 or no number.
    static double fillWidth(double fraction, double available);
    /// Columns of the step grid on a card `width` points wide: as many of at least 135 points,
    /// 6 apart, as fit; at least one.
    static int stepColumns(double width);

    static Model present(const VexoMemraOffloadLiveProgress& progress, VexoLanguage language, bool compact,
                         bool hasCancel, bool hasDismiss);
};

}  // namespace vexo
