/*
 * Paints a one-point line across its full width in the subtle border colour.
 */
#include "VexoKesraApp/Views/KesraDivider.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

KesraDivider::KesraDivider(QWidget* parent) : QWidget(parent) {
    // The height is fixed at one, while the width stretches.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KesraDivider::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), VexoGlassTokens::borderSubtle()); }

}  // namespace vexo
