#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAlertEvent.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// What the "Alerts & Settings" page shows on its plain-preference cards (sampling and units,
/// lifecycle and hot keys), its alert thresholds and its alert log. Every text is finished
/// (translated, numbers in the C locale).
struct AlertsAndSettingsPresenter {
    /// A stored interval this close to a preset selects it.
    static constexpr double presetTolerance = 0.05;
    /// The log shows this many of the newest alerts.
    static constexpr std::size_t maxLoggedAlerts = 15;

    struct Preset {
        double value = 0;
        std::string label;
        bool isSelected = false;
        bool operator==(const Preset&) const = default;
    };
    struct Sampling {
        QColor accent;
        std::string title;
        std::string intervalCaption;
        std::vector<Preset> presets;
        std::string unitCaption;
        std::vector<std::string> unitLabels;
        int selectedUnit = 0;
    };
    /// One check box of the lifecycle card.
    enum class Toggle { launchAtLogin, hideDockIcon, startMinimized, collapseHeavyCharts };
    struct ToggleRow {
        Toggle toggle;
        std::string label;
        bool isOn = false;
        bool operator==(const ToggleRow&) const = default;
    };
    struct HotkeyRow {
        std::string keys;
        std::string description;
        bool operator==(const HotkeyRow&) const = default;
    };
    struct Behavior {
        QColor accent;
        std::string lifecycleTitle;
        std::vector<ToggleRow> toggles;
        std::string hotkeysTitle;
        std::vector<HotkeyRow> hotkeys;
    };
    /// One slider cell.
    enum class Threshold { cpuTemperature, cpuLoad, memory, battery };
    struct Slider {
        Threshold threshold;
        std::string title;
        std::string valueText;
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        bool operator==(const Slider&) const = default;
    };
    struct Thresholds {
        std::string title;
        std::string notificationsText;
        bool notificationsOn = false;
        std::string soundText;
        bool soundOn = false;
        std::string enableText;
        bool alertsOn = false;
        std::vector<Slider> sliders;
    };
    struct AlertRow {
        UUID id;
        std::string symbol;
        QColor symbolColor;
        std::string message;
        std::string time;
        bool operator==(const AlertRow&) const = default;
    };
    struct Log {
        std::string title;
        std::string exportCSVText;
        std::string exportJSONText;
        std::string clearText;
        bool showsClear = false;
        std::vector<AlertRow> rows;
        /// Shown instead of the rows while there are no alerts.
        std::string emptyText;
    };

    static Sampling sampling(const KesraAppConfiguration& config, VexoLanguage language);
    static bool isPresetSelected(double stored, double preset);
    static Behavior behavior(const KesraAppConfiguration& config, bool launchAtLoginEnabled, VexoLanguage language);
    static Thresholds thresholds(const KesraAppConfiguration& config, VexoLanguage language);
    /// The settings after a slider moved: the three real thresholds take the value as it is, the
    /// battery threshold the nearest whole percent (halves away from zero).
    static AlertSettings withSlider(AlertSettings settings, Threshold threshold, double value);
    static Log log(const std::vector<KesraAlertEvent>& alerts, std::size_t historyCount, VexoLanguage language);
    /// Hours and minutes in the user's locale.
    static std::string timeText(Date date);
};

}  // namespace vexo
