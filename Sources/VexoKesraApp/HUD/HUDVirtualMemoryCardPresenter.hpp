#pragma once

#include <optional>
#include <string>

#include <QColor>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// The HUD's virtual-memory card: swap, VexoMemra's disk pools, sparse disks and RAM disks, and
/// its frozen applications, from the suite's virtual-memory summary.
struct HUDVirtualMemoryCardPresenter {
    struct Detail {
        /// "Swap " and the used swap.
        std::string swapText;
        /// "• <sparse disk> <used>/<size>" or "• Pool <used>/<size>"; absent without either.
        std::optional<std::string> areaText;
        QColor areaColor;
        /// A sparse disk's name may be long: it is shortened in the middle.
        bool areaTruncatesMiddle = false;
        /// "❄︎ " and the number of frozen applications; absent without any.
        std::optional<std::string> frozenText;
        bool operator==(const Detail&) const = default;
    };

    struct Model {
        QColor tint;
        std::string title;
        /// "Standby" without any virtual memory, else "<used> / <total> (<percent>%)".
        std::string valueText;
        double valuePoints{};
        /// The bar's filled share, 0…1.
        double fillFraction{};
        /// The fill is at least this wide (4 points once anything is used).
        double minimumFill{};
        std::optional<Detail> detail;
        bool operator==(const Model&) const = default;
    };

    /// `compact`: the compact card's form (smaller value, detail line only with VexoMemra's areas).
    static Model present(const VexoVirtualMemorySummary& summary, bool compact, VexoLanguage language);
};

}  // namespace vexo
