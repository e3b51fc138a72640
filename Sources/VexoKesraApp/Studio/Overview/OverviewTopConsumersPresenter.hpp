#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The actionable top consumers card: the eight busiest processes by the chosen measure, with
/// freeze or resume and force-kill buttons on every process that may be touched.
struct OverviewTopConsumersPresenter {
    static constexpr std::size_t rowLimit = 8;
    /// The blank that stands for the buttons of a protected row, so the columns stay aligned.
    static constexpr int protectedSpacerWidth = 52;

    struct Column {
        std::string text;
        KesraFontDescriptor font;
        QColor color;
        int width = 0;
        bool operator==(const Column&) const = default;
    };
    struct Row {
        TopProcessEntry entry;
        std::string name;
        bool frozen = false;
        bool isProtected = false;
        /// Shown only while frozen.
        std::string frozenBadge;
        std::string detail;
        std::array<Column, 4> columns;
        /// Absent for a protected row.
        std::optional<KesraSymbolButton::Model> freezeButton;
        std::optional<KesraSymbolButton::Model> killButton;
        bool operator==(const Row&) const = default;
    };
    struct Model {
        std::string title;
        std::string help;
        std::array<std::string, 4> segments;
        /// None for a sort mode outside 0…3.
        std::optional<int> selectedSegment;
        std::vector<Row> rows;
        /// Shown instead of rows when the chosen list is empty.
        std::optional<std::string> emptyText;
        bool operator==(const Model&) const = default;
    };

    struct Inputs {
        const SystemKesraSnapshot& snapshot;
        std::int64_t sortMode;
        const std::set<std::int32_t>& suspendedPIDs;
        VexoProductPalette palette;
        VexoLanguage language;
        std::function<bool(std::int32_t, const std::string&)> isProtected;
    };

    static Model present(const Inputs& inputs);
    /// The list a sort mode shows (the CPU list for a mode outside 0…3).
    static const std::vector<TopProcessEntry>& list(const SystemKesraSnapshot& snapshot, std::int64_t sortMode);
};

}  // namespace vexo
