/*
 * Draws a fan-blade symbol rotated by an angle computed from a wall clock and the current rpm, so
 * every redraw is consistent with the time. A timer only triggers repaints and runs only while the
 * widget is visible and the fan is turning. setRpm and the show and hide events keep the timer in
 * step. The clock can be replaced, for example with a fixed one.
 */
#include "VexoKesraApp/Views/AnimatedFanIconView.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QPainter>

#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

namespace {
// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kReferenceDateSeconds = 978307200.0;
}  // namespace

AnimatedFanIconView::AnimatedFanIconView(double rpm, double size, QColor color, QWidget* parent)
    : QWidget(parent), rpm_(rpm), size_(size), color_(color), clock_([] { return std::chrono::system_clock::now(); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setInterval(kFrameIntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
}

void AnimatedFanIconView::setRpm(double rpm) {
    rpm_ = rpm;
    updateTimer();
    update();
}

void AnimatedFanIconView::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void AnimatedFanIconView::setWallClock(WallClock clock) {
    clock_ = std::move(clock);
    update();
}

// A NaN compares false, so it counts as standing.
bool AnimatedFanIconView::isTurning(double rpm) { return rpm > 100; }

// For example, 1100 rpm gives 0.5 turns per second, 440 rpm is clamped up to 0.35, and 11000 rpm
// is clamped down to 3.5.
double AnimatedFanIconView::turnsPerSecond(double rpm) { return std::clamp(rpm / 2200.0, 0.35, 3.5); }

double AnimatedFanIconView::angle(double rpm, Date date) {
    if (!isTurning(rpm)) return 0;
    // At 1100 rpm, 2.5 s after the reference gives 2.5 × 0.5 × 360 = 450, which wraps to 90
    // degrees. Earlier dates give negative angles.
    const double seconds = std::chrono::duration<double>(date.time_since_epoch()).count() - kReferenceDateSeconds;
    return std::fmod(seconds * turnsPerSecond(rpm) * 360.0, 360.0);
}

QSize AnimatedFanIconView::sizeHint() const {
    const int side = ViewLength::ceilPixels(size_);
    return {side, side};
}

void AnimatedFanIconView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void AnimatedFanIconView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void AnimatedFanIconView::updateTimer() {
    if (isTurning(rpm_) && isVisible()) {
        // An already running timer is not restarted, so frames keep their spacing.
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
}

void AnimatedFanIconView::paintEvent(QPaintEvent*) {
    // Drawn at whole pixels; a size that rounds to zero or less paints nothing.
    const int side = ViewLength::wholePixels(size_);
    if (side <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rotates about the widget's centre, so the symbol turns in place.
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(angle(rpm_, clock_()));  // clockwise for positive angles, y pointing down
    painter.drawPixmap(QPointF(-side / 2.0, -side / 2.0),
                       VexoSymbolIcons::pixmap(QStringLiteral("fanblades.fill"), side, color_, devicePixelRatioF()));
}

}  // namespace vexo
