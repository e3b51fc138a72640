#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"

namespace vexo {

class KesraStudioViewModel;

/// What the Studio's header bar shows: the chip capsule, the conditional status buttons, the
/// live stats capsule and the two switches.
struct KesraStudioHeaderPresenter {
    /// One entry of the stats capsule.
    struct Stat {
        std::string label;
        std::string value;
        QColor color;
        bool operator==(const Stat&) const = default;
    };

    struct Model {
        std::string chipName;
        QColor accent;
        /// "Resume n Frozen" while processes are frozen.
        std::optional<std::string> resumeText;
        /// The number of alerts while there are any.
        std::optional<std::string> alertText;
        /// VexoMemra is installed: the virtual-memory pill stands in the row.
        bool showsVirtualMemoryPill = false;
        /// "VexoHalt: n Frozen" while VexoHalt reports problem applications.
        std::optional<std::string> haltText;
        std::vector<Stat> stats;
        std::string hudSwitchText;
        std::string hudSwitchSymbol;
        bool hudSwitchActive = false;
        std::string pauseSymbol;
        std::string pauseHelp;
        bool pauseActive = false;
        bool operator==(const Model&) const = default;
    };

    /// CPU, CLK (only with a clock), RAM, TMP and GPU of the snapshot. The CPU colour compares the
    /// unrounded load (danger from 88, warning from 70, else the palette's accent).
    static std::vector<Stat> stats(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config);
    static std::string resumeText(std::size_t frozenCount, VexoLanguage language);
    static std::optional<std::string> haltText(const std::optional<VexoHaltLiveStatus>& status, VexoLanguage language);

    static Model present(const KesraStudioViewModel& viewModel);
};

}  // namespace vexo
