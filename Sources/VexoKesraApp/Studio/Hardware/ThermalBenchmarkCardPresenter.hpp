#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The thermal stress benchmark card: what it shows for the view model's benchmark state. The
/// card times nothing itself; the countdown and the peaks are the view model's.
struct ThermalBenchmarkCardPresenter {
    struct Inputs {
        bool isRunning{};
        std::int64_t remainingSeconds{};
        std::optional<double> peakTempC;
        std::optional<double> peakMHz;
        std::int64_t totalCores{};
        const KesraAppConfiguration& config;
        VexoLanguage language;
    };
    struct Result {
        std::string text;
        QColor color;
        bool operator==(const Result&) const = default;
    };
    struct Model {
        std::string title;
        QColor titleColor;
        std::string explanation;
        /// Empty: no results row.
        std::vector<Result> results;
        bool isRunning{};
        /// "12s" while running.
        std::string countdown;
        std::string shortRun;
        std::string longRun;
        std::string stop;
        bool operator==(const Model&) const = default;
    };

    static constexpr std::int64_t shortRunSeconds = 15;
    static constexpr std::int64_t longRunSeconds = 30;

    static Model present(const Inputs& inputs);
};

}  // namespace vexo
