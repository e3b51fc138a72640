/*
 * Shows one sensor tile and paints its own rounded background. The constructor lays out three
 * rows: pin, name and source badge; value and stats; then the bar. setModel copies a presenter
 * Tile into those widgets and does nothing when the tile is equal to the stored one. The stored
 * model_ is also read elsewhere. The pin click reports model_.id through onTogglePin, and
 * paintEvent picks the outline color from model_.isPinned.
 */
#include "VexoKesraApp/Studio/Hardware/SensorTileView.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

KesraSymbolButton::Model pinModel(bool pinned) {
    KesraSymbolButton::Model model;
    // Pinned shows the filled pin in the warning color; unpinned shows the outline pin, muted.
    model.symbolName = pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
    model.font = {9.5, QFont::Normal};
    model.background = KesraSymbolButton::Background::plain;
    model.foreground = pinned ? VexoGlassTokens::warning() : VexoGlassTokens::textMuted();
    model.plainFill = Qt::transparent;
    model.plainPadding = {1, 1, 1, 1};
    return model;
}

QColor pinnedBorder() {
    QColor color = VexoGlassTokens::warning();
    // The warning color at 45% opacity outlines a pinned tile; paintEvent uses the subtle border
    // otherwise.
    color.setAlphaF(0.45f);
    return color;
}

}  // namespace

SensorTileView::SensorTileView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);

    auto* top = new QHBoxLayout();
    top->setSpacing(6);
    pin_ = new KesraSymbolButton(pinModel(false), this);
    QObject::connect(pin_, &QAbstractButton::clicked, this, [this] {
        // The id is read at click time, so a tile given a new model reports its current sensor.
        // With no callback set, the click does nothing.
        if (onTogglePin) onTogglePin(model_.id);
    });
    name_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::DemiBold), VexoGlassTokens::textPrimary(), this);
    auto* badge = new KesraFilledPanel(QColor(255, 255, 255, 20), 3, this);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(4, 1, 4, 1);
    source_ = Parts::fixedLabel({8, QFont::Bold, KesraFontDescriptor::Design::monospaced}, VexoGlassTokens::textMuted(), badge);
    badgeLayout->addWidget(source_);
    // A fixed size keeps the badge at its text's width, so the name label takes the remaining
    // room.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(pin_, 0, Qt::AlignVCenter);
    top->addWidget(name_, 1, Qt::AlignVCenter);
    top->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* figures = new QHBoxLayout();
    figures->setSpacing(6);
    value_ = Parts::fixedLabel({13, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits}, {}, this);
    stats_ = Parts::fixedLabel({9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced}, VexoGlassTokens::textMuted(),
                               this);
    figures->addWidget(value_, 0, Qt::AlignBottom);
    figures->addStretch(1);
    figures->addWidget(stats_, 0, Qt::AlignBottom);
    column->addLayout(figures);

    // The bar starts at 0.04, the same floor barProgress applies.
    bar_ = new KesraBarMeterView({0.04, VexoGlassTokens::success(), 4}, this);
    column->addWidget(bar_);
    // Fixed vertical policy: the tile's height comes from its content, not from the grid.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SensorTileView::setModel(const SensorExplorerPresenter::Tile& model) {
    // model_ starts as a default Tile, so the first real model always differs.
    if (model == model_) return;
    // Computed before model_ is overwritten, since it compares the old and new pin state.
    const bool border = model.isPinned != model_.isPinned;
    model_ = model;
    pin_->setModel(pinModel(model.isPinned));
    name_->setText(Parts::qt(model.name));
    source_->setText(Parts::qt(model.source));
    value_->setText(Parts::qt(model.value));
    value_->setColor(model.color);
    stats_->setText(model.stats ? Parts::qt(*model.stats) : QString());
    stats_->setVisible(model.stats.has_value());
    bar_->setModel({model.progress, model.color, 4});
    // The outline is painted by this widget, not by a child, so only a pin change needs an
    // explicit repaint; the labels and bar update themselves.
    if (border) update();
}

void SensorTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    VexoGlassShape::fill(painter, bounds, 9, VexoGlassTokens::surface1());
    // The stroke uses the same radius 9 as the fill, so the outline follows the background's
    // rounded corners.
    VexoGlassShape::strokeInside(painter, bounds, 9, model_.isPinned ? pinnedBorder() : VexoGlassTokens::borderSubtle());
}

}  // namespace vexo
