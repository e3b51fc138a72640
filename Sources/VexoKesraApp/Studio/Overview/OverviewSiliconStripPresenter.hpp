#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The silicon and connectivity strip: up to four compact cards (clocks, Wi-Fi, first display,
/// peripherals), each present only when its data exist in the snapshot. Its texts are fixed
/// English in every language.
struct OverviewSiliconStripPresenter {
    static constexpr double minimumColumnWidth = 270;
    static constexpr std::size_t peripheralLimit = 3;

    struct ClockPill {
        std::string title;
        std::string value;
        /// "/ " and the maximum, when there is one.
        std::optional<std::string> maximum;
        QColor color;
        bool operator==(const ClockPill&) const = default;
    };
    struct SiliconCard {
        QColor accent;
        std::vector<ClockPill> pills;
        bool operator==(const SiliconCard&) const = default;
    };
    struct WiFiCard {
        QColor symbolColor;
        std::string band;
        std::string link;
        bool operator==(const WiFiCard&) const = default;
    };
    struct DisplayCard {
        std::string symbolName;
        QColor symbolColor;
        std::string name;
        std::string refresh;
        QColor refreshColor;
        std::optional<std::string> hdr;
        bool operator==(const DisplayCard&) const = default;
    };
    struct Peripheral {
        std::string id;
        std::string name;
        std::string percent;
        QColor color;
        bool operator==(const Peripheral&) const = default;
    };
    struct Model {
        std::optional<SiliconCard> silicon;
        std::optional<WiFiCard> wifi;
        std::optional<DisplayCard> display;
        std::optional<std::vector<Peripheral>> peripherals;
        bool operator==(const Model&) const = default;
    };

    static Model present(const SystemKesraSnapshot& snapshot, VexoProductPalette palette);
    /// `formatClock` of the value, and of the maximum after "/ " when present.
    static ClockPill clockPill(std::string title, std::optional<double> megahertz, std::optional<double> maximum,
                               QColor color);
};

}  // namespace vexo
