#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorPresenter.hpp"

namespace vexo {

class KesraCapsuleBadge;
class KesraRadialGaugeView;
class KesraSymbolButton;
class KesraTextLabel;
class KesraViewThatFits;

/// The health advisor's content (the page puts it into its glass card): the score ring with the
/// status and the first finding, and the remedy buttons beside it on one row when that fits,
/// else flowing on rows below it.
class OverviewHealthAdvisorView : public QWidget {
public:
    static constexpr std::size_t maximumButtons = 7;

    explicit OverviewHealthAdvisorView(QWidget* parent = nullptr);

    bool setModel(const OverviewHealthAdvisorPresenter::Model& model);
    const std::optional<OverviewHealthAdvisorPresenter::Model>& model() const { return model_; }
    /// Called with the button's part of the model when a remedy is pressed.
    std::function<void(const OverviewHealthAdvisorPresenter::Button&)> onAction;

    KesraViewThatFits* arrangements() const { return fits_; }
    /// The shown arrangement's button at `index` (in model order).
    KesraSymbolButton* button(std::size_t index) const;

private:
    struct Parts {
        KesraRadialGaugeView* ring = nullptr;
        KesraTextLabel* heading = nullptr;
        KesraCapsuleBadge* status = nullptr;
        KesraTextLabel* insightTitle = nullptr;
        KesraTextLabel* insightDetail = nullptr;
        std::array<KesraSymbolButton*, maximumButtons> buttons{};
    };
    QWidget* makeLead(Parts& parts, QWidget* parent);
    void makeButtons(Parts& parts, QWidget* parent);
    void apply(Parts& parts, const OverviewHealthAdvisorPresenter::Model& model);

    std::optional<OverviewHealthAdvisorPresenter::Model> model_;
    Parts wide_;
    Parts narrow_;
    KesraViewThatFits* fits_;
};

}  // namespace vexo
