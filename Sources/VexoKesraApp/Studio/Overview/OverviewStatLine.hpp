#pragma once

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"

namespace vexo {

class KesraTextLabel;

/// One label and value row of the hero cards: the label at the leading edge, a flexible gap, the
/// value at the trailing edge on one line (cut when too long).
class OverviewStatLine : public QWidget {
public:
    explicit OverviewStatLine(QWidget* parent = nullptr);

    void setLine(const OverviewHeroCardsPresenter::StatLine& line);
    KesraTextLabel* labelText() const { return label_; }
    KesraTextLabel* valueText() const { return value_; }

private:
    KesraTextLabel* label_;
    KesraTextLabel* value_;
};

}  // namespace vexo
