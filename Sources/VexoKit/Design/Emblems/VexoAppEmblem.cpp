/*
 * Draws an app's emblem either as a fixed-size transparent widget or into any painter. The shared
 * paint routine gets an image from the emblem renderer, recolours template images to the
 * foreground colour, and scales the result into a square of the model's side centred in the target
 * rectangle.
 */
#include "VexoKit/Design/Emblems/VexoAppEmblem.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoAppEmblem::VexoAppEmblem(Model model, QWidget* parent) : QWidget(parent), model_(model) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed to the model's side rounded up to whole pixels, so layouts cannot stretch
    // the emblem.
    setFixedSize(sizeHint());
}

QSize VexoAppEmblem::sizeHint() const {
    const int side = ViewLength::ceilPixels(model_.size);
    return {side, side};
}

void VexoAppEmblem::paint(QPainter& painter, const QRectF& rect, const Model& model, const QColor& foreground) {
    const double side = ViewLength::finite(model.size);
    // A side at or below zero after ViewLength::finite draws nothing, and so does a missing or
    // null image.
    if (side <= 0) return;
    const auto image = VexoEmblemRenderer::image(model.app, side, 2, model.asTemplate);
    if (!image || image->pixels.isNull()) return;

    // Painting on the copy detaches it, so tinting leaves the renderer's image untouched.
    QImage pixels = image->pixels;
    if (image->isTemplate) {
        // Only the coverage counts: every painted pixel takes the foreground colour.
        QPainter tint(&pixels);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(), pixels.size()), foreground);
    }
    const QRectF frame(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(frame, pixels, QRectF(QPointF(), QSizeF(pixels.size())));
    painter.restore();
}

void VexoAppEmblem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), model_, palette().color(foregroundRole()));
}

}  // namespace vexo
