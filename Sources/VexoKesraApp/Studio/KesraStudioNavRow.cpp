/*
 * Draws one sidebar row by hand. `setRow` stores the presenter's row and the accent colour.
 * `sizeHint` measures the same pieces that `paintEvent` draws: padding, the symbol column, the
 * title and the optional badge. `paintEvent` places the symbol first, then reserves the badge at
 * the trailing edge, then elides the title into the room left between them. For right-to-left
 * layouts, the lambda `mirrored` reflects each horizontal span inside the padded area.
 */
#include "VexoKesraApp/Studio/KesraStudioNavRow.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

constexpr double kBadgeHorizontalPadding = 6;
constexpr double kBadgeVerticalPadding = 1.5;
constexpr int kSymbolSide = 15;

QFont badgeFont() { return VexoTextStyles::font(VexoTextStyle::caption2, QFont::Bold); }

}  // namespace

KesraStudioNavRow::KesraStudioNavRow(QWidget* parent) : QAbstractButton(parent) {
    // The row stretches to the sidebar's width, but its height stays at its size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QFont KesraStudioNavRow::titleFont() const {
    // The weight depends on selection, so the title width and size hint change when `isSelected`
    // flips.
    return VexoFonts::system(13, row_.isSelected ? QFont::DemiBold : QFont::Medium);
}

void KesraStudioNavRow::setRow(KesraStudioSidebarPresenter::Row row, const QColor& accent) {
    // An unchanged row and accent return early, so repeated refreshes trigger no relayout or
    // repaint.
    if (row == row_ && accent == accent_) return;
    row_ = std::move(row);
    accent_ = accent;
    setText(QString::fromStdString(row_.title));
    // A new title or badge can change the width hint, so the layout must be told.
    updateGeometry();
    update();
}

QString KesraStudioNavRow::badgeText() const {
    // A zero or negative count gives an empty string, and then neither sizeHint nor paintEvent
    // reserves badge space.
    return row_.badge >= 1 ? QString::number(row_.badge) : QString();
}

QSize KesraStudioNavRow::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    // With a 60-point title: 10*2 + 18 + 10 + 60 = 108. A badge "3" measuring 7 then adds 10 + 7 +
    // 12, giving 137.
    double width = kHorizontalPadding * 2 + kSymbolColumn + kSpacing + metrics.horizontalAdvance(text());
    if (!badgeText().isEmpty()) {
        width += kSpacing + QFontMetricsF(badgeFont()).horizontalAdvance(badgeText()) + kBadgeHorizontalPadding * 2;
    }
    // The height is the taller of the font line and the 15-point symbol, plus 9 above and below. A
    // 16-point line gives 34.
    const double height = std::max<double>(metrics.height(), kSymbolSide) + kVerticalPadding * 2;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize KesraStudioNavRow::minimumSizeHint() const {
    // The minimum width keeps only the padding and the symbol column (38), so the title may elide
    // down to nothing.
    return {static_cast<int>(kHorizontalPadding * 2 + kSymbolColumn), sizeHint().height()};
}

void KesraStudioNavRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    if (row_.isSelected) VexoGlassShape::fill(painter, bounds, kCornerRadius, VexoGlassTokens::surface3());
    // A pressed unselected row gets a fainter fill; a selected row keeps `surface3` even while
    // pressed.
    if (isDown() && !row_.isSelected) VexoGlassShape::fill(painter, bounds, kCornerRadius, VexoGlassTokens::surface1());

    const bool rtl = isRightToLeft();
    const QRectF inner = bounds.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
    // Reflects the span [left, left+width] inside inner. With inner from 10 to 190, a span at 10
    // of width 18 moves to 190 + 10 - 10 - 18 = 172.
    auto mirrored = [&](double left, double width) { return rtl ? inner.left() + inner.right() - left - width : left; };
    double x = inner.left();

    // Symbol, centred in its column.
    const QColor symbolColor = row_.isSelected ? accent_ : VexoGlassTokens::textSecondary();
    const QPixmap symbol = VexoSymbolIcons::pixmap(QString::fromStdString(row_.symbol), kSymbolSide, symbolColor,
                                                   devicePixelRatioF());
    // The symbol is centred in its 18-point column, 1.5 points in from the column's edge, and
    // vertically on the row's centre.
    painter.drawPixmap(QPointF(mirrored(x + (kSymbolColumn - kSymbolSide) / 2, kSymbolSide),
                               bounds.center().y() - kSymbolSide / 2.0),
                       symbol);
    x += kSymbolColumn + kSpacing;

    // Badge at the trailing edge.
    double badgeWidth = 0;
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFont font = badgeFont();
        const QFontMetricsF metrics(font);
        badgeWidth = metrics.horizontalAdvance(badge) + kBadgeHorizontalPadding * 2;
        const double badgeHeight = metrics.height() + kBadgeVerticalPadding * 2;
        // The capsule sits flush with inner's trailing edge, which becomes the left edge after
        // mirroring in right-to-left layouts.
        const QRectF capsule(mirrored(inner.right() - badgeWidth, badgeWidth), bounds.center().y() - badgeHeight / 2,
                             badgeWidth, badgeHeight);
        QColor fill = VexoGlassTokens::warning();
        // The badge uses the warning colour twice: a 28% opaque fill behind text drawn in the full
        // colour.
        fill.setAlphaF(0.28F);
        VexoGlassShape::fill(painter, capsule, VexoGlassShape::capsuleRadius(capsule), fill);
        painter.setFont(font);
        painter.setPen(VexoGlassTokens::warning());
        painter.drawText(capsule, Qt::AlignCenter, badge);
    }

    // Title, one line, cut before the badge.
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    // The room is what remains after the symbol column, minus the badge and its spacing when a
    // badge is drawn, clamped at zero.
    const double room = std::max(0.0, inner.right() - x - (badgeWidth > 0 ? badgeWidth + kSpacing : 0));
    // The extra half point lets a title measuring just about `room` fit without an ellipsis.
    const QString title = metrics.elidedText(text(), Qt::ElideRight, room + 0.5);
    painter.setFont(font);
    painter.setPen(VexoGlassTokens::textPrimary());
    // AlignAbsolute stops Qt from swapping left and right a second time, since `mirrored` has
    // already flipped the rectangle.
    painter.drawText(QRectF(mirrored(x, room), bounds.top(), room, bounds.height()),
                     (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

}  // namespace vexo
