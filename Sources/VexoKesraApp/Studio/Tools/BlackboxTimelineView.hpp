#pragma once

#include <vector>

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class KesraFilledPanel;
class KesraGlassButton;
class KesraMultiSeriesChartView;
class KesraRefreshScheduler;
class KesraSegmentedPicker;
class KesraStudioViewModel;
class KesraSymbolLabel;
class KesraTextLabel;
class VexoGlassCard;

/// The Studio's 24-hour blackbox page: the window choice with the snapshot, export and clear
/// buttons, four summary tiles, the timeline of temperature, CPU load and battery, the processes
/// most often blamed and the newest minutes. A pure view over the view model's blackbox records
/// and report; every action is a view-model command. Shown, it asks the view model to reload.
class BlackboxTimelineView : public QWidget {
public:
    explicit BlackboxTimelineView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~BlackboxTimelineView() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    KesraSegmentedPicker* windowPicker() const { return picker_; }
    KesraGlassButton* snapshotButton() const { return snapshot_; }
    KesraGlassButton* exportButton() const { return export_; }
    KesraGlassButton* clearButton() const { return clear_; }
    KesraMultiSeriesChartView* chart() const { return chart_; }
    /// The culprit card; hidden while the report names no process.
    VexoGlassCard* culpritCard() const { return culpritCard_; }
    /// Minute-log rows shown, newest first.
    int minuteRowCount() const;

    struct Tile;
    struct CulpritRow;
    struct MinuteRow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    QScrollArea* scroll_;
    KesraSymbolLabel* title_;
    KesraTextLabel* subtitle_;
    KesraSegmentedPicker* picker_;
    KesraGlassButton* snapshot_;
    KesraGlassButton* export_;
    KesraGlassButton* clear_;
    std::vector<Tile*> tiles_;
    KesraTextLabel* chartTitle_;
    std::vector<KesraTextLabel*> legendLabels_;
    std::vector<QWidget*> legendDots_;
    QWidget* chartEmpty_;
    KesraTextLabel* chartEmptyText_;
    QWidget* chartBody_;
    KesraMultiSeriesChartView* chart_;
    KesraTextLabel* firstTime_;
    KesraTextLabel* lastTime_;
    VexoGlassCard* culpritCard_;
    KesraSymbolLabel* culpritTitle_;
    QVBoxLayout* culpritRows_;
    std::vector<CulpritRow*> culprits_;
    KesraSymbolLabel* logTitle_;
    KesraTextLabel* logCount_;
    QVBoxLayout* minuteRows_;
    std::vector<MinuteRow*> minutes_;
    KesraTextLabel* noMinutes_;
    QWidget* noMinutesBox_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
