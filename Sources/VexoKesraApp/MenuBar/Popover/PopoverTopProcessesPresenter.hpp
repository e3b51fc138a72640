#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's "Top Consumers": the sort picker and at most five rows of the chosen list, with
/// their figures, the PAUSED badge and the freeze or resume button.
struct PopoverTopProcessesPresenter {
    static constexpr std::size_t maxRows = 5;
    /// The picker's segments: values 0 to 3.
    static constexpr std::array<const char*, 4> segments{"CPU", "RAM", "Disk", "PWR"};

    /// How a figure is set: the CPU percentage (10.5 semibold, 46 wide), the memory (10 regular,
    /// 58 wide), or the one figure of the disk and energy modes (10 semibold).
    enum class FigureStyle { cpu, memory, single };

    struct Figure {
        std::string text;
        QColor color;
        FigureStyle style;

        bool operator==(const Figure&) const = default;
    };

    struct Row {
        TopProcessEntry process;
        /// The process's name as it is shown.
        std::string name;
        bool isPaused;
        std::vector<Figure> figures;
        /// The freeze or resume button; none for a protected process.
        bool showsButton;
        std::string buttonSymbol;
        QColor buttonColor;
        std::string buttonHelp;

        bool operator==(const Row&) const = default;
    };

    struct Model {
        std::string title;
        std::int64_t sortMode;
        std::vector<Row> rows;

        bool operator==(const Model&) const = default;
    };

    /// `isProtected`: whether the process commands refuse a process (no button for it).
    static Model present(const SystemKesraSnapshot& snapshot, std::int64_t sortMode,
                         const std::set<std::int32_t>& suspendedPIDs, const KesraAppConfiguration& config,
                         const std::function<bool(const TopProcessEntry&)>& isProtected, VexoLanguage language);
};

}  // namespace vexo
