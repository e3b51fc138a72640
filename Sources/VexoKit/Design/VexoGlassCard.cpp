#include "VexoKit/Design/VexoGlassCard.hpp"

#include <cmath>

#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoGlassCard::VexoGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent)
    : QWidget(parent), padding_(padding), cornerRadius_(cornerRadius), content_(content) {
    auto* layout = new QVBoxLayout(this);
    const int margin = ViewLength::wholePixels(padding);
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
