#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsPresenter.hpp"

namespace vexo {

class KesraCapsuleBadge;
class KesraRefreshScheduler;
class KesraSegmentedPicker;
class KesraSparklineView;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class VexoGlassCard;

/// The overview's network card: ping to a preset resolver with jitter and loss, local address,
/// VPN and DNS, the recent round trips, and the six busiest network apps with freeze and resume.
/// It observes the view model itself; its two controls write the latency probe's settings.
class NetworkLatencyAndTopAppsCard : public QWidget {
public:
    explicit NetworkLatencyAndTopAppsCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~NetworkLatencyAndTopAppsCard() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    const std::optional<NetworkLatencyAndTopAppsPresenter::Model>& model() const { return model_; }
    KesraSegmentedPicker* targetPicker() const { return picker_; }
    KesraSwitchToggle* pingSwitch() const { return ping_; }
    QWidget* history() const { return history_; }
    /// The freeze button of the app row at `index`, when shown.
    KesraSymbolButton* freezeButton(std::size_t index) const;

private:
    struct Tile {
        KesraTextLabel* title = nullptr;
        KesraTextLabel* value = nullptr;
        KesraTextLabel* sub = nullptr;
    };
    struct AppRow {
        QWidget* box = nullptr;
        KesraTextLabel* name = nullptr;
        KesraTextLabel* pid = nullptr;
        KesraTextLabel* download = nullptr;
        KesraTextLabel* upload = nullptr;
        KesraTextLabel* total = nullptr;
        KesraSymbolButton* freeze = nullptr;
    };
    void refresh();
    void apply(const NetworkLatencyAndTopAppsPresenter::Model& model);

    KesraStudioViewModel& viewModel_;
    std::optional<NetworkLatencyAndTopAppsPresenter::Model> model_;
    QWidget* content_;
    KesraSymbolLabel* title_ = nullptr;
    KesraCapsuleBadge* vpn_ = nullptr;
    KesraSegmentedPicker* picker_ = nullptr;
    KesraSwitchToggle* ping_ = nullptr;
    std::array<Tile, 4> tiles_{};
    QWidget* history_ = nullptr;
    KesraTextLabel* historyCaption_ = nullptr;
    KesraSparklineView* sparkline_ = nullptr;
    KesraTextLabel* appsTitle_ = nullptr;
    QWidget* emptyBox_ = nullptr;
    KesraTextLabel* empty_ = nullptr;
    std::array<AppRow, NetworkLatencyAndTopAppsPresenter::appLimit> apps_{};
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
