/*
 * Holds the suite mark's three pieces, each an eight-corner polygon given in the coordinates of a
 * square view box of side `viewBoxSize`, and turns each into a closed path scaled to a canvas.
 * `allPieces` lists them in the order the brand mark paints them.
 */
#include "VexoKit/Design/VexoBrandMarkGeometry.hpp"

namespace vexo {

const VexoBrandMarkGeometry::Piece VexoBrandMarkGeometry::topRightPiece{
    QPointF(31.95, 3.93), QPointF(46.21, 12.7),  QPointF(46.21, 28.72), QPointF(60.73, 37.39),
    QPointF(49.34, 43.59), QPointF(34.02, 34.57), QPointF(34.07, 18.85), QPointF(20.96, 10.63)};
const VexoBrandMarkGeometry::Piece VexoBrandMarkGeometry::leftPiece{
    QPointF(17.69, 12.39), QPointF(29.83, 19.8), QPointF(29.83, 34.67), QPointF(13.65, 44.25),
    QPointF(13.71, 59.01), QPointF(1.81, 51.66), QPointF(1.86, 38.05), QPointF(17.69, 28.47)};
const VexoBrandMarkGeometry::Piece VexoBrandMarkGeometry::bottomRightPiece{
    QPointF(31.95, 38.1), QPointF(48.48, 47.98), QPointF(62.19, 40.27), QPointF(62.19, 51.66),
    QPointF(48.08, 60.07), QPointF(31.9, 50.8),  QPointF(16.28, 59.62), QPointF(16.33, 47.27)};

const std::array<VexoBrandMarkGeometry::Piece, 3>& VexoBrandMarkGeometry::allPieces() {
    // Built once on first use, holding copies of the three pieces.
    static const std::array<Piece, 3> pieces{topRightPiece, leftPiece, bottomRightPiece};
    return pieces;
}

QPainterPath VexoBrandMarkGeometry::path(const Piece& piece, QSizeF canvas) {
    // The x and y scales are set separately, so a canvas that is not square stretches the pieces
    // instead of letting them keep their shape.
    const double sx = canvas.width() / viewBoxSize, sy = canvas.height() / viewBoxSize;
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    out.moveTo(piece[0].x() * sx, piece[0].y() * sy);
    // Joins the corners with straight lines in order; `closeSubpath` then adds the last edge back
    // to the first corner.
    for (std::size_t i = 1; i < piece.size(); ++i) out.lineTo(piece[i].x() * sx, piece[i].y() * sy);
    out.closeSubpath();
    return out;
}

}  // namespace vexo
