/*
 * Draws a ring gauge, either as a fixed-size widget or through the static paint into any painter.
 * paint centres a diameter-sized square in the given rect, draws the track ring through a
 * device-pixel stamp, then the progress arc over it, and stacks the reading and optional caption
 * in the space inside the ring. The static helpers give the arc's share and the font sizes,
 * shrinking the reading's font to fit that space. setModel asks for a new layout only when the
 * diameter's pixel size changes.
 */
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/DevicePixelStamp.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

KesraRadialGaugeView::KesraRadialGaugeView(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    // Fixed both ways: the widget is exactly the square sizeHint gives for the diameter.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KesraRadialGaugeView::setModel(Model model) {
    // Only a new diameter changes the size: a new reading repaints without a new layout.
    const bool resized = ViewLength::ceilPixels(model.diameter) != ViewLength::ceilPixels(model_.diameter);
    model_ = std::move(model);
    if (resized) updateGeometry();
    update();
}

// Clamps to 0.02…1 so an empty gauge still shows a short arc: 0 or -1 gives 0.02, 0.5 gives 0.5,
// 1.3 gives 1.
double KesraRadialGaugeView::arcFraction(double progress) {
    if (!(progress >= 0.02)) return 0.02;  // also not a number
    return std::min(progress, 1.0);
}

double KesraRadialGaugeView::valueFontPoints(double diameter) { return ViewLength::finite(diameter) * 0.24; }

// Example: diameter 40 gives 6, raised to 8; diameter 80 gives 12.
double KesraRadialGaugeView::labelFontPoints(double diameter) { return std::max(ViewLength::finite(diameter) * 0.15, 8.0); }

// Example: 12 points, text 60 wide in 45 gives 12 × 45 / 60 = 9, above the floor 8.4; in 30 it
// would be 6, so the floor 8.4 holds and drawing elides the rest. Text that fits or measures zero
// keeps its size.
double KesraRadialGaugeView::fittedValuePoints(const QString& text, double points, double width) {
    const double natural = QFontMetricsF(VexoFonts::monospaced(points, QFont::Bold)).horizontalAdvance(text);
    if (!(natural > width) || natural <= 0) return points;
    return std::max(points * 0.7, points * width / natural);
}

QSize KesraRadialGaugeView::sizeHint() const {
    const int side = ViewLength::ceilPixels(model_.diameter);
    return {side, side};
}

void KesraRadialGaugeView::paint(QPainter& painter, const QRectF& rect, const Model& model) {
    const double diameter = ViewLength::finite(model.diameter);
    const double lineWidth = ViewLength::finite(model.lineWidth);
    // A zero or negative diameter draws nothing.
    if (diameter <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The square is centred in rect, so a larger rect leaves the gauge in its middle.
    const QRectF square(rect.center().x() - diameter / 2, rect.center().y() - diameter / 2, diameter, diameter);
    // The ring lies inside the frame: its stroke is centred on a circle half a line width in
    // (radius minus half the line). A stroke centred on the frame's own circle would put half the
    // line outside the frame, where a widget clips it.
    const QRectF ring = square.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);

    if (lineWidth > 0) {
        QPen track(whiteWithOpacity(0.11), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        track.setMiterLimit(10);
        // The track is the same every sample and costs the most to rasterise: copied in.
        DevicePixelStamp::paint(painter, square,
                                DevicePixelStamp::key("gauge-track", {lineWidth, double(track.color().rgba())}),
                                [&](QPainter& trackPainter) {
                                    trackPainter.setRenderHint(QPainter::Antialiasing);
                                    trackPainter.setPen(track);
                                    trackPainter.setBrush(Qt::NoBrush);
                                    trackPainter.drawEllipse(ring);
                                });
        painter.setBrush(Qt::NoBrush);

        // Round caps extend each end by half the line width, so the arc looks slightly longer than
        // its share.
        QPen arc(model.color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        arc.setMiterLimit(10);
        painter.setPen(arc);
        // Qt counts angles anticlockwise from three o'clock in 1/16 degree: start at twelve, sweep
        // clockwise (negative).
        const int span = -static_cast<int>(std::lround(arcFraction(model.progress) * 360.0 * 16.0));
        painter.drawArc(ring, 90 * 16, span);
    }

    const QRectF text = square.adjusted(lineWidth + 2, lineWidth + 2, -(lineWidth + 2), -(lineWidth + 2));
    if (text.width() > 0 && text.height() > 0) {
        const double valuePoints = fittedValuePoints(model.valueText, valueFontPoints(diameter), text.width());
        const QFont valueFont = VexoFonts::monospaced(valuePoints, QFont::Bold);
        const QFont labelFont = VexoFonts::system(labelFontPoints(diameter), QFont::DemiBold);
        const QFontMetricsF valueMetrics(valueFont), labelMetrics(labelFont);
        const bool hasLabel = !model.labelText.isEmpty();
        const double stackHeight = valueMetrics.height() + (hasLabel ? labelMetrics.height() : 0);
        // The reading and caption are stacked and the pair centred vertically; without a caption
        // the reading alone is centred.
        double y = text.center().y() - stackHeight / 2;
        painter.setFont(valueFont);
        painter.setPen(VexoGlassTokens::textPrimary());
        painter.drawText(QRectF(text.left(), y, text.width(), valueMetrics.height()), Qt::AlignCenter | Qt::TextSingleLine,
                         valueMetrics.elidedText(model.valueText, Qt::ElideRight, text.width() + 0.5));
        if (hasLabel) {
            y += valueMetrics.height();
            painter.setFont(labelFont);
            painter.setPen(VexoGlassTokens::textMuted());
            painter.drawText(QRectF(text.left(), y, text.width(), labelMetrics.height()),
                             Qt::AlignCenter | Qt::TextSingleLine,
                             labelMetrics.elidedText(model.labelText, Qt::ElideRight, text.width() + 0.5));
        }
    }
    painter.restore();
}

void KesraRadialGaugeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), model_);
}

}  // namespace vexo
