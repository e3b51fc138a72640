/*
 * Draws a stacked share bar. `pieces` lays the segments out left to right. `paint` then clips to a
 * capsule of the requested height, centred in the rectangle, fills the faint ground and fills each
 * piece in its segment's colour. The widget stores its segments and height, and its paint event
 * goes through the same static `paint`.
 */
#include "VexoKesraApp/Views/SegmentedProgressBarView.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

namespace {
// Space between two drawn pieces; none comes before the first piece.
constexpr double kGap = 1.5;
}  // namespace

SegmentedProgressBarView::SegmentedProgressBarView(std::vector<Segment> segments, double height, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedProgressBarView::setSegments(std::vector<Segment> segments, double height) {
    segments_ = std::move(segments);
    height_ = height;
    // A new height changes the size hint, so the layout is told before the repaint.
    updateGeometry();
    update();
}

std::vector<SegmentedProgressBarView::Piece> SegmentedProgressBarView::pieces(const std::vector<Segment>& segments,
                                                                              double width) {
    std::vector<Piece> out;
    double x = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double fraction = segments[i].fraction;
        // NaN, infinite, zero, negative and tiny shares take no slot and add no gap. A kept piece
        // stores its segment's index, so its colour still matches the right segment.
        if (!std::isfinite(fraction) || !(fraction > 0.004)) continue;
        if (!out.empty()) x += kGap;
        // Gaps come on top of full-width shares, and short pieces grow to 3, so pieces can run
        // past the bar. Example: shares 0.5 and 0.5 in 100 points give pieces at 0 and 51.5,
        // ending at 101.5; the clip in `paint` cuts the overflow.
        const double w = std::max(fraction * width, 3.0);
        out.push_back({i, x, w});
        x += w;
    }
    return out;
}

QSize SegmentedProgressBarView::sizeHint() const { return {100, ViewLength::ceilPixels(height_)}; }

void SegmentedProgressBarView::paint(QPainter& painter, const QRectF& rect, const std::vector<Segment>& segments,
                                     double height) {
    const double h = std::min(ViewLength::finite(height), rect.height());
    // A zero or negative height, or a zero width, draws nothing and leaves the painter untouched.
    if (h <= 0 || rect.width() <= 0) return;
    const QRectF bar(rect.left(), rect.center().y() - h / 2, rect.width(), h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of half the height rounds both ends into a capsule. The same clip trims the square
    // ends of pieces lying at the bar's ends.
    painter.setClipPath(VexoGlassShape::roundedRect(bar, h / 2));
    painter.fillRect(bar, whiteWithOpacity(0.08));
    for (const auto& piece : pieces(segments, bar.width())) {
        VexoGlassShape::fill(painter, QRectF(bar.left() + piece.x, bar.top(), piece.width, h), 3,
                             segments[piece.segment].color);
    }
    // Restores the clip and render hints saved above, so the caller's painter is left as it was
    // given.
    painter.restore();
}

void SegmentedProgressBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), segments_, height_);
}

}  // namespace vexo
