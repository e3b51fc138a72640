/*
 * Paints a one-pixel-high strip that stretches across the row, filled entirely with the subtle
 * border colour.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverDivider.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

PopoverDivider::PopoverDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PopoverDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), VexoGlassTokens::borderSubtle());
}

}  // namespace vexo
