#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"

namespace vexo {

/// The header's live stats: label and value pairs (9.5-point bold muted label, 11-point bold
/// monospaced value in the entry's colour) on a `surface2` capsule with a `borderSubtle` edge.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The size the stats need, measured once per change of them.
    QSize measuredSize() const;

    std::vector<KesraStudioHeaderPresenter::Stat> stats_;
    QSize sizeHint_;
};

}  // namespace vexo
