#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorPresenter.hpp"

namespace vexo {

class KesraCapsuleBadge;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;

/// The overview's sleep-blocker inspector: the count of power assertions that keep the machine
/// awake and a row for each of the first eight, with freeze or resume and quit. It observes the
/// view model itself.
class PowerAssertionsInspectorCard : public QWidget {
public:
    explicit PowerAssertionsInspectorCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~PowerAssertionsInspectorCard() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    const std::optional<PowerAssertionsInspectorPresenter::Model>& model() const { return model_; }
    /// The buttons of the row at `index`, when shown.
    KesraSymbolButton* freezeButton(std::size_t index) const;
    KesraSymbolButton* quitButton(std::size_t index) const;

private:
    struct Row {
        QWidget* box = nullptr;
        KesraSymbolLabel* kind = nullptr;
        KesraTextLabel* name = nullptr;
        KesraTextLabel* pid = nullptr;
        KesraCapsuleBadge* type = nullptr;
        KesraTextLabel* assertion = nullptr;
        KesraTextLabel* held = nullptr;
        KesraSymbolButton* freeze = nullptr;
        KesraSymbolButton* quit = nullptr;
    };
    void refresh();
    void apply(const PowerAssertionsInspectorPresenter::Model& model);

    KesraStudioViewModel& viewModel_;
    std::optional<PowerAssertionsInspectorPresenter::Model> model_;
    KesraSymbolLabel* title_ = nullptr;
    KesraCapsuleBadge* badge_ = nullptr;
    KesraTextLabel* description_ = nullptr;
    QWidget* emptyBox_ = nullptr;
    KesraTextLabel* empty_ = nullptr;
    std::array<Row, PowerAssertionsInspectorPresenter::rowLimit> rows_{};
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
