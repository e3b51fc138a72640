#include "VexoKesraApp/Studio/KesraStudioStatsCapsule.hpp"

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

KesraStudioStatsCapsule::KesraStudioStatsCapsule(QWidget* parent) : QWidget(parent), sizeHint_(measuredSize()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KesraStudioStatsCapsule::setStats(std::vector<KesraStudioHeaderPresenter::Stat> stats) {
    if (stats == stats_) return;
    stats_ = std::move(stats);
    // Readings of the same width repaint without a new layout.
    const QSize measured = measuredSize();
    if (measured != sizeHint_) {
        sizeHint_ = measured;
        updateGeometry();
    }
    update();
}

QSize KesraStudioStatsCapsule::measuredSize() const {
    double width = kHorizontalPadding * 2;
    for (std::size_t i = 0; i < stats_.size(); ++i) width += pairWidth(stats_[i]) + (i > 0 ? kEntrySpacing : 0);
    const double height =
        std::max(QFontMetricsF(labelFont()).height(), QFontMetricsF(valueFont()).height()) + kVerticalPadding * 2;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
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
    const double baseline = (bounds.height() - lineHeight) / 2 + std::max(labelMetrics.ascent(), valueMetrics.ascent());
    const bool rtl = isRightToLeft();
    double x = kHorizontalPadding;
    auto draw = [&](const QString& text, const QFont& font, const QColor& color, double advance) {
        const double left = rtl ? bounds.width() - x - advance : x;
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(left, baseline), text);
        x += advance;
    };
    for (std::size_t i = 0; i < stats_.size(); ++i) {
        if (i > 0) x += kEntrySpacing;
        const QString labelText = QString::fromStdString(stats_[i].label);
        const QString valueText = QString::fromStdString(stats_[i].value);
        draw(labelText, label, VexoGlassTokens::textMuted(), labelMetrics.horizontalAdvance(labelText));
        x += kPairSpacing;
        draw(valueText, value, stats_[i].color, valueMetrics.horizontalAdvance(valueText));
    }
}

}  // namespace vexo
