#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"

namespace vexo {

/// The header's live stats: label and value pairs (9.5-point bold muted label, 11-point bold
/// monospaced value in the entry's colour) on a `surface2` capsule with a `borderSubtle` edge.
/// Always at its full width with every entry; where the header is short of room, its status row
/// scrolls sideways to it.
class KesraStudioStatsCapsule : public QWidget {
public:
    static constexpr double kEntrySpacing = 11;
    static constexpr double kPairSpacing = 4;
    static constexpr double kHorizontalPadding = 11;
    static constexpr double kVerticalPadding = 5;

    explicit KesraStudioStatsCapsule(QWidget* parent = nullptr);

    const std::vector<KesraStudioHeaderPresenter::Stat>& stats() const { return stats_; }
    void setStats(std::vector<KesraStudioHeaderPresenter::Stat> stats);
    QSize sizeHint() const override { return sizeHint_; }
    QSize minimumSizeHint() const override { return sizeHint_; }
    /// Where entry `index` (label, spacing and value) stands, in the capsule's coordinates.
    QRectF entryRect(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<KesraStudioHeaderPresenter::Stat> stats_;
    /// Each entry's label, spacing and value, measured once per change of the stats.
    std::vector<double> pairWidths_;
    double height_ = 0;
    QSize sizeHint_;
};

}  // namespace vexo
