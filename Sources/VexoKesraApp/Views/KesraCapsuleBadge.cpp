/*
 * Paints a fixed-size badge: a capsule background, an optional symbol and one line of text, all
 * sized from the model's font and padding. The `QFont` is built from the descriptor once for each
 * model rather than on each paint, and the symbol pixmap is kept by `KesraCachedSymbol` between
 * repaints.
 */
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

KesraCapsuleBadge::KesraCapsuleBadge(Model model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), font_(model_.font.font()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KesraCapsuleBadge::setModel(Model model) {
    // An equal model changes nothing and skips both the relayout and the repaint.
    if (model == model_) return;
    // Only the fields that change the size trigger a relayout; colour, fill opacity and fill
    // changes only repaint.
    const bool resized = model.text != model_.text || model.font != model_.font ||
                         model.symbolName != model_.symbolName ||
                         model.horizontalPadding != model_.horizontalPadding ||
                         model.verticalPadding != model_.verticalPadding;
    model_ = std::move(model);
    font_ = model_.font.font();
    if (resized) updateGeometry();
    update();
}

QSize KesraCapsuleBadge::sizeHint() const {
    const QFontMetricsF metrics(font_);
    double width = metrics.horizontalAdvance(model_.text) + 2 * model_.horizontalPadding;
    // A symbol widens the badge by its side plus the gap before the text.
    if (!model_.symbolName.isEmpty()) width += KesraSymbolLabel::symbolSide(font_) + KesraSymbolLabel::symbolSpacing(font_);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height() + 2 * model_.verticalPadding))};
}

void KesraCapsuleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    QColor fill = model_.color;
    // The fill is the text colour with its alpha scaled: an opaque colour at 0.22 gives alpha
    // 0.22.
    fill.setAlphaF(static_cast<float>(model_.color.alphaF() * model_.fillOpacity));
    // An explicit fill replaces the derived one completely, alpha included.
    if (model_.fill) fill = *model_.fill;
    VexoGlassShape::fill(painter, bounds, VexoGlassShape::capsuleRadius(bounds), fill);
    QRectF content = bounds.adjusted(model_.horizontalPadding, 0, -model_.horizontalPadding, 0);
    if (!model_.symbolName.isEmpty()) {
        const int side = KesraSymbolLabel::symbolSide(font_);
        // The symbol is centred vertically and coloured like the text.
        painter.drawPixmap(QPointF(content.left(), (bounds.height() - side) / 2),
                           symbol_.pixmap(model_.symbolName, side, model_.color, devicePixelRatioF()));
        // The text is then centred in what remains to the right of the symbol.
        content.setLeft(content.left() + side + KesraSymbolLabel::symbolSpacing(font_));
    }
    painter.setFont(font_);
    painter.setPen(model_.color);
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, model_.text);
}

}  // namespace vexo
