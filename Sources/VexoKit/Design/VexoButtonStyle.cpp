/*
 * Derives a button's natural size from its label's font metrics and the subclass's padding.
 */
#include "VexoKit/Design/VexoButtonStyle.hpp"

#include <QFontMetricsF>

namespace vexo {

QSizeF VexoButtonStyle::sizeFor(const QString& label, const QFont& labelFont) const {
    const QFontMetricsF metrics(labelFont);
    const QMarginsF pad = padding();
    // For example, a label 40 wide and 15 high with padding 11 × 6 gives 62 × 27.
    return {metrics.horizontalAdvance(label) + pad.left() + pad.right(), metrics.height() + pad.top() + pad.bottom()};
}

}  // namespace vexo
