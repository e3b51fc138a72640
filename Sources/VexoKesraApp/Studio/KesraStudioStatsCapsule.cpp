/*
 * Draws a row of label/value pairs on a capsule and sizes itself to fit them exactly. setStats
 * measures each pair once, then sums those widths with the padding and spacing into a fixed size
 * hint, and asks for a new layout only when the rounded size changes. paintEvent and entryRect
 * reuse the cached widths. Each entry's position comes from the widths of the entries before it,
 * mirrored in right-to-left layouts.
 */
#include "VexoKesraApp/Studio/KesraStudioStatsCapsule.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

QFont labelFont() { return VexoFonts::system(9.5, QFont::Bold); }
QFont valueFont() { return VexoFonts::monospaced(11, QFont::Bold); }

// The label's advance in the label font, plus kPairSpacing (4), plus the value's advance in the
// value font.
double pairWidth(const KesraStudioHeaderPresenter::Stat& stat) {
    return QFontMetricsF(labelFont()).horizontalAdvance(QString::fromStdString(stat.label)) +
           KesraStudioStatsCapsule::kPairSpacing +
           QFontMetricsF(valueFont()).horizontalAdvance(QString::fromStdString(stat.value));
}

}  // namespace

// The height is the taller font's line height plus 5 points above and below. With no stats yet,
// the hint is just the two horizontal paddings, 22 wide.
KesraStudioStatsCapsule::KesraStudioStatsCapsule(QWidget* parent)
    : QWidget(parent),
      height_(std::max(QFontMetricsF(labelFont()).height(), QFontMetricsF(valueFont()).height()) + kVerticalPadding * 2),
      sizeHint_(static_cast<int>(std::ceil(kHorizontalPadding * 2)), static_cast<int>(std::ceil(height_))) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KesraStudioStatsCapsule::setStats(std::vector<KesraStudioHeaderPresenter::Stat> stats) {
    // Equal stats return before any remeasuring, layout request or repaint.
    if (stats == stats_) return;
    stats_ = std::move(stats);
    pairWidths_.clear();
    pairWidths_.reserve(stats_.size());
    for (const auto& stat : stats_) pairWidths_.push_back(pairWidth(stat));
    double width = kHorizontalPadding * 2;
    // The spacing goes only between entries: for two pairs measuring 40 and 30, the width is 22 +
    // 40 + 11 + 30 = 103.
    for (std::size_t i = 0; i < pairWidths_.size(); ++i) width += pairWidths_[i] + (i > 0 ? kEntrySpacing : 0);
    // Readings of the same width repaint without a new layout.
    const QSize measured(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height_)));
    if (measured != sizeHint_) {
        sizeHint_ = measured;
        updateGeometry();
    }
    update();
}

// An out-of-range index gives an empty rect. Otherwise x is the padding plus every earlier pair
// and its spacing. In a 103-wide capsule, index 1 has x = 11 + 40 + 11 = 62 and width 30.
// Right-to-left, it mirrors to left = 103 − 62 − 30 = 11.
QRectF KesraStudioStatsCapsule::entryRect(std::size_t index) const {
    if (index >= pairWidths_.size()) return {};
    double x = kHorizontalPadding;
    for (std::size_t i = 0; i < index; ++i) x += pairWidths_[i] + kEntrySpacing;
    const double left = isRightToLeft() ? width() - x - pairWidths_[index] : x;
    // The entry spans the capsule's full height; only its horizontal extent varies.
    return {left, 0, pairWidths_[index], static_cast<double>(height())};
}

void KesraStudioStatsCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());

    const QFont label = labelFont();
    const QFont value = valueFont();
    const QFontMetricsF labelMetrics(label);
    const QFontMetricsF valueMetrics(value);
    // Label and value share one baseline, centred as a line of the taller font.
    const double lineHeight = std::max(labelMetrics.height(), valueMetrics.height());
    // Centres a line of the taller font within the bounds, then drops to the baseline by the
    // larger of the two ascents, so both fonts sit on one line.
    const double baseline = (bounds.height() - lineHeight) / 2 + std::max(labelMetrics.ascent(), valueMetrics.ascent());
    // The label at the entry's leading edge, the value at its trailing edge.
    const bool rtl = isRightToLeft();
    for (std::size_t i = 0; i < stats_.size(); ++i) {
        const QRectF entry = entryRect(i);
        const QString labelText = QString::fromStdString(stats_[i].label);
        const QString valueText = QString::fromStdString(stats_[i].value);
        const double labelAdvance = labelMetrics.horizontalAdvance(labelText);
        const double valueAdvance = valueMetrics.horizontalAdvance(valueText);
        painter.setFont(label);
        painter.setPen(VexoGlassTokens::textMuted());
        // Right-to-left swaps the ends: the label goes flush with the entry's right edge and the
        // value starts at its left edge.
        painter.drawText(QPointF(rtl ? entry.right() - labelAdvance : entry.left(), baseline), labelText);
        painter.setFont(value);
        painter.setPen(stats_[i].color);
        painter.drawText(QPointF(rtl ? entry.left() : entry.right() - valueAdvance, baseline), valueText);
    }
}

}  // namespace vexo
