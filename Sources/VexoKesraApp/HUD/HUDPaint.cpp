/*
 * Supplies the HUD layouts' drawing pieces, either as sized HUDNode boxes or as background draws.
 * Each factory packs its parameters into a small value (a tuple, pair or view model) and pairs it
 * with a paint function through HUDDrawing::of. Painting therefore happens later, into whatever
 * rect the node is given. Symbols are rasterised at the painter's device scale and kept in
 * QPixmapCache. Rounded fills and capsules are copied in through DevicePixelStamp under keys built
 * from their radius and colour. deviceScale combines the device pixel ratio with the painter's
 * world scale for the symbol pictures.
 */
#include "VexoKesraApp/HUD/HUDPaint.hpp"

#include <cmath>
#include <tuple>
#include <utility>

#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/DevicePixelStamp.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

/// A symbol drawn at font size p fills about this share more than p.
constexpr double symbolSideFactor = 1.15;

using Symbol = std::tuple<QString, double, QColor>;

void paintSymbol(QPainter& painter, const QRectF& rect, const Symbol& symbol) {
    const auto& [name, side, color] = symbol;
    const QPixmap pixmap = HUDPaint::symbolPixmap(painter, name, side, color);
    // Centres a side×side square in the rect rather than filling it, so a frame wider than the
    // symbol leaves the symbol in the middle.
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // save/restore keeps the smooth-transform hint from affecting later drawing with the same
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

using BrandMark = std::pair<double, std::optional<VexoAppIdentity>>;

void paintBrandMark(QPainter& painter, const QRectF& rect, const BrandMark& mark) {
    VexoBrandMark::paint(painter, rect, mark.first, VexoBrandMarkStyle::currentApp(), mark.second);
}

void paintCircle(QPainter& painter, const QRectF& rect, const QColor& color) {
    // Antialiasing is on only between save and restore, so the dot's edge is smooth without
    // changing later nodes.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
    painter.restore();
}

using RoundedFill = std::pair<double, QColor>;

// The panel's tiles and capsules stand behind figures that change every sample and are drawn
// again with them: they are copied in from pictures (`DevicePixelStamp`).

void paintRoundedFill(QPainter& painter, const QRectF& rect, const RoundedFill& fill) {
    const auto& [radius, color] = fill;
    // The key pairs the "hud-fill" tag with the radius and the colour's packed ARGB value, so it
    // changes whenever either changes.
    DevicePixelStamp::paint(painter, rect, DevicePixelStamp::key("hud-fill", {radius, double(color.rgba())}),
                            [&](QPainter& stamp) { VexoGlassShape::fill(stamp, rect, radius, color); });
}

using BorderedFill = std::tuple<double, QColor, QColor, double>;

// The border is drawn over the fill as it stands: a thin stroke's pieces meet and blend twice at
// its corners, which a picture blended once would round differently.
void paintBorderedFill(QPainter& painter, const QRectF& rect, const BorderedFill& fill) {
    const auto& [radius, color, border, borderWidth] = fill;
    // The fill is drawn first and the border second, so the stroke lies on top of the stamped
    // fill.
    paintRoundedFill(painter, rect, RoundedFill(radius, color));
    VexoGlassShape::strokeInside(painter, rect, radius, border, borderWidth);
}

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill) {
    // Only the colour enters this key; the radius is derived from the rect itself through
    // capsuleRadius.
    DevicePixelStamp::paint(
        painter, rect, DevicePixelStamp::key("hud-capsule", {double(fill.rgba())}),
        [&](QPainter& stamp) { VexoGlassShape::fill(stamp, rect, VexoGlassShape::capsuleRadius(rect), fill); });
}

void paintRectangle(QPainter& painter, const QRectF& rect, const QColor& fill) { painter.fillRect(rect, fill); }

}  // namespace

QFont HUDPaint::font(double points, QFont::Weight weight) { return VexoFonts::system(points, weight); }

QFont HUDPaint::monospaced(double points, QFont::Weight weight) { return VexoFonts::monospaced(points, weight); }

QString HUDPaint::qt(const std::string& text) { return QString::fromStdString(text); }

double HUDPaint::deviceScale(const QPainter& painter) {
    // A painter without a device counts as ratio 1.
    const QPaintDevice* device = painter.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    const QTransform transform = painter.worldTransform();
    // The world scale is the length of the x unit vector after the transform, so a rotation alone
    // leaves it at 1. For example, a 2× world scale on a 2× display gives 4.
    const double scale = std::sqrt(transform.m11() * transform.m11() + transform.m12() * transform.m12());
    // A NaN, infinite, zero or negative world scale counts as 1, and the product is then held
    // within 0.25…8.
    const double result = ratio * (std::isfinite(scale) && scale > 0 ? scale : 1.0);
    return std::clamp(result, 0.25, 8.0);
}

