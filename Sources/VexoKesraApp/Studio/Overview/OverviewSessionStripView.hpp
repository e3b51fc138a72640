#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewSessionStripPresenter.hpp"

namespace vexo {

class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class KesraViewThatFits;

/// The session analytics strip's content (the page puts it into its glass card): one row when it
/// fits (header, divider, the four pills, the reset button), else the header and reset button
/// above a grid of the pills.
class OverviewSessionStripView : public QWidget {
public:
    explicit OverviewSessionStripView(QWidget* parent = nullptr);

    bool setModel(const OverviewSessionStripPresenter::Model& model);
    /// Called by the reset button.
    std::function<void()> onReset;

    KesraViewThatFits* arrangements() const { return fits_; }
    /// The reset button of the arrangement shown.
    KesraSymbolButton* resetButton() const;

private:
    /// One arrangement's widgets.
    struct Parts {
        KesraSymbolLabel* title = nullptr;
        KesraTextLabel* duration = nullptr;
        struct Pill {
            KesraTextLabel* title = nullptr;
            KesraTextLabel* value = nullptr;
            KesraTextLabel* sub = nullptr;
        };
        std::array<Pill, 4> pills{};
        KesraSymbolButton* reset = nullptr;
    };
    QWidget* makeHeader(Parts& parts, QWidget* parent);
    QWidget* makePill(Parts::Pill& pill, QWidget* parent);
    KesraSymbolButton* makeReset(QWidget* parent);
    void apply(Parts& parts, const OverviewSessionStripPresenter::Model& model);

    std::optional<OverviewSessionStripPresenter::Model> model_;
    Parts wide_;
    Parts narrow_;
    KesraViewThatFits* fits_;
};

}  // namespace vexo
