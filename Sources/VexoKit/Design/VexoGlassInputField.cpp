/*
 * Styles a line edit in the glass look. The constructor drops the frame and focus ring, makes the
 * base transparent, and sets the text colours and whole-pixel text margins from the padding.
 * paintEvent draws the rounded fill and border, then lets QLineEdit paint the text and cursor over
 * them.
 */
#include "VexoKit/Design/VexoGlassInputField.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoGlassInputField::VexoGlassInputField(qreal cornerRadius, qreal horizontalPadding, qreal verticalPadding,
                                         QWidget* parent)
    : QLineEdit(parent),
      cornerRadius_(cornerRadius),
      horizontalPadding_(horizontalPadding),
      verticalPadding_(verticalPadding) {
    setFrame(false);
    setFont(VexoFonts::system(kFontPoints));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    // A transparent base lets the rounded fill, painted first, show through QLineEdit's own
    // background.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, VexoGlassTokens::textPrimary());
    p.setColor(QPalette::PlaceholderText, VexoGlassTokens::textMuted());
    setPalette(p);
    const int h = ViewLength::wholePixels(horizontalPadding_), v = ViewLength::wholePixels(verticalPadding_);
    setTextMargins(h, v, h, v);
}

QSize VexoGlassInputField::sizeHint() const {
    const QFontMetricsF metrics(font());
    // The height is the font's line height rounded up, plus the vertical padding on both sides in
    // whole pixels; the width stays QLineEdit's.
    const int height = static_cast<int>(std::ceil(metrics.height())) + 2 * ViewLength::wholePixels(verticalPadding_);
    return {QLineEdit::sizeHint().width(), height};
}

void VexoGlassInputField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        VexoGlassShape::fill(painter, rect(), cornerRadius_, VexoGlassTokens::surface2());
        VexoGlassShape::strokeInside(painter, rect(), cornerRadius_, VexoGlassTokens::borderSubtle());
    }
    QLineEdit::paintEvent(event);
}

}  // namespace vexo
