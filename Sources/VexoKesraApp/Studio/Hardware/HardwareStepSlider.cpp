/*
 * Maps a real-valued range onto QSlider's integer positions, one position per step, and paints its
 * own track and knob. User moves emit valueChanged, which the constructor forwards to `onChange`
 * as position × step. `setStoredValue` converts a value back to a position with signals blocked,
 * so showing a stored value never calls `onChange`. The paint code places the knob from the same
 * integer range and mirrors it in right-to-left layouts.
 */
#include "VexoKesraApp/Studio/Hardware/HardwareStepSlider.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKesraApp/Views/KesraRounding.hpp"

namespace vexo {

namespace {

constexpr double kTrackHeight = 4;
constexpr double kKnob = 14;

}  // namespace

HardwareStepSlider::HardwareStepSlider(double minimum, double maximum, double step, const QColor& tint,
                                       QWidget* parent)
    : QSlider(Qt::Horizontal, parent), step_(step), tint_(tint) {
    // The range is counted in steps. For example, 0…100 in steps of 5 becomes positions 0…20.
    setRange(KesraRounding::roundedInt(minimum / step), KesraRounding::roundedInt(maximum / step));
    setSingleStep(1);
    // Single and page steps of 1 make keys move exactly one step.
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(this, &QSlider::valueChanged, this, [this] {
        if (onChange) onChange(steppedValue());
    });
}

// With a step of 5, position 7 reads as 35.
double HardwareStepSlider::steppedValue() const { return value() * step_; }

void HardwareStepSlider::setStoredValue(double value) {
    // The value is turned into the nearest position and clamped into the range. For example, 37
    // with a step of 5 gives 7.4, which becomes position 7 and is shown as 35.
    const int position = std::clamp(KesraRounding::roundedInt(value / step_, minimum()), minimum(), maximum());
    if (position == this->value()) return;
    const QSignalBlocker blocker(this);
    setValue(position);
    update();
}

QSize HardwareStepSlider::sizeHint() const { return {120, static_cast<int>(kKnob) + 2}; }

QSize HardwareStepSlider::minimumSizeHint() const { return {40, static_cast<int>(kKnob) + 2}; }

void HardwareStepSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.42);
    // The span is at least 1, so a range holding a single position does not divide by zero.
    const double span = std::max(1, maximum() - minimum());
    const double fraction = (value() - minimum()) / span;
    const double usable = width() - kKnob;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The knob's centre travels from kKnob/2 to width − kKnob/2, so the knob never leaves the
    // widget. At width 120 and halfway, it sits at 7 + 106 × 0.5 = 60.
    const double knobX = kKnob / 2 + usable * (rightToLeft ? 1 - fraction : fraction);
    const double midY = height() / 2.0;
    const QRectF track(kKnob / 2, midY - kTrackHeight / 2, usable, kTrackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    // The tinted part runs from the leading edge to the knob: from the left in left-to-right
    // layouts, from the right otherwise.
    const QRectF filled = rightToLeft ? QRectF(knobX, track.top(), track.right() - knobX, kTrackHeight)
                                      : QRectF(track.left(), track.top(), knobX - track.left(), kTrackHeight);
    painter.setBrush(tint_);
    painter.drawRoundedRect(filled, kTrackHeight / 2, kTrackHeight / 2);
    const QRectF knob(knobX - kKnob / 2, midY - kKnob / 2, kKnob, kKnob);
    painter.setBrush(QColor(0, 0, 0, 70));
    // A faint dark ellipse 0.7 below the knob serves as its shadow.
    painter.drawEllipse(knob.translated(0, 0.7));
    painter.setBrush(isSliderDown() ? QColor(230, 230, 230) : QColor(Qt::white));
    painter.drawEllipse(knob);
}

}  // namespace vexo
