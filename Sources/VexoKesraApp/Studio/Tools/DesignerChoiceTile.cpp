/*
 * Paints a choice button from a Model of title, weight, fill and border, and reports sizes that
 * let the title wrap. setModel is the only way to change the content, and it asks for new geometry
 * only when the title or weight changes, since colours do not change the size. sizeHint measures
 * the title on one line, minimumSizeHint uses the widest single word, and heightForWidth gives the
 * wrapped height at a given width. All three use the padding and text flags that paintEvent draws
 * with.
 */
#include "VexoKesraApp/Studio/Tools/DesignerChoiceTile.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// These flags are shared by heightForWidth and paintEvent, so the measured wrap matches the drawn
// one.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

}  // namespace

DesignerChoiceTile::DesignerChoiceTile(double horizontalPadding, double verticalPadding, QWidget* parent)
    : QAbstractButton(parent), horizontalPadding_(horizontalPadding), verticalPadding_(verticalPadding) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DesignerChoiceTile::setModel(Model model) {
    if (model == model_) return;
    // The comparison runs before the move, while both the old and the new title are still
    // readable.
    const bool resized = model.title != model_.title || model.weight != model_.weight;
    model_ = std::move(model);
    setText(model_.title);
    if (resized) updateGeometry();
    update();
}

QFont DesignerChoiceTile::font() const { return KesraFontDescriptor::caption(model_.weight).font(); }

QSize DesignerChoiceTile::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Sized for the bold face, so selecting a tile never moves its neighbours.
    const QFontMetricsF bold(KesraFontDescriptor::caption(QFont::Bold).font());
    const double textWidth = std::max(metrics.horizontalAdvance(model_.title), bold.horizontalAdvance(model_.title));
    // Two pixels of slack: the wrapping layout measures a line a hair wider than its advance.
    return {static_cast<int>(std::ceil(textWidth + 2 * horizontalPadding_)) + 2,
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding_))};
}

QSize DesignerChoiceTile::minimumSizeHint() const {
    const QFontMetricsF metrics(KesraFontDescriptor::caption(QFont::Bold).font());
    double widest = 0;
    // The minimum is the widest word in bold plus padding, so wrapping never has to break inside a
    // word. For "Top Right" with word advances 22 and 35 and a padding of 10, it is ceil(35 + 20)
    // = 55.
    for (const QString& word : model_.title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return {static_cast<int>(std::ceil(widest + 2 * horizontalPadding_)), sizeHint().height()};
}

int DesignerChoiceTile::heightForWidth(int width) const {
    const QFontMetricsF metrics(font());
    // The text width is at least 1 even when the width is below twice the padding. The tall
    // measuring box keeps the wrapped text from being clipped, and the result is never less than
    // one line.
    const double textWidth = std::max(1.0, width - 2 * horizontalPadding_);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textWidth, 10000), kTextFlags, model_.title);
    return static_cast<int>(std::ceil(std::max(bounds.height(), metrics.height()) + 2 * verticalPadding_));
}

void DesignerChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A pressed tile is drawn at reduced opacity.
    if (isDown()) painter.setOpacity(0.8);
    const QRectF bounds = QRectF(rect());
    VexoGlassShape::fill(painter, bounds, 8, model_.fill);
    VexoGlassShape::strokeInside(painter, bounds, 8, model_.border);
    painter.setFont(font());
    painter.setPen(VexoGlassTokens::textPrimary());
    // The text is inset only horizontally; AlignCenter does the vertical centring inside the full
    // height.
    painter.drawText(bounds.adjusted(horizontalPadding_, 0, -horizontalPadding_, 0), kTextFlags, model_.title);
}

}  // namespace vexo
