#include "VexoKit/Design/VexoGlassCard.hpp"

#include <cmath>

#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

VexoGlassCard::VexoGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent)
    : QWidget(parent), padding_(padding), cornerRadius_(cornerRadius), content_(content) {
    auto* layout = new QVBoxLayout(this);
    const int margin = std::isfinite(padding) && padding > 0 ? static_cast<int>(std::lround(padding)) : 0;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
}

void VexoGlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    VexoGlassShape::fill(painter, bounds, cornerRadius_, VexoGlassTokens::surface1());
    VexoGlassShape::strokeInside(painter, bounds, cornerRadius_, VexoGlassTokens::borderSubtle());
}

}  // namespace vexo
