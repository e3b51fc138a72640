/*
 * Maps between an x position and a value over a track that runs between the knob's centres at
 * either end, mirrored for right to left. Pointer and arrow-key input compute a value and hand it
 * to onChange through change() without storing it. value_ moves only through setValue, so the knob
 * shows what the owner stored. paintEvent draws the track, the tinted part up to the knob, the
 * knob with a shadow, and a ring when focused.
 */
#include "VexoKesraApp/Views/KesraValueSlider.hpp"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

KesraValueSlider::KesraValueSlider(double minimum, double maximum, const QColor& tint, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), value_(minimum), tint_(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Strong focus lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

void KesraValueSlider::setValue(double value) {
    // NaN never equals itself, so a second NaN is caught separately and does not repaint on each
    // refresh.
    if (value == value_ || (std::isnan(value) && std::isnan(value_))) return;
    value_ = value;
    update();
}

void KesraValueSlider::setRange(double minimum, double maximum) {
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

void KesraValueSlider::setTint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

double KesraValueSlider::valueAt(double x) const {
    const double left = kKnobSide / 2;
    // The span is the width less one knob, at least 1 so a widget narrower than the knob never
    // divides by zero. For example, width 120 gives a span of 106; x = 60 gives (60 - 7) / 106 =
    // 0.5, which is 5 over 0 to 10.
    const double span = std::max(1.0, width() - kKnobSide);
    double fraction = std::clamp((x - left) / span, 0.0, 1.0);
    if (layoutDirection() == Qt::RightToLeft) fraction = 1 - fraction;
    double value = minimum_ + fraction * (maximum_ - minimum_);
    // For example, with step 2 a value of 5.3 gives round(2.65) = 3 steps, so 6, clamped to the
    // range.
    if (step_ > 0) value = std::clamp(minimum_ + std::round((value - minimum_) / step_) * step_, minimum_, maximum_);
    return value;
}

double KesraValueSlider::positionOf(double value) const {
    // An empty or inverted range, or a non-finite fraction such as one from NaN, puts the knob at
    // the minimum's end.
    double fraction = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (layoutDirection() == Qt::RightToLeft) fraction = 1 - fraction;
    // This is the inverse of valueAt, over the same span between knob centres.
    return kKnobSide / 2 + fraction * std::max(0.0, width() - kKnobSide);
}

void KesraValueSlider::change(double value) {
    if (onChange) onChange(value);
}

void KesraValueSlider::pick(double x) { change(valueAt(x)); }

void KesraValueSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    // Picking on press lets a click without movement set a value.
    pick(event->position().x());
}

void KesraValueSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) pick(event->position().x());
}

void KesraValueSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button's release ends the drag it started.
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void KesraValueSlider::keyPressEvent(QKeyEvent* event) {
    // Without a step, one key press moves by 1% of the range.
    const double step = step_ > 0 ? step_ : (maximum_ - minimum_) / 100;
    // Forward is Right in left-to-right and Left in right-to-left; the inequality acts as an
    // exclusive or.
    const bool forward = (event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // A value outside the range starts from the nearer end and a NaN starts from the minimum,
        // so one press always lands inside the range.
        const double base = std::isfinite(value_) ? std::clamp(value_, minimum_, maximum_) : minimum_;
        change(std::clamp(base + (forward ? step : -step), minimum_, maximum_));
        return;
    }
    // Other keys go to QWidget, for example focus movement.
    QWidget::keyPressEvent(event);
}

void KesraValueSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double trackHeight = 4;
    const double y = height() / 2.0;
    // The track reaches 2 pixels past each knob centre, so its rounded ends show past the knob.
    const QRectF track(kKnobSide / 2 - 2, y - trackHeight / 2, std::max(0.0, width() - kKnobSide + 4), trackHeight);
    VexoGlassShape::fill(painter, track, trackHeight / 2, QColor(255, 255, 255, 38));
    const double knobX = positionOf(value_);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The fill runs from the track's leading edge to the knob's centre.
    const QRectF filled = rightToLeft ? QRectF(knobX, track.top(), track.right() - knobX, trackHeight)
                                      : QRectF(track.left(), track.top(), knobX - track.left(), trackHeight);
    if (filled.width() > 0) VexoGlassShape::fill(painter, filled, trackHeight / 2, tint_);
    const QRectF knob(knobX - kKnobSide / 2, y - kKnobSide / 2, kKnobSide, kKnobSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the same circle moved 0.7 pixels down, drawn first so the knob covers all but
    // its lower edge.
    painter.drawEllipse(knob.translated(0, 0.7));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawEllipse(knob);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(tint_, 1.2));
        // The focus ring is drawn 1.5 pixels outside the knob in the tint.
        painter.drawEllipse(knob.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}

}  // namespace vexo
