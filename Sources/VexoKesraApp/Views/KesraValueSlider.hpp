#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

namespace vexo {

/// A horizontal slider over a range of real numbers: a thin capsule track, the part before the
/// knob in the tint, and a round white knob. Dragging or clicking calls `onChange` with the value
/// under the pointer (snapped to `step` when one is set); the owner stores it and shows the stored
/// value on its next refresh, so a value outside the range is drawn at the nearer end.
class KesraValueSlider : public QWidget {
public:
    static constexpr int kHeight = 18;
    static constexpr double kKnobSide = 14;

    KesraValueSlider(double minimum, double maximum, const QColor& tint, QWidget* parent = nullptr);

    double value() const { return value_; }
    /// Shows a value without calling `onChange`.
    void setValue(double value);
    void setRange(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    /// 0: continuous.
    void setStep(double step) { step_ = step; }
    void setTint(const QColor& tint);

    /// The value a pointer at `x` picks, and the x of a value (for tests).
    double valueAt(double x) const;
    double positionOf(double value) const;

    std::function<void(double)> onChange;

    QSize sizeHint() const override { return {120, kHeight}; }
    QSize minimumSizeHint() const override { return {40, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(double x);
    void change(double value);

    double minimum_;
    double maximum_;
    double value_;
    double step_ = 0;
    QColor tint_;
    bool dragging_ = false;
};

}  // namespace vexo
