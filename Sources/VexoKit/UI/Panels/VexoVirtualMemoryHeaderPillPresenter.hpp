#pragma once

#include <QColor>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// What the virtual-memory header pill shows for one summary: its title, colour, symbol and
/// tooltip. Pure; worked out anew for every summary and language.
struct VexoVirtualMemoryHeaderPillPresenter {
    /// Which rule chose the colour, strongest first.
    enum class ColourRule { critical, expansion, warning, normal };

    struct Model {
        /// "VM: <badge>", or "VM ON" when no source is in use and no swap is configured.
        QString title;
        QString tooltip;
        ColourRule colourRule = ColourRule::normal;
        QColor colour;
        /// "externaldrive.badge.timemachine" while VexoMemra's expansion is active, else "memorychip".
        QString symbolName;
        bool expansionActive = false;

        bool operator==(const Model&) const = default;
    };

    // Sizes in points.
    static constexpr double dotDiameter = 6;
    static constexpr double spacing = 5;
    static constexpr double symbolPoints = 10;
    static constexpr double titlePoints = 11;
    static constexpr double horizontalPadding = 9;
    static constexpr double verticalPadding = 4;
    static constexpr double fillOpacity = 0.2;
    static constexpr double borderOpacity = 0.45;

    /// A "critical" pressure, then VexoMemra's expansion, then a "warning" pressure, else normal.
    /// Pressure words are compared exactly, letter case included.
    static ColourRule colourRule(const VexoVirtualMemorySummary& summary);
    static QColor colour(ColourRule rule);
    static QString title(const VexoVirtualMemorySummary& summary, VexoLanguage language);
    static Model present(const VexoVirtualMemorySummary& summary, VexoLanguage language);
};

}  // namespace vexo
