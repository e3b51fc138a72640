#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/UI/Panels/VexoPanelFeedback.hpp"

namespace vexo {

/// What the virtual-memory gauge card shows for one summary: the header's badges and actions,
/// the physical and virtual bars, the four source tiles, and the texts its commands report.
/// Pure.
struct VexoVirtualMemoryGaugeCardPresenter {
    /// Which rule chose the status colour, strongest first. A "warning" pressure has none.
    enum class StatusRule { critical, expansion, swap, standby };

    struct Bar {
        QString title;
        QString value;
        /// 0 to 1.
        double fraction = 0;
        QColor tint;
        bool operator==(const Bar&) const = default;
    };

    struct Tile {
        QString label;
        QString value;
        /// Empty: no detail line.
        QString detail;
        QColor tint;
        bool operator==(const Tile&) const = default;
    };

    enum class ActionKind { smartOffload, thaw, diskLab };
    struct Action {
        ActionKind action = ActionKind::smartOffload;
        QString title;
        QString symbolName;
        bool isActive = false;
        bool operator==(const Action&) const = default;
    };

    struct Model {
        /// Any pool, sparse disk or RAM disk, or swap in use.
        bool isActive = false;
        StatusRule statusRule = StatusRule::standby;
        QColor statusColour;
        QString title;
        /// "ACTIVE" / "STANDBY".
        QString stateBadge;
        /// "VexoMemra Live" while the figures come from VexoMemra; empty otherwise.
        QString liveBadge;
        /// "Effective: <physical + allocated virtual>"; empty without virtual memory.
        QString effectiveBadge;
        /// The action row shows only when VexoMemra's tool or bundle is there.
        bool showsActions = false;
        std::vector<Action> actions;
        /// Physical, then virtual.
        std::array<Bar, 2> bars{};
        /// Swap, pools, sparse disks, RAM disks and frozen apps.
        std::array<Tile, 4> tiles{};

        bool operator==(const Model&) const = default;
    };

    // Sizes in points.
    static constexpr double cardPadding = 14;
    static constexpr double cardCornerRadius = 13;
    static constexpr double stackSpacing = 10;
    static constexpr double headerSpacing = 8;
    static constexpr double headerSpacerMinimum = 8;
    static constexpr double actionSpacing = 6;
    static constexpr double badgeSpacing = 7;
    static constexpr double badgeLineSpacing = 5;
    static constexpr double titleSpacing = 6;
    /// The bold subheadline and caption-2 text styles.
    static constexpr double subheadlinePoints = 11;
    static constexpr double caption2Points = 10;
    static constexpr double badgePoints = 9.5;
    static constexpr double gaugeMinimumColumn = 260;
    static constexpr double gaugeColumnSpacing = 14;
    static constexpr double gaugeRowSpacing = 10;
    static constexpr double gaugeValuePoints = 10.5;
    static constexpr double gaugeBarHeight = 6;
    static constexpr double gaugeSpacing = 5;
    static constexpr double gaugeMinimumFill = 4;
    static constexpr double tileMinimumColumn = 155;
    static constexpr double tileSpacing = 8;
    static constexpr double tileLabelPoints = 9.5;
    static constexpr double tileValuePoints = 10.5;
    static constexpr double tileDetailPoints = 9;
    static constexpr double tileMinimumScale = 0.8;

    static StatusRule statusRule(const VexoVirtualMemorySummary& summary);
    static QColor statusColour(StatusRule rule);
    /// A percentage as the nearest whole number, halves up, without decimals ("0" for no number).
    static QString wholePercent(double percent);
    /// The bar's fill for `available` points: the fraction (limited to 0...1) of it, at least 4
    /// points for a fraction above 0.
    static double fillWidth(double fraction, double available);

    /// `memraToolFound` and `memraInstalled` decide the action row and its Disk Lab button.
    static Model present(const VexoVirtualMemorySummary& summary, VexoLanguage language, const QColor& accentColor,
                         bool memraToolFound, bool memraInstalled);

    /// The header stands on one row when the badges on one line, the spacer's minimum and the
    /// action row (when shown) fit the offered width; otherwise the actions go below the badges.
    static bool headerFitsOnOneRow(double offeredWidth, double badgesWidth, std::optional<double> actionsWidth);

    /// What a finished Smart Offload or Thaw reports: a success as the bus's summary or the
    /// card's own text; a failure as an error with its reason.
    static VexoPanelFeedback executeOutcome(const VexoSuiteCommandResult& result, VexoSuiteCommandKind kind,
                                            VexoLanguage language);
};

}  // namespace vexo
