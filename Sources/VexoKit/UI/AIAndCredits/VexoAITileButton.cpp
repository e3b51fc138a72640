/*
 * A button that paints a rounded fill, an optional edge and a pressed shade, with its content
 * supplied by a child layout. Its size hints and height-for-width are taken from that layout.
 * Every widget child is made transparent to the mouse, so a press anywhere on the tile reaches the
 * button itself.
 */
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"

#include <QChildEvent>
#include <QLayout>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

VexoAITileButton::VexoAITileButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // A tile takes the width its place gives it; its content wraps or cuts short within it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VexoAITileButton::setLook(const QColor& fill, std::optional<QColor> edge, qreal cornerRadius) {
    // Unchanged looks return without a repaint, so callers can set the look on every refresh.
    if (fill_ == fill && edge_ == edge && radius_ == cornerRadius) return;
    fill_ = fill;
    edge_ = edge;
    radius_ = cornerRadius;
    update();
}

// Covers children that were added before the tile was set up; `childEvent` handles the ones added
// later.
void VexoAITileButton::adoptChildren() {
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void VexoAITileButton::childEvent(QChildEvent* event) {
    QAbstractButton::childEvent(event);
    if (event->added()) {
        if (auto* widget = qobject_cast<QWidget*>(event->child())) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Without a layout the tile has a zero size hint.
QSize VexoAITileButton::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(0, 0); }

QSize VexoAITileButton::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(0, 0); }

bool VexoAITileButton::hasHeightForWidth() const { return layout() && layout()->hasHeightForWidth(); }

int VexoAITileButton::heightForWidth(int width) const {
    // -1 is Qt's value for having no height-for-width.
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

void VexoAITileButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // A negative radius asks for a capsule: the radius is derived from the bounds.
    const qreal radius = radius_ < 0 ? VexoGlassShape::capsuleRadius(bounds) : radius_;
    // A fully transparent fill is skipped, leaving only the edge.
    if (fill_.alpha() > 0) VexoGlassShape::fill(painter, bounds, radius, fill_);
    if (edge_) VexoGlassShape::strokeInside(painter, bounds, radius, *edge_);
    if (isDown()) VexoGlassShape::fill(painter, bounds, radius, QColor(0, 0, 0, 40));
}

}  // namespace vexo
