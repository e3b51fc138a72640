#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewTimelinePresenter.hpp"

namespace vexo {

class KesraMultiSeriesChartView;
class KesraSegmentedPicker;
class KesraSymbolButton;
class KesraTextLabel;
class KesraViewThatFits;

/// The timeline card's content (the page puts it into its glass card): the header (title, legend,
/// window picker and collapse button on one row when that fits, else on two), and below it the
/// 145-point chart or, collapsed, one line of the latest values.
class OverviewTimelineCardView : public QWidget {
public:
    explicit OverviewTimelineCardView(QWidget* parent = nullptr);

    bool setModel(const OverviewTimelinePresenter::Model& model);
    /// The picker chose the window of `seconds`.
    std::function<void(double seconds)> onWindowChosen;
    /// The collapse button was pressed.
    std::function<void()> onToggleCollapse;

    KesraViewThatFits* header() const { return fits_; }
    KesraMultiSeriesChartView* chart() const { return chart_; }
    QWidget* collapsedSummary() const { return summaryPanel_; }
    /// The shown header's picker and collapse button.
    KesraSegmentedPicker* windowPicker() const;
    KesraSymbolButton* collapseButton() const;

private:
    struct Parts {
        KesraTextLabel* title = nullptr;
        KesraTextLabel* subtitle = nullptr;
        QWidget* legend = nullptr;
        std::array<KesraTextLabel*, 4> legendLabels{};
        std::array<QWidget*, 4> legendDots{};
        KesraSegmentedPicker* picker = nullptr;
        KesraSymbolButton* collapse = nullptr;
    };
    QWidget* makeTitle(Parts& parts, QWidget* parent);
    void makeLegendAndPicker(Parts& parts, QWidget* parent);
    KesraSymbolButton* makeCollapse(QWidget* parent);
    void apply(Parts& parts, const OverviewTimelinePresenter::Model& model);

    std::optional<OverviewTimelinePresenter::Model> model_;
    Parts wide_;
    Parts narrow_;
    QWidget* narrowSecondRow_ = nullptr;
    KesraViewThatFits* fits_;
    QWidget* chartHost_;
    KesraMultiSeriesChartView* chart_;
    QWidget* summaryPanel_;
    KesraTextLabel* summary_;
};

}  // namespace vexo
