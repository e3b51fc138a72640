#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace vexo {

/// Strokes a long open line in runs of a few segments, each its own path meeting the next at a
/// shared point under the pen's round caps. For an opaque pen the picture is the same but for a
/// few antialiased edge pixels at those points, and it costs far less: Qt's antialiasing
/// rasterizer searches a list of cells per pixel row, and one path across a whole chart makes
/// those lists hundreds of cells long. Any other pen strokes the line whole.
void strokeInRuns(QPainter& painter, const QPainterPath& line, const QPen& pen, int segmentsPerRun = 8);

/// Fills the area between a chart line (one run of straight segments, left to right) and the
/// horizontal line `y = baseline`, in vertical bands of a few segments that meet on whole device
/// pixels: the same picture as the area filled whole, at a fraction of the rasterizer's cost
/// (see `strokeInRuns`). Under a transform that is not a plain translation and scale, or for any
/// other path, the area is filled whole.
void fillUnderLineInBands(QPainter& painter, const QPainterPath& line, double baseline, const QBrush& brush,
                          int segmentsPerBand = 8);

}  // namespace vexo
