#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardPresenter.hpp"

namespace vexo {

class KesraStudioViewModel;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class KesraViewThatFits;

/// The thermal stress benchmark card: title, explanation and peaks beside the 15 s and 30 s run
/// buttons, or the countdown and the stop button while a run lasts; below the description when
/// the card is too narrow for both side by side. The buttons call the view model's benchmark
/// commands; the card itself times nothing.
class ThermalBenchmarkCardView : public QWidget {
public:
    explicit ThermalBenchmarkCardView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    /// One arrangement's widgets (the wide and the narrow one are both kept up to date).
    struct Arrangement {
        QWidget* root = nullptr;
        KesraSymbolLabel* title = nullptr;
        KesraTextLabel* explanation = nullptr;
        QWidget* results = nullptr;
        std::array<KesraTextLabel*, 2> resultTexts{};
        QWidget* idleButtons = nullptr;
        KesraSymbolButton* shortRun = nullptr;
        KesraSymbolButton* longRun = nullptr;
        QWidget* runningButtons = nullptr;
        KesraTextLabel* countdown = nullptr;
        KesraSymbolButton* stop = nullptr;
    };
    /// The arrangement on screen.
    const Arrangement& shown() const;
    const Arrangement& wide() const { return wide_; }
    const Arrangement& narrow() const { return narrow_; }
    KesraViewThatFits* fits() const { return fits_; }

private:
    Arrangement build(bool isWide);
    void apply(Arrangement& arrangement, const ThermalBenchmarkCardPresenter::Model& model);

    KesraStudioViewModel& viewModel_;
    Arrangement wide_;
    Arrangement narrow_;
    KesraViewThatFits* fits_;
    std::optional<ThermalBenchmarkCardPresenter::Model> model_;
};

}  // namespace vexo
