/*
 * Paints one named symbol as a centred square pixmap in a single colour. It ignores the mouse, so
 * clicks reach the widgets beneath it.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverSymbolView.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

PopoverSymbolView::PopoverSymbolView(double points, QWidget* parent) : QWidget(parent), points_(points) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Rounds 1.2 times the point size. For example, 10 gives 12, and 9.5 gives 11.4, which rounds to
// 11.
int PopoverSymbolView::sideFor(double points) { return static_cast<int>(std::lround(points * 1.2)); }

void PopoverSymbolView::set(const QString& symbolName, const QColor& color) {
    if (symbolName == symbolName_ && color == color_) return;
    symbolName_ = symbolName;
    color_ = color;
    update();
}

QSize PopoverSymbolView::sizeHint() const { return {sideFor(points_), sideFor(points_)}; }

void PopoverSymbolView::paintEvent(QPaintEvent*) {
    if (symbolName_.isEmpty()) return;
    QPainter painter(this);
    // Uses the shorter side so the symbol stays square inside a non-square widget.
    const int side = std::min(width(), height());
    const QPixmap pixmap = VexoSymbolIcons::pixmap(symbolName_, side, color_, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), pixmap);
}

}  // namespace vexo
