#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"

class QHBoxLayout;
class QScrollArea;

namespace vexo {

class KesraSymbolButton;
class KesraTextLabel;

/// A designer card's metric order strip: its title above a sideways-scrolling row of capsule
/// chips in list order, each with arrows that move its metric one place left or right (none
/// before the first, none after the last). The arrows call `onMove` with the metric and −1 or +1.
class MetricReorderStrip : public QWidget {
public:
    explicit MetricReorderStrip(QWidget* parent = nullptr);
    ~MetricReorderStrip() override;

    void setModel(const HUDDesignerControlsPresenter::Strip& strip, const QColor& accent);

    std::function<void(KesraMetricKind, int)> onMove;

    QString title() const;
    int chipCount() const { return shown_; }
    QString chipCode(int index) const;
    /// The arrows of a chip; null where the chip has none.
    KesraSymbolButton* leftArrow(int index) const;
    KesraSymbolButton* rightArrow(int index) const;

    struct Chip;

private:
    KesraTextLabel* title_;
    QScrollArea* scroll_;
    QHBoxLayout* row_;
    std::vector<Chip*> chips_;
    int shown_ = 0;
};

}  // namespace vexo
