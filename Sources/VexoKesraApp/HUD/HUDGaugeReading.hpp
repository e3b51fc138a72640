#pragma once

#include <string>

#include <QColor>

namespace vexo {

/// What one ring gauge of a HUD layout shows; the layout gives it its size.
struct HUDGaugeReading {
    /// The ring's share, passed on as it is (the gauge limits its own arc).
    double progress{};
    QColor color;
    std::string value;
    std::string label;
    bool operator==(const HUDGaugeReading&) const = default;
};

}  // namespace vexo
