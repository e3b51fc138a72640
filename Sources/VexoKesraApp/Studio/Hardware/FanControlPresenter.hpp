#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>

#include "VexoKesraCore/Models/FanControlMode.hpp"
#include "VexoKesraCore/Models/FanCurvePoint.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The fan-control card and its curve editor: the six mode buttons, "Restore Auto", the live
/// curve target, the canvas geometry and the point rows. The card writes nothing but the stored
/// mode and curve; every fan write is the view model's `applyFanControlMode`.
struct FanControlPresenter {
    struct Inputs {
        const KesraAppConfiguration& config;
        const ThermalSnapshot& thermal;
        bool isApplying{};
        const std::optional<std::string>& message;
        VexoLanguage language;
    };
    struct ModeButton {
        FanControlMode mode{};
        std::string label;
        bool isSelected{};
        bool operator==(const ModeButton&) const = default;
    };
    struct CurveRow {
        /// "72°C": the temperature cut to a whole number, always Celsius.
        std::string temperature;
        QColor temperatureColor;
        /// The stored percentage ("48%").
        std::string percent;
        double fanPercent{};
        bool operator==(const CurveRow&) const = default;
    };
    struct Model {
        std::string title;
        std::string subtitle;
        std::string restoreAuto;
        bool isRestoreActive{};
        /// "Restore Auto", the mode buttons and the editor's apply button.
        bool controlsEnabled{};
        std::vector<ModeButton> modes;
        bool showsEditor{};
        std::string liveLine;
        QColor accent;
        std::string applyLabel;
        double liveCelsius{};
        double liveTarget{};
        std::vector<CurveRow> rows;
        /// Absent: no line at the bottom.
        std::optional<std::string> message;
        bool operator==(const Model&) const = default;
    };

    static constexpr double kCanvasHeight = 86;
    static constexpr double kSliderMinimum = 15;
    static constexpr double kSliderMaximum = 100;
    static constexpr double kSliderStep = 5;

    /// The card's own labels: Turkish for Turkish, English for every other language.
    static std::string modeLabel(FanControlMode mode, VexoLanguage language);
    /// The live line's temperature: the headline temperature, else 55 °C.
    static double liveTemperature(const ThermalSnapshot& thermal);
    /// The curve's percentage at `celsius`, else 50.
    static double liveTarget(const FanControlSettings& settings, double celsius);

    static Model present(const Inputs& inputs);

    /// A curve point in a w × h drawing: 30 °C at x = 0 and 105 °C at x = w, 0 % 4 above the
    /// bottom and 100 % 4 below the top, both clamped (not a number counts as 0).
    static QPointF canvasPoint(double celsius, double percent, double width, double height);
    /// The polyline's points, sorted by temperature (stable); empty when nothing is drawn (a
    /// drawing of 10 or less either way, or fewer than two points).
    static std::vector<QPointF> canvasPolyline(const std::vector<FanCurvePoint>& points, double width, double height);
    /// A slider's value on its grid: 15…100 in steps of 5.
    static double steppedPercent(double value);
};

}  // namespace vexo
