/*
 * Draws the per-core bars widget. `paint` centres a strip of the model's height in the given
 * rectangle and fills one PerCoreBarsShape layer per colour, tracks first so the load bars lie
 * over them. `paintEvent` and any other caller with a painter share the static `paint`. `setModel`
 * swaps the data, then asks for a new layout and a repaint.
 */
#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"

#include <cmath>
#include <span>

#include <QPainter>

#include "VexoKesraApp/Views/PerCoreBarsShape.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/DevicePixelStamp.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

PerCoreMiniBarsView::PerCoreMiniBarsView(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PerCoreMiniBarsView::setModel(Model model) {
    model_ = std::move(model);
    // The height may have changed, so the layout must query sizeHint again before the repaint.
    updateGeometry();
    update();
}

// The width of 100 is only a hint; the Expanding policy lets the layout stretch it.
QSize PerCoreMiniBarsView::sizeHint() const { return {100, ViewLength::ceilPixels(model_.height)}; }

void PerCoreMiniBarsView::paint(QPainter& painter, const QRectF& rect, const Model& model) {
    // The strip is never taller than the rectangle; a tall model height is cut to the rectangle's
    // height.
    const double h = std::min(ViewLength::finite(model.height), rect.height());
    const QRectF area(rect.left(), rect.center().y() - h / 2, rect.width(), h);
    // Paint order follows this array: element 0 is the tracks, and every later layer lands on top
    // of them.
    const std::pair<PerCoreBarBucket, QColor> layers[] = {
        {PerCoreBarBucket::background, whiteWithOpacity(0.09)},
        {PerCoreBarBucket::pCoreNormal, model.pColor},
        {PerCoreBarBucket::eCoreNormal, model.eColor},
        {PerCoreBarBucket::warning, VexoGlassTokens::warning()},
        {PerCoreBarBucket::danger, VexoGlassTokens::danger()},
    };
    // The tracks are the same every sample: copied in from a picture (`DevicePixelStamp`).
    const auto paintLayer = [&](QPainter& layerPainter, PerCoreBarBucket bucket, const QColor& colour) {
        layerPainter.save();
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.translate(area.topLeft());
        // The translation makes the shape's coordinates, which start at 0,0, relative to the
        // strip's corner.
        layerPainter.fillPath(PerCoreBarsShape{model.cores, bucket}.path(area.size()), colour);
        layerPainter.restore();
    };
    // The tracks depend only on the core count and the track colour, so those two values form the
    // key of the stamped picture. The load layers change every sample and are painted directly.
    const auto& [trackBucket, trackColour] = layers[0];
    DevicePixelStamp::paint(
        painter, area, DevicePixelStamp::key("core-tracks", {double(model.cores.size()), double(trackColour.rgba())}),
        [&](QPainter& tracks) { paintLayer(tracks, trackBucket, trackColour); });
    // subspan(1) skips the tracks, which are already stamped, and paints the four load layers in
    // array order.
    for (const auto& [bucket, colour] : std::span(layers).subspan(1)) paintLayer(painter, bucket, colour);
}

void PerCoreMiniBarsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), model_);
}

}  // namespace vexo
