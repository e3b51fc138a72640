/*
 * Draws a 12-spoke spinner. A timer advances the bright spoke while the widget is shown and
 * repaints on each tick, so one turn takes 12 × 83 = 996 ms. The phase is the only state shared
 * between the timer and paintEvent.
 */
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"

namespace vexo {

namespace {
constexpr int kSpokes = 12;
}  // namespace

// The fixed size policy keeps the spinner at its hinted size, and clicks pass through to the
// widgets beneath it.
VexoActivityIndicator::VexoActivityIndicator(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Integer division: 1000 / 12 = 83 ms per step.
    timer_.setInterval(1000 / kSpokes);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % kSpokes;
        update();
    });
}

// The timer runs only while the spinner is shown, so a hidden spinner costs no repaints.
void VexoActivityIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void VexoActivityIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

void VexoActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The spinner is fitted to the smaller side and centred in the widget.
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.48;
    const qreal thickness = std::max<qreal>(1.2, side / 10);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the phase is brightest; the ones behind it fade.
        const int behind = (phase_ - spoke + kSpokes) % kSpokes;
        const double opacity = 1.0 - 0.75 * behind / (kSpokes - 1);
        QPen pen(VexoPanelDrawing::withOpacity(VexoGlassTokens::textSecondary(), opacity), thickness, Qt::SolidLine,
                 Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(spoke * 360.0 / kSpokes);
        // The end is pulled in by half the thickness so the round cap stays within the outer
        // radius.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.restore();
    }
}

}  // namespace vexo
