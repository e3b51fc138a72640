#pragma once

#include <array>
#include <string>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Services/SessionTelemetrySummary.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The session analytics strip: its title, the duration and sample line, four pills (peak CPU,
/// peak temperature, peak clock, peak power) and the reset button's help text.
struct OverviewSessionStripPresenter {
    struct Pill {
        std::string title;
        std::string value;
        std::string sub;
        QColor color;
        bool operator==(const Pill&) const = default;
    };
    struct Model {
        std::string title;
        QColor accent;
        std::string durationLine;
        std::array<Pill, 4> pills;
        std::string resetToolTip;
        bool operator==(const Model&) const = default;
    };

    static Model present(const SessionTelemetrySummary& summary, const KesraAppConfiguration& config,
                         VexoLanguage language);
    /// The duration, " • ", the count and " samples" (the line has no Turkish form of its own).
    static std::string durationLine(const SessionTelemetrySummary& summary);
};

}  // namespace vexo
