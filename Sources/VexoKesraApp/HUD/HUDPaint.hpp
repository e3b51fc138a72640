#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include "VexoKesraApp/HUD/HUDGaugeReading.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraCore/Models/CoreLoadEntry.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

/// The HUD layouts' drawing pieces: symbols, the brand mark, gauges, sparklines, per-core bars,
/// dots, and rounded and capsule backgrounds, each as a layout node or a background.
struct HUDPaint {
    static QFont font(double points, QFont::Weight weight = QFont::Normal);
    static QFont monospaced(double points, QFont::Weight weight = QFont::Normal);
    static QString qt(const std::string& text);

    /// A system symbol at a font size of `points`, optionally centred in a frame that wide.
    static HUDNode symbol(const QString& name, double points, const QColor& color, std::optional<double> frameWidth = {});
    /// The picture of a symbol at the painter's resolution (kept once made).
    static QPixmap symbolPixmap(QPainter& painter, const QString& name, double side, const QColor& color);
    /// The application's brand mark, `size` points square.
    static HUDNode brandMark(double size, std::optional<VexoAppIdentity> runningApp);
    static HUDNode circle(double diameter, const QColor& color);
    static HUDNode gauge(const HUDGaugeReading& reading, double diameter, double lineWidth);
    /// A sparkline of fixed size (`width` given) or taking the width offered.
    static HUDNode sparkline(std::vector<double> values, const QColor& color, double minValue, double maxValue,
                             double lineWidth, double fillOpacity, double height, std::optional<double> width = {});
    static HUDNode perCoreBars(std::vector<CoreLoadEntry> cores, const QColor& pColor, const QColor& eColor, double height);
    static HUDNode::Draw roundedFill(double radius, const QColor& fill);
    /// A rounded fill with a border drawn inside its edge.
    static HUDNode::Draw roundedFillAndBorder(double radius, const QColor& fill, const QColor& border, double borderWidth);
    static HUDNode::Draw capsuleFill(const QColor& fill);
    /// A plain fill of the whole rectangle.
    static HUDNode::Draw rectangleFill(const QColor& fill);
    /// The scale from the painter's points to device pixels.
    static double deviceScale(const QPainter& painter);
};

}  // namespace vexo
