#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKesraApp/Views/PerCoreBarsShape.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

PerCoreMiniBarsView::PerCoreMiniBarsView(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PerCoreMiniBarsView::setModel(Model model) {
    model_ = std::move(model);
    updateGeometry();
    update();
}

QSize PerCoreMiniBarsView::sizeHint() const { return {100, ViewLength::ceilPixels(model_.height)}; }

void PerCoreMiniBarsView::paint(QPainter& painter, const QRectF& rect, const Model& model) {
    const double h = std::min(ViewLength::finite(model.height), rect.height());
    const QRectF area(rect.left(), rect.center().y() - h / 2, rect.width(), h);
    const std::pair<PerCoreBarBucket, QColor> layers[] = {
        {PerCoreBarBucket::background, whiteWithOpacity(0.09)},
        {PerCoreBarBucket::pCoreNormal, model.pColor},
        {PerCoreBarBucket::eCoreNormal, model.eColor},
        {PerCoreBarBucket::warning, VexoGlassTokens::warning()},
        {PerCoreBarBucket::danger, VexoGlassTokens::danger()},
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    for (const auto& [bucket, colour] : layers) painter.fillPath(PerCoreBarsShape{model.cores, bucket}.path(area.size()), colour);
    painter.restore();
}

void PerCoreMiniBarsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), model_);
}

}  // namespace vexo
