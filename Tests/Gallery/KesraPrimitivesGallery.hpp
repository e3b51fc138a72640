#pragma once

class QWidget;

namespace vexo::gallery {

/// The application's drawing primitives with sample data: charts, gauges, meters, per-core bars,
/// fan symbols and the colour rules.
QWidget* kesraPrimitivesSection();

}  // namespace vexo::gallery
