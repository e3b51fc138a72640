/*
 * Paints a selectable rounded button whose fill, border and font weight come from one of two
 * Looks, picked by `selected_`. It has two sizing modes. Fixed, `sizeHint` is the text width plus
 * padding, and a label that is too long shrinks and is then elided. Stretched, layouts may give it
 * any width, and `heightForWidth` counts the lines that `KesraTextLabel::wrappedLines` returns.
 * `heightForWidth` and `paintEvent` both go through `lines`, so the reported height matches the
 * lines drawn. Setters that can change the font or the size policy call updateGeometry so layouts
 * ask for fresh sizes.
 */
#include "VexoKesraApp/Studio/Hardware/HardwarePillButton.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

/// The room kept between the label and the button's sides.
constexpr double kLabelInset = 4;

}  // namespace

// The default looks are surface2 with a subtle border and medium weight when plain, and surface3
// with a strong border and bold weight when selected. `setLooks` replaces both.
HardwarePillButton::HardwarePillButton(double cornerRadius, double horizontalPadding, double verticalPadding,
                                       QWidget* parent)
    : QAbstractButton(parent),
      cornerRadius_(cornerRadius),
      horizontalPadding_(horizontalPadding),
      verticalPadding_(verticalPadding),
      plain_{VexoGlassTokens::surface2(), VexoGlassTokens::borderSubtle(), QFont::Medium},
      selectedLook_{VexoGlassTokens::surface3(), VexoGlassTokens::borderStrong(), QFont::Bold} {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HardwarePillButton::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

void HardwarePillButton::setLooks(Look plain, Look selected) {
    plain_ = plain;
    selectedLook_ = selected;
    // The looks carry font weights, and the weight changes the text width, so the geometry must be
    // recomputed.
    updateGeometry();
    update();
}

void HardwarePillButton::setSelected(bool selected) {
    if (selected == selected_) return;
    // Selecting switches to the other look's weight, which can change the width, so the geometry
    // is updated as well as the painting.
    selected_ = selected;
    updateGeometry();
    update();
}

void HardwarePillButton::setStretched(bool stretched) {
    stretched_ = stretched;
    // Stretched, the width policy is Ignored so the layout's offered width wins over the hint, and
    // height-for-width makes the height follow that width. Not stretched, the button stays fixed
    // at its size hint both ways.
    QSizePolicy policy(stretched ? QSizePolicy::Ignored : QSizePolicy::Fixed,
                       stretched ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(stretched);
    setSizePolicy(policy);
    updateGeometry();
}

QStringList HardwarePillButton::lines(double width) const {
    // The wrap width leaves out the label inset on both sides, the same as `textRect` in
    // `paintEvent`.
    return KesraTextLabel::wrappedLines(text(), currentFont(), width - 2 * kLabelInset);
}

int HardwarePillButton::heightForWidth(int width) const {
    if (!stretched_) return sizeHint().height();
    const QFontMetricsF metrics(currentFont());
    const auto count = static_cast<double>(lines(width).size());
    // n lines take lineSpacing × (n − 1) plus one line height, plus the vertical padding top and
    // bottom. For example, 3 lines with spacing 14, height 13 and padding 4 give 28 + 13 + 8 = 49.
    return static_cast<int>(std::ceil(metrics.lineSpacing() * (count - 1) + metrics.height() + 2 * verticalPadding_));
}

QFont HardwarePillButton::currentFont() const {
    // The font is always the caption2 style; only its weight varies with the state.
    return KesraFontDescriptor::caption2(selected_ ? selectedLook_.weight : plain_.weight).font();
}

QSize HardwarePillButton::sizeHint() const {
    const QFontMetricsF metrics(currentFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalPadding_)),
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding_))};
}

QSize HardwarePillButton::minimumSizeHint() const {
    // Stretched, the minimum width drops to 20 so layouts may squeeze the button, while its height
    // stays that of one line.
    return stretched_ ? QSize(20, sizeHint().height()) : sizeHint();
}

void HardwarePillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled()) painter.setOpacity(0.42);
    if (isDown()) painter.setOpacity(painter.opacity() * 0.8);
    const Look& look = selected_ ? selectedLook_ : plain_;
    const QRectF bounds(rect());
    // A negative radius means half the height, which turns the rounded rectangle into a capsule.
    const double radius = cornerRadius_ < 0 ? bounds.height() / 2 : cornerRadius_;
    VexoGlassShape::fill(painter, bounds, radius, look.fill);
    VexoGlassShape::strokeInside(painter, bounds, radius, look.border);
    const QRectF textRect = bounds.adjusted(kLabelInset, 0, -kLabelInset, 0);
    QFont font = currentFont();
    if (stretched_) {
        // The lines centred as one block.
        const QStringList shown = lines(bounds.width());
        const QFontMetricsF metrics(font);
        // The first line's top is half of the height left over by the block. With height 49 and
        // the three lines above, that is (49 − 28 − 13) / 2 = 4.
        double top =
            (bounds.height() - metrics.lineSpacing() * static_cast<double>(shown.size() - 1) - metrics.height()) / 2;
        painter.setFont(font);
        painter.setPen(VexoGlassTokens::textPrimary());
        for (const QString& line : shown) {
            painter.drawText(QRectF(textRect.left(), top, textRect.width(), metrics.height()),
                             Qt::AlignCenter | Qt::TextSingleLine, line);
            top += metrics.lineSpacing();
        }
        return;
    }
    // A label too long for a narrow button first shrinks a little, then is cut.
    const int smallest = static_cast<int>(std::ceil(font.pixelSize() * 0.85));
    while (font.pixelSize() > smallest && QFontMetricsF(font).horizontalAdvance(text()) > textRect.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    painter.setFont(font);
    painter.setPen(VexoGlassTokens::textPrimary());
    // Text that still does not fit at the smallest size is elided at its end.
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

}  // namespace vexo
