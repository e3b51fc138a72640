/*
 * A chrome-less button that paints one symbol pixmap of a fixed side, in one colour, centred in
 * the widget. It draws at 60% opacity while held down. Its size hint is that square, and its size
 * policy keeps it there.
 */
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"

#include <QPainter>

#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

VexoPlainSymbolButton::VexoPlainSymbolButton(const QString& symbolName, int side, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), symbolName_(symbolName), side_(side), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize VexoPlainSymbolButton::sizeHint() const { return {side_, side_}; }

void VexoPlainSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown()) painter.setOpacity(0.6);
    // The pixmap is fetched at the widget's device pixel ratio, so it stays sharp on high-density
    // screens.
    const QPixmap pixmap = VexoSymbolIcons::pixmap(symbolName_, side_, color_, devicePixelRatioF());
    // In a widget 30 wide, a symbol of side 20 starts at x 5.
    painter.drawPixmap(QPointF((width() - side_) / 2.0, (height() - side_) / 2.0), pixmap);
}

}  // namespace vexo
