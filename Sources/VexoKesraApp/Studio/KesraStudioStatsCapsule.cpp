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

double pairWidth(const KesraStudioHeaderPresenter::Stat& stat) {
    return QFontMetricsF(labelFont()).horizontalAdvance(QString::fromStdString(stat.label)) +
           KesraStudioStatsCapsule::kPairSpacing +
           QFontMetricsF(valueFont()).horizontalAdvance(QString::fromStdString(stat.value));
}

}  // namespace

KesraStudioStatsCapsule::KesraStudioStatsCapsule(QWidget* parent)
    : QWidget(parent),
      height_(std::max(QFontMetricsF(labelFont()).height(), QFontMetricsF(valueFont()).height()) + kVerticalPadding * 2),
      sizeHint_(static_cast<int>(std::ceil(widthFor(0))), static_cast<int>(std::ceil(height_))) {
    // Up to its full width, and down to its first entry when the row is short of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void KesraStudioStatsCapsule::setStats(std::vector<KesraStudioHeaderPresenter::Stat> stats) {
    if (stats == stats_) return;
    stats_ = std::move(stats);
    pairWidths_.clear();
    pairWidths_.reserve(stats_.size());
    for (const auto& stat : stats_) pairWidths_.push_back(pairWidth(stat));
    // Readings of the same width repaint without a new layout.
    const QSize measured(static_cast<int>(std::ceil(widthFor(stats_.size()))), static_cast<int>(std::ceil(height_)));
    if (measured != sizeHint_) {
        sizeHint_ = measured;
        updateGeometry();
    }
    update();
}

QSize KesraStudioStatsCapsule::minimumSizeHint() const {
    return {static_cast<int>(std::ceil(widthFor(std::min<std::size_t>(1, stats_.size())))), sizeHint_.height()};
}

double KesraStudioStatsCapsule::widthFor(std::size_t count) const {
    double width = kHorizontalPadding * 2;
    for (std::size_t i = 0; i < count && i < pairWidths_.size(); ++i) width += pairWidths_[i] + (i > 0 ? kEntrySpacing : 0);
    return width;
}

std::size_t KesraStudioStatsCapsule::shownCount() const {
    std::size_t count = std::min<std::size_t>(1, stats_.size());
    while (count < stats_.size() && widthFor(count + 1) <= width()) ++count;
    return count;
}

double KesraStudioStatsCapsule::shownWidth() const { return widthFor(shownCount()); }

void KesraStudioStatsCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rtl = isRightToLeft();
    const std::size_t shown = shownCount();
    const double capsuleWidth = std::min<double>(widthFor(shown), width());
    const QRectF bounds(rtl ? width() - capsuleWidth : 0, 0, capsuleWidth, height());
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());

    const QFont label = labelFont();
    const QFont value = valueFont();
    const QFontMetricsF labelMetrics(label);
    const QFontMetricsF valueMetrics(value);
    // Label and value share one baseline, centred as a line of the taller font.
    const double lineHeight = std::max(labelMetrics.height(), valueMetrics.height());
    const double baseline = (bounds.height() - lineHeight) / 2 + std::max(labelMetrics.ascent(), valueMetrics.ascent());
    double x = kHorizontalPadding;
    auto draw = [&](const QString& text, const QFont& font, const QColor& color, double advance) {
        const double left = rtl ? width() - x - advance : x;
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(left, baseline), text);
        x += advance;
    };
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) x += kEntrySpacing;
        const QString labelText = QString::fromStdString(stats_[i].label);
        const QString valueText = QString::fromStdString(stats_[i].value);
        draw(labelText, label, VexoGlassTokens::textMuted(), labelMetrics.horizontalAdvance(labelText));
        x += kPairSpacing;
        draw(valueText, value, stats_[i].color, valueMetrics.horizontalAdvance(valueText));
    }
}

}  // namespace vexo
