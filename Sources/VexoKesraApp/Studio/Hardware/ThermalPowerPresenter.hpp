#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/BatterySnapshot.hpp"
#include "VexoKesraCore/Models/FanReading.hpp"
#include "VexoKesraCore/Models/PowerSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The thermals, fans and power page's own cards: the strip of headline temperatures, one row
/// per fan, and the power figures with the battery's state.
struct ThermalPowerPresenter {
    struct TemperatureTile {
        std::string symbol;
        std::string title;
        std::string value;
        QColor color;
        bool operator==(const TemperatureTile&) const = default;
    };

    struct FanRow {
        std::int64_t id{};
        std::string name;
        /// "Min 1200 • Target 3400 • Max 6000 RPM".
        std::string limits;
        /// "3413 RPM".
        std::string speed;
        /// "46%".
        std::string percentText;
        /// 0…100, also for readings that are not numbers.
        double percent{};
        QColor color;
        double currentRPM{};
        bool operator==(const FanRow&) const = default;
    };

    struct FansCard {
        std::string title;
        /// "2 SMC".
        std::string count;
        std::vector<FanRow> rows;
        /// Shown instead of rows when there are none.
        std::string emptyText;
        bool operator==(const FansCard&) const = default;
    };

    struct Tile {
        std::string title;
        std::string value;
        QColor color;
        bool operator==(const Tile&) const = default;
    };

    struct PowerCard {
        std::string title;
        /// Absent: nothing on the header's trailing side.
        std::optional<std::string> adapterName;
        std::vector<Tile> power;
        /// Empty on a machine without a battery (no divider either).
        std::vector<Tile> battery;
        bool operator==(const PowerCard&) const = default;
    };

    /// CPU Avg, CPU Peak, GPU, SSD / NAND and Battery, in that order, the Battery tile always.
    static std::vector<TemperatureTile> summaryTiles(const ThermalSnapshot& thermal, TemperatureUnit unit,
                                                     VexoLanguage language);

    /// The fan's position in its range, 0…100: (current − min) / (max − min) for a range wider
    /// than 1 rpm, else current / max for a positive maximum, else 0.
    static double fanPercent(const FanReading& fan);
    /// danger from 88 %, warning from 70 %, cyan below.
    static QColor fanColor(double percent);
    static FanRow fanRow(const FanReading& fan);
    static FansCard fansCard(const ThermalSnapshot& thermal, VexoLanguage language);

    static PowerCard powerCard(const PowerSnapshot& power, const BatterySnapshot& battery, VexoLanguage language);
};

}  // namespace vexo
