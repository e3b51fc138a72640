#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/FlightRecorderPresenter.hpp"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace vexo {

class KesraAdaptiveGridLayout;
class KesraGlassButton;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class KesraSymbolLabel;
class KesraTextLabel;
class VexoGlassCard;

/// The Studio's flight recorder page: the task label and the start/stop button, the live banner
/// while a run is recorded, the side-by-side comparison of the runs picked as A and B, and the
/// saved runs. The label field and the picks belong to the page and are never saved; recording
/// and the runs belong to the view model.
class FlightRecorderView : public QWidget {
public:
    explicit FlightRecorderView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~FlightRecorderView() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QLineEdit* labelField() const { return labelField_; }
    /// Start, or Stop while recording.
    KesraGlassButton* recordButton() const { return recordButton_; }
    VexoGlassCard* bannerCard() const { return bannerCard_; }
    VexoGlassCard* comparisonCard() const { return comparisonCard_; }
    KesraSymbolLabel* comparisonHeading() const { return comparisonHeading_; }
    KesraGlassButton* clearCompareButton() const { return clearCompare_; }
    KesraGlassButton* clearAllButton() const { return clearAll_; }
    const FlightRecorderPresenter::Picks& picks() const { return picks_; }

    struct RunRow;
    struct Tile;
    /// The rows shown, in list order.
    int runRowCount() const { return shownRows_; }
    KesraGlassButton* pickAButton(int row) const;
    KesraGlassButton* pickBButton(int row) const;
    KesraGlassButton* deleteButton(int row) const;

private:
    void refresh();
    void toggleRecording();
    void pick(int row, bool baseline);
    void deleteRow(int row);

    KesraStudioViewModel& viewModel_;
    FlightRecorderPresenter::Picks picks_;
    std::vector<UUID> rowIDs_;
    int shownRows_ = 0;

    QScrollArea* scroll_;
    KesraSymbolLabel* controlTitle_;
    KesraTextLabel* controlHelp_;
    QLineEdit* labelField_;
    KesraGlassButton* recordButton_;
    VexoGlassCard* bannerCard_;
    KesraTextLabel* bannerHeading_;
    KesraTextLabel* bannerStatus_;
    std::vector<Tile*> bannerTiles_;
    VexoGlassCard* comparisonCard_;
    KesraSymbolLabel* comparisonHeading_;
    KesraGlassButton* clearCompare_;
    std::vector<Tile*> deltaTiles_;
    KesraSymbolLabel* runsHeading_;
    KesraGlassButton* clearAll_;
    QWidget* emptyRuns_;
    KesraTextLabel* emptyRunsText_;
    KesraTextLabel* tip_;
    QVBoxLayout* runRows_;
    std::vector<RunRow*> rows_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
