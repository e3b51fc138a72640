#pragma once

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

}  // namespace vexo