QPixmap HUDPaint::symbolPixmap(QPainter& painter, const QString& name, double side, const QColor& color) {
    const double ratio = deviceScale(painter);
    // The side is held to 1…512 before scaling, and the pixel count is at least 1. Example: side
    // 13.8 at scale 2 gives 27.6, which KesraRounding turns into a whole pixel count.
    const int pixels = std::max(1, KesraRounding::roundedInt(std::clamp(side, 1.0, 512.0) * ratio, 1));
    // The key carries the name, the pixel size and the colour as eight hex digits. The same symbol
    // at another scale or colour is therefore made and cached separately.
    const QString key = QStringLiteral("vexo-hud-symbol/%1/%2/%3").arg(name).arg(pixels).arg(color.rgba(), 8, 16);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    // On a cache miss, the icon is made directly at device pixels with scale 1.0. paintSymbol then
    // draws it into the point-sized target, which maps it back to the painter's resolution.
    pixmap = VexoSymbolIcons::pixmap(name, pixels, color, 1.0);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

HUDNode HUDPaint::symbol(const QString& name, double points, const QColor& color, std::optional<double> frameWidth) {
    // Example: 12 points gives a 13.8-point square box.
    const double side = points * symbolSideFactor;
    HUDNode node = HUDNode::box(QSizeF(side, side), HUDDrawing::of(Symbol(name, side, color), paintSymbol));
    // The frame only widens or narrows the box; paintSymbol still centres the symbol at its own
    // side.
    if (frameWidth) return std::move(node).width(*frameWidth);
    return node;
}

HUDNode HUDPaint::brandMark(double size, std::optional<VexoAppIdentity> runningApp) {
    return HUDNode::box(QSizeF(size, size), HUDDrawing::of(BrandMark(size, runningApp), paintBrandMark));
}

HUDNode HUDPaint::circle(double diameter, const QColor& color) {
    return HUDNode::box(QSizeF(diameter, diameter), HUDDrawing::of(color, paintCircle));
}

HUDNode HUDPaint::gauge(const HUDGaugeReading& reading, double diameter, double lineWidth) {
    KesraRadialGaugeView::Model model{reading.progress, reading.color, qt(reading.value), qt(reading.label), diameter,
                                      lineWidth};
    // The gauge box is a diameter-sized square, and the view model keeps the diameter and line
    // width for painting.
    return HUDNode::box(QSizeF(diameter, diameter), HUDDrawing::of(std::move(model), KesraRadialGaugeView::paint));
}

HUDNode HUDPaint::sparkline(std::vector<double> values, const QColor& color, double minValue, double maxValue,
                            double lineWidth, double fillOpacity, double height, std::optional<double> width) {
    KesraSparklineView::Model model{std::move(values), color, minValue, maxValue, lineWidth, fillOpacity};
    HUDDrawing draw = HUDDrawing::of(std::move(model), KesraSparklineView::paint);
    // A given width gives a fixed box. Otherwise the sparkline is a flexible box with minimum
    // width 0 that takes the width offered.
    if (width) return HUDNode::box(QSizeF(*width, height), std::move(draw));
    return HUDNode::flexibleBox(0, height, std::move(draw));
}

HUDNode HUDPaint::perCoreBars(std::vector<CoreLoadEntry> cores, const QColor& pColor, const QColor& eColor, double height) {
    PerCoreMiniBarsView::Model model{std::move(cores), pColor, eColor, height};
    // Per-core bars always take the width offered, at the fixed height.
    return HUDNode::flexibleBox(0, height, HUDDrawing::of(std::move(model), PerCoreMiniBarsView::paint));
}

HUDNode::Draw HUDPaint::roundedFill(double radius, const QColor& fill) {
    return HUDDrawing::of(RoundedFill(radius, fill), paintRoundedFill);
}

HUDNode::Draw HUDPaint::roundedFillAndBorder(double radius, const QColor& fill, const QColor& border, double borderWidth) {
    return HUDDrawing::of(BorderedFill(radius, fill, border, borderWidth), paintBorderedFill);
}

HUDNode::Draw HUDPaint::capsuleFill(const QColor& fill) { return HUDDrawing::of(fill, paintCapsule); }

HUDNode::Draw HUDPaint::rectangleFill(const QColor& fill) { return HUDDrawing::of(fill, paintRectangle); }

}  // namespace vexo
