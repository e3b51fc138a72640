#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Models/ThermalSensorCategory.hpp"
#include "VexoKesraCore/Models/ThermalSensorReading.hpp"
#include "VexoKesraCore/Services/SensorMinMaxStats.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The sensor explorer: every temperature sensor of the latest sample as a tile, narrowed by a
/// category pill and a search text (both the view model's), pinned sensors first.
struct SensorExplorerPresenter {
    struct Inputs {
        const std::vector<ThermalSensorReading>& sensors;
        const std::optional<ThermalSensorCategory>& selectedCategory;
        const std::string& searchQuery;
        const std::set<std::string>& pinned;
        const std::map<std::string, SensorMinMaxStats>& stats;
        TemperatureUnit unit{};
        VexoProductPalette palette{};
        VexoLanguage language;
    };
    struct Pill {
        /// Absent: the All pill.
        std::optional<ThermalSensorCategory> category;
        std::string title;
        bool isSelected{};
        bool operator==(const Pill&) const = default;
    };
    struct Tile {
        std::string id;
        std::string name;
        bool isPinned{};
        /// "SMC" or "HID".
        std::string source;
        std::string value;
        /// "↓41° ↑79°"; absent without statistics.
        std::optional<std::string> stats;
        QColor color;
        double progress{};
        bool operator==(const Tile&) const = default;
    };
    struct Model {
        std::string title;
        std::string placeholder;
        QColor accent;
        std::vector<Pill> pills;
        std::vector<Tile> tiles;
        bool operator==(const Model&) const = default;
    };

    /// Whether a search text narrows the list: not empty once spaces of every kind and tabs are
    /// trimmed from both ends (line breaks are kept).
    static bool isSearchActive(const std::string& query);
    /// The name, else the key, lower-cased, contains the query lower-cased (its spaces kept).
    static bool matchesSearch(const ThermalSensorReading& reading, const std::string& query);
    /// The shown readings: the category's (all for none) that pass the search, pinned first,
    /// then hotter first; equal ones, and readings that are not a number (last in their group),
    /// keep the sample's order.
    static std::vector<ThermalSensorReading> filtered(const std::vector<ThermalSensorReading>& sensors,
                                                      const std::optional<ThermalSensorCategory>& category,
                                                      const std::string& query, const std::set<std::string>& pinned);
    /// (celsius − 20) / 85 within 0.04…1; 0.04 for a value that is not a number.
    static double barProgress(double celsius);

    static Model present(const Inputs& inputs);
};

}  // namespace vexo
