#pragma once

#include <functional>

#include <QColor>
#include <QSlider>

namespace vexo {

/// A horizontal slider over `minimum`…`maximum` in steps of `step`, drawn as a thin capsule
/// track filled in its tint up to a white knob. A move by the user calls `onChange` with the new
/// value; `setStoredValue` shows a stored value (on its nearest step) without calling it.
class HardwareStepSlider : public QSlider {
public:
    HardwareStepSlider(double minimum, double maximum, double step, const QColor& tint, QWidget* parent = nullptr);

    /// The value of the knob's position.
    double steppedValue() const;
    void setStoredValue(double value);

    std::function<void(double)> onChange;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double step_;
    QColor tint_;
};

}  // namespace vexo
