/*
 * Shows a fixed version string in a small capsule. The text is composed once in the constructor
 * and cannot change afterwards, and sizeHint and paintEvent both measure and draw it with the same
 * monospaced font.
 */
#include "VexoKit/Design/VexoVersionBadge.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {
QFont badgeFont() { return VexoFonts::monospaced(10, QFont::DemiBold); }
}  // namespace

VexoVersionBadge::VexoVersionBadge(const QString& shortVersion, const QString& buildNumber, bool showBuild,
                                   QWidget* parent)
    : QWidget(parent), text_(text(shortVersion, buildNumber, showBuild)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// For instance ("1.2", "45", true) gives "v1.2 (45)". With showBuild false the result is just
// "v1.2" and buildNumber is ignored.
QString VexoVersionBadge::text(const QString& shortVersion, const QString& buildNumber, bool showBuild) {
    QString out = QStringLiteral("v") + shortVersion;
    if (showBuild) out += QStringLiteral(" (") + buildNumber + QStringLiteral(")");
    return out;
}

QSize VexoVersionBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    // Padding goes on both sides: 14 points in width and 5 in height in all, rounded up to whole
    // pixels.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * kHorizontalPadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * kVerticalPadding))};
}

void VexoVersionBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());
    painter.setFont(badgeFont());
    painter.setPen(VexoGlassTokens::textSecondary());
    // Drawn centred in the full bounds, so any extra room a layout gives stays evenly around the
    // text.
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace vexo
