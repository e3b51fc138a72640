#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

class KesraStudioViewModel;

/// What the Studio's sidebar shows: the nine navigation rows with their badges, the floating-HUD
/// card and the machine card with the two sibling buttons.
struct KesraStudioSidebarPresenter {
    struct Row {
        KesraStudioTab tab;
        std::string symbol;
        std::string title;
        /// Drawn only from 1 on.
        std::int64_t badge = 0;
        bool isSelected = false;
        bool operator==(const Row&) const = default;
    };

    struct Sibling {
        std::string name;
        bool isLive = false;
        bool isEnabled = false;
        bool operator==(const Sibling&) const = default;
    };

    struct Model {
        std::vector<Row> rows;
        QColor accent;
        // The floating-HUD card.
        std::string hudTitle;
        bool hudEnabled = false;
        std::string anchorText;
        std::string layoutText;
        std::optional<std::string> appAwareText;
        std::string snapText;
        bool snapActive = false;
        std::string lockSymbol;
        bool lockActive = false;
        // The machine card.
        std::string modelText;
        std::string coresText;
        std::string uptimeText;
        std::optional<std::string> virtualMemoryText;
        Sibling memra;
        Sibling halt;
        bool operator==(const Model&) const = default;
    };

    /// The sidebar's width for the window's content width: 236 from 1060 points on, else 196.
    static double width(double contentWidth);

    /// The nine rows in page order. Badges: the blackbox's minute records, the flight recorder's
    /// 1 while recording (else its saved runs), the alerts.
    static std::vector<Row> rows(KesraStudioTab selected, VexoLanguage language, std::int64_t blackboxRecords,
                                 bool isRecording, std::int64_t flightRuns, std::int64_t alerts);
    /// "Uptime: " and the duration: minutes and seconds below an hour, else hours, minutes and seconds.
    static std::string uptimeText(double uptimeSeconds);

    /// Whether a sibling is installed; absent asks the suite catalogue.
    static Model present(const KesraStudioViewModel& viewModel,
                         const std::function<bool(bool memra)>& isSiblingInstalled = {});
};

}  // namespace vexo
