/*
 * Paints a one-line notification capsule: a dark fill with a subtle border, a status symbol on the
 * left and the message beside it, plus a drop shadow attached as a graphics effect. sizeHint and
 * paintEvent lay out the same row from the same constants and the same message font. The preferred
 * size therefore fits the whole text, and the text is elided only when the widget gets less room.
 */
#include "VexoKit/Design/VexoToastBanner.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {
QFont messageFont() { return VexoFonts::system(VexoToastBanner::kCalloutPoints, QFont::Medium); }
}  // namespace

VexoToastBanner::VexoToastBanner(const QString& message, bool isError, QWidget* parent)
    : QWidget(parent), message_(message), isError_(isError) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Created with the banner as parent, and setGraphicsEffect gives it to the widget, so it is
    // not deleted here.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(blackWithOpacity(0.35));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

QString VexoToastBanner::symbolName() const {
    return isError_ ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill");
}

QColor VexoToastBanner::symbolColor() const { return isError_ ? VexoGlassTokens::warning() : VexoGlassTokens::success(); }

// The symbol is as tall as one line of the message font, rounded to whole pixels.
int VexoToastBanner::iconSize() const { return static_cast<int>(std::lround(QFontMetricsF(messageFont()).height())); }

QSize VexoToastBanner::sizeHint() const {
    const QFontMetricsF metrics(messageFont());
    // For example, a 15-pixel icon and 100 points of text give 16 + 15 + 8 + 100 + 16 = 155,
    // rounded up below.
    const qreal width = kHorizontalPadding + iconSize() + kIconSpacing + metrics.horizontalAdvance(message_) + kHorizontalPadding;
    const qreal height = kVerticalPadding + std::max<qreal>(iconSize(), metrics.height()) + kVerticalPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void VexoToastBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, blackWithOpacity(0.84));
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());

    const int icon = iconSize();
    // Centres the icon in whatever height the widget actually has, not in the hinted height.
    const qreal iconTop = (bounds.height() - icon) / 2;
    painter.drawPixmap(QPointF(kHorizontalPadding, iconTop),
                       VexoSymbolIcons::pixmap(symbolName(), icon, symbolColor(), devicePixelRatioF()));

    const QFont font = messageFont();
    painter.setFont(font);
    painter.setPen(Qt::white);
    const qreal textLeft = kHorizontalPadding + icon + kIconSpacing;
    // The text runs from just after the icon to the right padding and is centred vertically over
    // the full height.
    const QRectF textRect(textLeft, 0, bounds.width() - textLeft - kHorizontalPadding, bounds.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(message_, Qt::ElideRight, textRect.width() + 0.5));
}

}  // namespace vexo
