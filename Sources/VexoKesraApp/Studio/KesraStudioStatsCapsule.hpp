#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"

namespace vexo {

/// The header's live stats: label and value pairs (9.5-point bold muted label, 11-point bold
/// monospaced value in the entry's colour) on a `surface2` capsule with a `borderSubtle` edge.
/// Given less than its full width (a narrow window), it shows as many leading entries as fit and
/// ends its capsule after the last one, so it never runs under what stands beside it.
class KesraStudioStatsCapsule : public QWidget {
public:
    static constexpr double kEntrySpacing = 11;
    static constexpr double kPairSpacing = 4;
    static constexpr double kHorizontalPadding = 11;
    static constexpr double kVerticalPadding = 5;

    explicit KesraStudioStatsCapsule(QWidget* parent = nullptr);

    const std::vector<KesraStudioHeaderPresenter::Stat>& stats() const { return stats_; }
    void setStats(std::vector<KesraStudioHeaderPresenter::Stat> stats);
    /// All entries.
    QSize sizeHint() const override { return sizeHint_; }
    /// The first entry alone.
    QSize minimumSizeHint() const override;

    /// How many leading entries the current width shows (at least one while there are any).
    std::size_t shownCount() const;
    /// The width of the capsule drawn for those entries, from the leading edge.
    double shownWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The capsule's width with the first `count` entries.
    double widthFor(std::size_t count) const;

    std::vector<KesraStudioHeaderPresenter::Stat> stats_;
    /// Each entry's label, spacing and value, measured once per change of the stats.
    std::vector<double> pairWidths_;
    double height_ = 0;
    QSize sizeHint_;
};

}  // namespace vexo
