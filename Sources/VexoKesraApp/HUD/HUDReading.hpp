#pragma once

#include <string>

#include <QColor>

namespace vexo {

/// A label and its value in one colour: a pill cell, a top-bar or island item, a pro tile.
struct HUDReading {
    std::string label;
    std::string value;
    QColor color;
    bool operator==(const HUDReading&) const = default;
};

}  // namespace vexo
