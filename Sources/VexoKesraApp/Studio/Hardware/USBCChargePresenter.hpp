#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The USB-C power and charge card: adapter and battery figures, the USB-C ports handing out
/// power, the cells' balance, the charge coach and the hardware charge limiter. The card starts
/// no work itself: its controls write settings or call the view model's charge commands.
struct USBCChargePresenter {
    struct Inputs {
        const SystemKesraSnapshot& snapshot;
        const KesraAppConfiguration& config;
        bool isApplyingChargeControl{};
        const std::optional<std::string>& lastChargeControlMessage;
        VexoLanguage language;
    };
    struct Tile {
        std::string title;
        std::string value;
        QColor color;
        bool operator==(const Tile&) const = default;
    };
    struct Port {
        std::int64_t id{};
        bool isDrawingPower{};
        std::string symbol;
        QColor symbolColor;
        /// "USB-C Port #2".
        std::string title;
        /// "5.00V · 1200 mA (max 20V/3.0A)".
        std::string detail;
        std::string watts;
        QColor wattsColor;
        bool operator==(const Port&) const = default;
    };
    struct Cells {
        std::string title;
        /// "C1 4.012V", in cell order.
        std::vector<std::string> chips;
        /// "Δ 12 mV · Balanced".
        std::string status;
        QColor statusColor;
        bool operator==(const Cells&) const = default;
    };
    struct Coach {
        std::string title;
        std::string description;
        bool isEnabled{};
        /// "80%"; shown with the slider while the coach is on.
        std::string target;
        double sliderValue{};
        bool operator==(const Coach&) const = default;
    };
    struct Limiter {
        std::string title;
        std::string badge;
        /// Absent while charging is not paused by the hardware.
        std::optional<std::string> pausedBadge;
        std::string guardLabel;
        bool isGuardOn{};
        bool isGuardEnabled{};
        std::string description;
        /// The flowing row (limit, sailing, heat guard, three buttons) and the message line.
        bool showsControls{};
        std::string limitText;
        double limitSliderValue{};
        std::string sailing;
        std::string heatGuard;
        bool isHeatGuardOn{};
        std::string topUp;
        bool isTopUpActive{};
        std::string pause;
        std::string resume;
        bool chargeButtonsEnabled{};
        std::optional<std::string> message;
        bool operator==(const Limiter&) const = default;
    };
    struct Model {
        std::string title;
        std::optional<std::string> thermalBadge;
        std::vector<Tile> tiles;
        /// Empty: no USB-C section.
        std::vector<Port> ports;
        std::string portsHeading;
        std::string portsTotal;
        std::optional<Cells> cells;
        Coach coach;
        Limiter limiter;
        bool operator==(const Model&) const = default;
    };

    static constexpr double kCoachMinimum = 60, kCoachMaximum = 95;
    static constexpr double kLimitMinimum = 55, kLimitMaximum = 95;
    static constexpr double kSliderStep = 5;

    /// The battery's reported power, else voltage × current with a battery above 1 V; absent otherwise.
    static std::optional<double> netRate(const BatterySnapshot& battery);
    /// warning below −0.5 W (absent counting as 0), success otherwise.
    static QColor netRateColor(const std::optional<double>& rate);
    static Port port(const USBCOutputPort& port);
    static Cells cells(const BatteryCellBalanceSnapshot& cells, VexoLanguage language);
    /// "Sailing: 75%–80%", Turkish "Sailing: %75–%80"; resume = max(45, limit − delta).
    static std::string sailing(const HardwareChargeLimitSettings& limit, VexoLanguage language);
    /// A slider's value stored into an integer setting: on the step grid within the range,
    /// taken to the nearest whole number.
    static std::int64_t sliderSetting(double value, double minimum, double maximum);

    static Model present(const Inputs& inputs);
};

}  // namespace vexo
