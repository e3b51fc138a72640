#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>

#include "VexoKesraCore/Models/HUDPositionAnchor.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The controls the HUD and the menu-bar cards of the designer page share: the placement grid
/// (a mock screen with one zone per HUD placement), the metric toggle tiles and the metric order
/// strip. Every text is finished; every colour follows the HUD palette's accent.
struct HUDDesignerControlsPresenter {
    /// The mock menu bar's fixed left text. The Mac's menu shows the Apple logo (U+F8FF, a
    /// private-use character no Linux font draws as that logo); the picture here is the nearest
    /// symbol the fonts have, the black diamond U+25C6, followed by two blanks and the name.
    static constexpr const char* menuBarLeadingText = "\u25C6  VexoKesra";
    /// The mock menu bar's fixed right sample; never translated, never live.
    static constexpr const char* menuBarSampleText = "CPU 28%  RAM 54%  63\u00B0";

    struct Zone {
        HUDPositionAnchor anchor;
        std::string title;
        bool isSelected = false;
        QFont::Weight weight = QFont::Medium;
        QColor textColor;
        QColor fill;
        QColor border;
        bool operator==(const Zone&) const = default;
    };
    /// The mock screen: the back layer's gradient and edge, the menu bar and the six zones by
    /// place (first row left to right, the free zone, bottom-left, bottom-right).
    struct PlacementGrid {
        QColor gradientStart;
        QColor gradientEnd;
        QColor edge;
        QColor menuBarFill;
        QColor menuBarTextColor;
        QColor sampleColor;
        std::vector<Zone> topRow;
        Zone free;
        Zone bottomLeft;
        Zone bottomRight;
    };

    struct Tile {
        KesraMetricKind metric;
        std::string symbol;
        std::string title;
        bool isOn = false;
        QColor iconColor;
        QFont::Weight titleWeight = QFont::Normal;
        std::string checkSymbol;
        QColor checkColor;
        QColor fill;
        QColor border;
        bool operator==(const Tile&) const = default;
    };

    struct Chip {
        KesraMetricKind metric;
        std::string code;
        bool hasLeftArrow = false;
        bool hasRightArrow = false;
        bool operator==(const Chip&) const = default;
    };
    struct Strip {
        std::string title;
        std::vector<Chip> chips;
    };

    /// The accent of every control of the page: the HUD palette's accent colour.
    static QColor accent(VexoProductPalette palette);

    static std::string zoneTitle(HUDPositionAnchor anchor, VexoLanguage language);
    static Zone zone(HUDPositionAnchor anchor, const HUDSettings& hud, VexoLanguage language);
    static PlacementGrid placementGrid(const HUDSettings& hud, VexoLanguage language);

    /// Every metric in declaration order; virtual memory only while VexoMemra is installed.
    static std::vector<KesraMetricKind> offeredMetrics(bool isVexoMemraInstalled);
    static Tile tile(KesraMetricKind metric, bool isOn, const QColor& accent, VexoLanguage language);
    /// One tile per offered metric, on when `enabled` holds it.
    static std::vector<Tile> tiles(const std::vector<KesraMetricKind>& enabled, bool isVexoMemraInstalled,
                                   const QColor& accent, VexoLanguage language);

    /// The strip over a list as stored (unfiltered); none for fewer than two metrics.
    static std::optional<Strip> strip(std::string title, const std::vector<KesraMetricKind>& metrics);
};

}  // namespace vexo
