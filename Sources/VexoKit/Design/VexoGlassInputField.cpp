#include "VexoKit/Design/VexoGlassInputField.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {
int whole(qreal value) { return std::isfinite(value) && value > 0 ? static_cast<int>(std::lround(value)) : 0; }
}  // namespace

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
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, VexoGlassTokens::textPrimary());
    p.setColor(QPalette::PlaceholderText, VexoGlassTokens::textMuted());
    setPalette(p);
    setTextMargins(whole(horizontalPadding_), whole(verticalPadding_), whole(horizontalPadding_), whole(verticalPadding_));
}

QSize VexoGlassInputField::sizeHint() const {
    const QFontMetricsF metrics(font());
    const int height = static_cast<int>(std::ceil(metrics.height())) + 2 * whole(verticalPadding_);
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
