#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"

class QVBoxLayout;

namespace vexo {

class AnimatedFanIconView;
class KesraBarMeterView;
class KesraSymbolLabel;
class KesraTextLabel;

/// The fans card's content: the header with the fan count, then one live row per fan (turning
/// icon, name and limits, speed and percentage, a bar), or the no-fans message.
class ThermalFansCardView : public QWidget {
public:
    struct RowWidgets {
        QWidget* root = nullptr;
        AnimatedFanIconView* icon = nullptr;
        KesraTextLabel* name = nullptr;
        KesraTextLabel* limits = nullptr;
        KesraTextLabel* speed = nullptr;
        KesraTextLabel* percent = nullptr;
        KesraBarMeterView* bar = nullptr;
    };

    explicit ThermalFansCardView(QWidget* parent = nullptr);

    void setModel(const ThermalPowerPresenter::FansCard& model);

    KesraSymbolLabel* title() const { return title_; }
    KesraTextLabel* count() const { return count_; }
    QWidget* emptyState() const { return empty_; }
    /// The rows in use, in fan order.
    std::vector<RowWidgets> rows() const;

private:
    RowWidgets makeRow();

    KesraSymbolLabel* title_;
    KesraTextLabel* count_;
    QWidget* empty_;
    KesraTextLabel* emptyText_;
    QVBoxLayout* rowsLayout_;
    std::vector<RowWidgets> rows_;
    std::size_t shown_ = 0;
};

}  // namespace vexo
