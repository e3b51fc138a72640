/*
 * A widget that paints either an application's emblem or the suite's three-piece mark, through the
 * static `paint`, which other painting code can call directly. `paint` picks the emblem when the
 * style names an identity for the current application, and otherwise draws the pieces from
 * VexoBrandMarkGeometry with two gradient layers.
 */
#include "VexoKit/Design/VexoBrandMark.hpp"

#include <QLinearGradient>
#include <QPainter>

#include "VexoKit/Design/Emblems/VexoAppEmblem.hpp"
#include "VexoKit/Design/VexoBrandMarkGeometry.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {
namespace {

QColor whiteAt(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

}  // namespace

VexoBrandMark::VexoBrandMark(double size, VexoBrandMarkStyle style, QWidget* parent)
    : QWidget(parent), size_(size), style_(style) {
    // A translucent background lets what lies behind show through the parts of the square the mark
    // leaves unpainted.
    setAttribute(Qt::WA_TranslucentBackground);
    // The widget is fixed to the size of its hint, a square of whole pixels.
    setFixedSize(sizeHint());
}

QSize VexoBrandMark::sizeHint() const {
    const int side = ViewLength::ceilPixels(size_);
    return {side, side};
}

void VexoBrandMark::paintSuiteMark(QPainter& painter, double side) {
    // Both shadings span the whole canvas, so the light falls across the mark as one surface.
    QLinearGradient base(0, 0, side, side);
    base.setColorAt(0, Qt::white);
    base.setColorAt(0.55, QColor(238, 241, 246));
    base.setColorAt(1, QColor(195, 202, 216));
    // The sheen runs from the bottom-left to the top-right, across the base gradient: a white band
    // that peaks at 0.55 alpha at the middle and fades to nothing at 0.3 and 0.7.
    QLinearGradient sheen(0, side, side, 0);
    sheen.setColorAt(0.3, whiteAt(0));
    sheen.setColorAt(0.5, whiteAt(0.55));
    sheen.setColorAt(0.7, whiteAt(0));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& piece : VexoBrandMarkGeometry::allPieces()) {
        const QPainterPath path = VexoBrandMarkGeometry::path(piece, QSizeF(side, side));
        // Each piece is filled twice, the base first and the sheen over it.
        painter.fillPath(path, base);
        painter.fillPath(path, sheen);
    }
    painter.restore();
}

void VexoBrandMark::paint(QPainter& painter, const QRectF& rect, double size, const VexoBrandMarkStyle& style,
                          std::optional<VexoAppIdentity> current) {
    const double side = ViewLength::finite(size);
    // A size that is zero or negative, after `ViewLength::finite`, draws nothing.
    if (side <= 0) return;
    if (const auto identity = style.shownIdentity(current)) {
        // The emblem is drawn in white at the full side length.
        VexoAppEmblem::paint(painter, rect, {.app = *identity, .size = side, .asTemplate = false}, Qt::white);
        return;
    }
    painter.save();
    // Puts the canvas's top-left corner so that the `side` × `side` square is centred in `rect`.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    paintSuiteMark(painter, side);
    painter.restore();
}

void VexoBrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), size_, style_, currentAppIdentity());
}

}  // namespace vexo
