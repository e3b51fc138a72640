/*
 * A filled action button. It paints a rounded rectangle in its tint, darkened while pressed and
 * half-faded when disabled, with the title in an ink picked from the tint's luminance. setBusy
 * adds a twelve-spoke indicator before the title in reading order and widens the size hint. An 80
 * ms timer advances the spinner step; updateSpinner, called on busy changes and on show and hide,
 * runs that timer only while the button is busy and visible. sizeHint and paintEvent measure the
 * title in the same font, so the painted content fits the hinted width.
 */
#include "VexoKit/UI/Panels/VexoProminentButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

QFont buttonTitleFont() {
    return VexoTextStyles::font(VexoTextStyle::callout, QFont::DemiBold);
}

}  // namespace

VexoProminentButton::VexoProminentButton(const QString& title, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), tint_(tint) {
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    spinner_.setInterval(80);
    connect(&spinner_, &QTimer::timeout, this, [this] {
        // The step wraps over 0…11, one value per spoke.
        spinnerStep_ = (spinnerStep_ + 1) % 12;
        update();
    });
}

void VexoProminentButton::setTint(const QColor& tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    update();
}

void VexoProminentButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    updateSpinner();
    // updateGeometry is needed because the indicator changes the size hint's width.
    updateGeometry();
    update();
}

void VexoProminentButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    updateSpinner();
}

void VexoProminentButton::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    updateSpinner();
}

void VexoProminentButton::updateSpinner() {
    // The indicator turns only while it can be seen.
    if (busy_ && isVisible()) {
        if (!spinner_.isActive()) spinner_.start();
    } else {
        spinner_.stop();
    }
}

QColor VexoProminentButton::titleColor(const QColor& tint) {
    // This uses the Rec. 709 luminance weights on the stored channel values. Pure yellow gives
    // 0.9278, so it gets dark ink; pure blue gives 0.0722, so it gets white.
    const double luminance = 0.2126 * tint.redF() + 0.7152 * tint.greenF() + 0.0722 * tint.blueF();
    // An alpha of 217 of 255 is the 0.85 strength of the dark ink.
    if (luminance > 0.6) return QColor(0, 0, 0, 217);
    return Qt::white;
}

QSize VexoProminentButton::sizeHint() const {
    const QFontMetricsF metrics(buttonTitleFont());
    // A title 60 wide gives 88, or 106 while busy (adding the indicator's 12 and the spacing's 6).
    qreal width = metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding;
    if (busy_) width += kIndicatorSide + kIndicatorSpacing;
    // The height is the taller of the text line and the 12-point indicator, plus 7 above and 7
    // below.
    const qreal height = std::max<qreal>(metrics.height(), kIndicatorSide) + 2 * kVerticalPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void VexoProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled()) painter.setOpacity(0.5);
    QColor fill = tint_;
    // darker(118) divides the fill's lightness by 1.18.
    if (isDown()) fill = fill.darker(118);
    VexoGlassShape::fill(painter, rect(), kCornerRadius, fill);

    const QColor ink = titleColor(tint_);
    const QFont font = buttonTitleFont();
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal contentWidth = textWidth + (busy_ ? kIndicatorSide + kIndicatorSpacing : 0);
    // x is where the content block, the title plus the indicator when busy, starts so that the
    // block is centred.
    qreal x = rect().center().x() + 0.5 - contentWidth / 2;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const auto drawIndicator = [&](qreal left) {
        // Twelve spokes, the newest brightest, turning one step per tick.
        const QPointF centre(left + kIndicatorSide / 2.0, height() / 2.0);
        painter.save();
        painter.translate(centre);
        for (int spoke = 0; spoke < 12; ++spoke) {
            QColor colour = ink;
            // Age counts the ticks since a spoke was newest. The spoke equal to spinnerStep_ has
            // age 0 and full alpha; the oldest, age 11, keeps 1 − 11/14 ≈ 0.21, so no spoke fully
            // vanishes.
            const int age = (spinnerStep_ - spoke + 12) % 12;
            colour.setAlphaF(static_cast<float>(ink.alphaF() * (1.0 - age / 14.0)));
            QPen pen(colour, 1.4, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(pen);
            painter.save();
            painter.rotate(spoke * 30.0);
            // Each spoke runs from radius 5.2 (0.8 inside the edge of the side-12 square) in to
            // 12/4.5 ≈ 2.67, leaving a hollow centre.
            painter.drawLine(QPointF(0, -kIndicatorSide / 2.0 + 0.8), QPointF(0, -kIndicatorSide / 4.5));
            painter.restore();
        }
        painter.restore();
    };
    // Left to right, the indicator is drawn before the title; right to left, it goes after it, to
    // the right, so it still leads in reading order.
    if (busy_ && !rightToLeft) {
        drawIndicator(x);
        x += kIndicatorSide + kIndicatorSpacing;
    }
    painter.setFont(font);
    painter.setPen(ink);
    // The one extra pixel of width keeps the measured title from being clipped.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     text());
    if (busy_ && rightToLeft) drawIndicator(x + textWidth + kIndicatorSpacing);
}

}  // namespace vexo
