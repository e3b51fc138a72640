#pragma once

#include <optional>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraTextLabel;

/// One core of the per-core matrix: "Core n" and its load over a 6-point bar in the tile colour.
class CoreLoadTileView : public KesraFilledPanel {
public:
    explicit CoreLoadTileView(QWidget* parent = nullptr);

    void setTile(const CPUGPUDetailPresenter::CoreTile& tile);
    KesraTextLabel* titleLabel() const { return title_; }
    KesraTextLabel* percentLabel() const { return percent_; }
    KesraBarMeterView* bar() const { return bar_; }

private:
    KesraTextLabel* title_;
    KesraTextLabel* percent_;
    KesraBarMeterView* bar_;
    std::optional<CPUGPUDetailPresenter::CoreTile> tile_;
};

}  // namespace vexo
