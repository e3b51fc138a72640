#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/SegmentedProgressBarView.hpp"
#include "VexoKesraCore/Models/MemorySnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// What the memory side of the memory and storage page shows: the unified-memory breakdown card
/// (summary line, pressure badge, stacked bar, legend tiles) and the swap and paging card. Every
/// text is finished (translated, formatted in the C locale).
struct MemorySidePresenter {
    struct LegendTile {
        std::string title;
        std::string value;
        QColor dot;
        bool operator==(const LegendTile&) const = default;
    };
    struct Badge {
        std::string text;
        QColor color;
        bool operator==(const Badge&) const = default;
    };
    struct Breakdown {
        std::string title;
        std::string summary;
        Badge pressure;
        std::vector<SegmentedProgressBarView::Segment> segments;
        std::vector<LegendTile> legend;
    };
    /// One of the two paging columns.
    struct Rate {
        std::string title;
        std::string value;
        QColor valueColor;
        bool operator==(const Rate&) const = default;
    };
    struct SwapPaging {
        std::string swapTitle;
        std::string swapValue;
        QColor swapValueColor;
        double swapProgress = 0;
        Rate pageIns;
        Rate pageOuts;
    };

    /// Mint: application memory.
    static QColor mint();
    /// Sky blue: cached files.
    static QColor skyBlue();

    /// Swap used above this many bytes is drawn in the warning colour.
    static constexpr std::int64_t swapWarningBytes = 4'000'000'000;
    /// Page-outs per second above this are drawn in the danger colour.
    static constexpr double pageOutDangerRate = 50;

    static Breakdown breakdown(const MemorySnapshot& memory, bool isVexoMemraInstalled,
                               const VexoVirtualMemorySummary& summary, VexoLanguage language);
    /// "<used> / <total> (P%)", followed by " • Virtual RAM: …" while VexoMemra is installed and
    /// has virtual space allocated.
    static std::string summaryLine(const MemorySnapshot& memory, bool isVexoMemraInstalled,
                                   const VexoVirtualMemorySummary& summary, VexoLanguage language);
    /// `totalBytes` as a double, raised to 1 when smaller.
    static double segmentDivisor(std::int64_t totalBytes);
    static std::vector<SegmentedProgressBarView::Segment> segments(const MemorySnapshot& memory);
    static Badge pressureBadge(MemoryPressureLevel level, VexoLanguage language);

    static SwapPaging swapPaging(const MemorySnapshot& memory, VexoLanguage language);
    /// A rate as "%.0f /s" (printf rounding); "--" when not a number.
    static std::string rateText(double perSecond);
};

}  // namespace vexo
