#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QColor>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// The popover's suite virtual-memory strip (while VexoMemra is installed): title and state pill,
/// use against capacity with the bar, and the swap, disk and frozen-app line.
struct PopoverVirtualMemoryStripPresenter {
    struct Model {
        /// Danger under critical pressure, violet while the sibling's disks or pools are mounted,
        /// else cyan.
        QColor tint;
        std::string title;
        /// "ACTIVE" / "AÇIK" or "READY" / "HAZIR".
        std::string stateText;
        /// "N Hung" / "N Donmuş" while VexoHalt reports any.
        std::optional<std::string> hungChipText;
        bool showsDiskLab;
        /// "used / capacity (N%)", or the standby text when there is no capacity.
        std::string usageText;
        /// "Total " / "Efektif " and physical memory plus capacity; none on standby.
        std::optional<std::string> totalText;
        /// The bar's fill: `fillFraction` of its width, at least `minimumFill` points.
        double fillFraction;
        double minimumFill;
        std::string swapText;
        /// The sparse disk (or else the pool) line and its colour; none without either.
        std::optional<std::string> diskText;
        QColor diskColor;
        /// "❄︎ N" while VexoMemra froze applications.
        std::optional<std::string> frozenText;

        bool operator==(const Model&) const = default;
    };

    /// Saturating sums of the strip's byte figures.
    static std::int64_t capacityBytes(const VexoVirtualMemorySummary& summary);
    static std::int64_t usedBytes(const VexoVirtualMemorySummary& summary);

    static Model present(const VexoVirtualMemorySummary& summary, const std::optional<VexoHaltLiveStatus>& haltStatus,
                         bool isVexoMemraInstalled, VexoLanguage language);
};

}  // namespace vexo
