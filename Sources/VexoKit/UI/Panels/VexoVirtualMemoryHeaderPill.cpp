/*
 * Draws and drives the header capsule. The constructor and both setters feed refresh, which
 * recomputes the presenter's model and touches the widget only when that model changed. sizeHint
 * and paintEvent lay out the same row from the presenter's constants (padding, dot, spacing,
 * symbol, spacing, title, padding), so the two must change together. A click goes through tapped,
 * which prefers the host's callback.
 */
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPill.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using HeaderPillPresenter = VexoVirtualMemoryHeaderPillPresenter;

QFont titleFont() {
    return VexoFonts::monospaced(HeaderPillPresenter::titlePoints, QFont::DemiBold);
}

}  // namespace

VexoVirtualMemoryHeaderPill::VexoVirtualMemoryHeaderPill(const VexoVirtualMemorySummary& summary,
                                                         VexoLanguage language, std::function<void()> onTap,
                                                         VexoSuiteSiblings siblings, QWidget* parent)
    : QAbstractButton(parent),
      summary_(summary),
      language_(language),
      onTap_(std::move(onTap)),
      siblings_(std::move(siblings)) {
    // The size is fixed both ways so layouts keep the pill at sizeHint, and NoFocus stops a click
    // from taking keyboard focus.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { tapped(); });
    // Runs once here so that model_, the tooltip and the accessible name are set before the first
    // paint.
    refresh();
}

void VexoVirtualMemoryHeaderPill::setSummary(const VexoVirtualMemorySummary& summary) {
    // An equal summary returns early, skipping the presenter and any repaint.
    if (summary == summary_) return;
    summary_ = summary;
    refresh();
}

void VexoVirtualMemoryHeaderPill::setLanguage(VexoLanguage language) {
    if (language == language_) return;
    language_ = language;
    refresh();
}

void VexoVirtualMemoryHeaderPill::refresh() {
    // The direction is set before the early return, so it follows the language even when the model
    // comes out equal.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    const auto model = HeaderPillPresenter::present(summary_, language_);
    if (model == model_) return;
    // Only the title's text affects the width, because the dot and symbol sizes are constants. Any
    // other change only repaints.
    const bool resized = model.title != model_.title;
    model_ = model;
    setToolTip(model_.tooltip);
    setAccessibleName(model_.title);
    if (resized) updateGeometry();
    update();
}

void VexoVirtualMemoryHeaderPill::tapped() {
    // A host callback replaces the default launch of VexoMemra entirely.
    if (onTap_) {
        onTap_();
        return;
    }
    siblings_.launch(VexoSuiteApp::vexoMemra);
}

QSize VexoVirtualMemoryHeaderPill::sizeHint() const {
    const QFont font = titleFont();
    const int symbol = VexoPanelDrawing::symbolSide(HeaderPillPresenter::symbolPoints);
    // The width sums the row from left to right, for example 9 + 6 + 5 + symbol + 5 + title + 9
    // points. The height is the tallest of the line, the symbol and the dot, plus 4 points above
    // and below, rounded up.
    const qreal width = HeaderPillPresenter::horizontalPadding + HeaderPillPresenter::dotDiameter +
                        HeaderPillPresenter::spacing + symbol + HeaderPillPresenter::spacing +
                        VexoPanelDrawing::textWidth(model_.title, font) + HeaderPillPresenter::horizontalPadding;
    const qreal content =
        std::max({VexoPanelDrawing::lineHeight(font), qreal(symbol), HeaderPillPresenter::dotDiameter});
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(content + 2 * HeaderPillPresenter::verticalPadding))};
}

void VexoVirtualMemoryHeaderPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    const QColor colour = model_.colour;
    VexoGlassShape::fill(painter, bounds, radius,
                         VexoPanelDrawing::withOpacity(colour, HeaderPillPresenter::fillOpacity));
    VexoGlassShape::strokeInside(painter, bounds, radius,
                                 VexoPanelDrawing::withOpacity(colour, HeaderPillPresenter::borderOpacity));

    // Positions are worked out from left to right, and each rect is then mirrored across the width
    // for right-to-left languages, so RTL draws the dot on the right and right-aligns the title.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal width = bounds.width();
    const qreal middle = bounds.height() / 2;
    qreal x = HeaderPillPresenter::horizontalPadding;

    const QRectF dot(x, middle - HeaderPillPresenter::dotDiameter / 2, HeaderPillPresenter::dotDiameter,
                     HeaderPillPresenter::dotDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(VexoPanelDrawing::mirrored(dot, width, rtl));
    x += HeaderPillPresenter::dotDiameter + HeaderPillPresenter::spacing;

    const int symbol = VexoPanelDrawing::symbolSide(HeaderPillPresenter::symbolPoints);
    VexoPanelDrawing::drawSymbol(painter, model_.symbolName,
                                 VexoPanelDrawing::mirrored(QRectF(x, middle - symbol / 2.0, symbol, symbol), width, rtl),
                                 colour);
    x += symbol + HeaderPillPresenter::spacing;

    // The title takes whatever remains up to the trailing padding, and its width never goes
    // negative when the pill is squeezed.
    const QRectF title(x, 0, std::max<qreal>(0, width - x - HeaderPillPresenter::horizontalPadding), bounds.height());
    VexoPanelDrawing::drawLine(painter, model_.title, titleFont(), colour, VexoPanelDrawing::mirrored(title, width, rtl),
                               rtl ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace vexo
