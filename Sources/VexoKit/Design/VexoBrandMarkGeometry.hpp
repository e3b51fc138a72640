#pragma once

#include <array>

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

namespace vexo {

/// The suite mark's design: three eight-cornered pieces in a 64 × 64 y-down view box.
struct VexoBrandMarkGeometry {
    using Piece = std::array<QPointF, 8>;

    static constexpr double viewBoxSize = 64;
    static const Piece topRightPiece;
    static const Piece leftPiece;
    static const Piece bottomRightPiece;
    /// Top right, left, bottom right.
    static const std::array<Piece, 3>& allPieces();

    /// The closed polygon of the piece scaled from the view box to `canvas`.
    static QPainterPath path(const Piece& piece, QSizeF canvas);
};

}  // namespace vexo
