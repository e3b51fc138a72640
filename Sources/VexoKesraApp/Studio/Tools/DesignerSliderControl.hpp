#pragma once

#include <functional>

#include <QColor>
#include <QString>

#include "VexoKesraApp/Views/KesraFilledPanel.hpp"

class QSlider;

namespace vexo {

class KesraTextLabel;

/// The designer's slider row: a title and the value text (in the accent) above a continuous
/// slider tinted with the accent, on a small `surface1` panel. Every move of the slider, also
/// while dragging, calls `onChange` with the value; the caller writes the bound setting and
/// formats the value text again on its next refresh.
class DesignerSliderControl : public KesraFilledPanel {
public:
    /// Positions across the range; fine enough that a drag reads as continuous.
    static constexpr int kSteps = 10000;

    explicit DesignerSliderControl(QWidget* parent = nullptr);

    void setModel(const QString& title, const QString& valueText, double value, double minimum, double maximum,
                  const QColor& accent);

    std::function<void(double)> onChange;

    QString title() const;
    QString valueText() const;
    QSlider* slider() const { return slider_; }
    /// The value a slider position stands for.
    double valueAt(int position) const;

private:
    KesraTextLabel* title_;
    KesraTextLabel* value_;
    QSlider* slider_;
    double minimum_ = 0;
    double maximum_ = 1;
    QColor accent_;
};

}  // namespace vexo
