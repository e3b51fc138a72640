#pragma once

#include <QColor>

namespace vexo::test {

/// The cyan the Studio draws its second series and user-space figures in, as the tests expect it.
inline const QColor kCyan = QColor::fromRgb(56, 232, 255);

}  // namespace vexo::test
