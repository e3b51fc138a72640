#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QPixmap>
#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersPresenter.hpp"

namespace vexo {

class KesraSegmentedPicker;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class KesraViewThatFits;
class OverviewConsumerRow;

/// The actionable top consumers card's content (the page puts it into its glass card): title and
/// sort picker (side by side when they fit), then up to eight process rows, 10 points apart, or
/// the sampling text while the chosen list is empty. Rows are kept and refreshed in place.
class OverviewTopConsumersCardView : public QWidget {
public:
    explicit OverviewTopConsumersCardView(QWidget* parent = nullptr);
    ~OverviewTopConsumersCardView() override;

    bool setModel(const OverviewTopConsumersPresenter::Model& model);

    /// The picker chose a sort mode.
    std::function<void(int mode)> onSortMode;
    std::function<void(const TopProcessEntry&)> onToggleSuspend;
    std::function<void(const TopProcessEntry&)> onForceKill;
    /// The secondary click on a row, at a global position.
    std::function<void(const TopProcessEntry&, QPoint globalPosition)> onContextMenu;
    /// A process's 20-point icon; absent: the terminal symbol.
    std::function<QPixmap(const TopProcessEntry&)> iconFor;

    KesraViewThatFits* header() const { return fits_; }
    KesraSegmentedPicker* sortPicker() const;
    /// The row widgets shown, in order.
    std::vector<OverviewConsumerRow*> shownRows() const;
    KesraTextLabel* emptyText() const { return empty_; }

private:
    struct Title {
        KesraSymbolLabel* label = nullptr;
        KesraTextLabel* help = nullptr;
        KesraSegmentedPicker* picker = nullptr;
    };
    QWidget* makeTitle(Title& parts, QWidget* parent);
    KesraSegmentedPicker* makePicker(QWidget* parent);

    std::optional<OverviewTopConsumersPresenter::Model> model_;
    Title wide_;
    Title narrow_;
    KesraViewThatFits* fits_;
    QWidget* emptyBox_;
    KesraTextLabel* empty_;
    std::array<OverviewConsumerRow*, OverviewTopConsumersPresenter::rowLimit> rows_{};
};

/// One process row of the top consumers card.
class OverviewConsumerRow : public QWidget {
public:
    explicit OverviewConsumerRow(OverviewTopConsumersCardView& card, QWidget* parent = nullptr);

    void setRow(const OverviewTopConsumersPresenter::Row& row);
    const std::optional<OverviewTopConsumersPresenter::Row>& row() const { return row_; }
    KesraSymbolButton* freezeButton() const { return freeze_; }
    KesraSymbolButton* killButton() const { return kill_; }
    QWidget* protectedSpacer() const { return spacer_; }
    KesraTextLabel* frozenBadge() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    OverviewTopConsumersCardView& card_;
    std::optional<OverviewTopConsumersPresenter::Row> row_;
    QWidget* icon_;
    KesraTextLabel* name_;
    QWidget* badge_;
    KesraTextLabel* badgeText_;
    KesraTextLabel* detail_;
    std::array<KesraTextLabel*, 4> columns_{};
    KesraSymbolButton* freeze_;
    KesraSymbolButton* kill_;
    QWidget* spacer_;
};

}  // namespace vexo
