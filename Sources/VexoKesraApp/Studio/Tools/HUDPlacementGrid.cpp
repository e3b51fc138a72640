/*
 * Draws a miniature screen with a painted menu bar and lays six zone buttons over it, one per
 * HUDPositionAnchor, each reporting its anchor through onChoose when clicked. setModel spreads a
 * presenter's PlacementGrid over the buttons by matching anchors and keeps the gradient, edge and
 * menu-bar colours for paintEvent. The buttons are created once in the constructor and only looked
 * up by anchor afterwards, so a model zone whose anchor has no button is ignored.
 */
#include "VexoKesraApp/Studio/Tools/HUDPlacementGrid.hpp"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Tools/HUDPlacementZoneButton.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

// Shared by the background fill, its inner stroke and the menu-bar clip, so all three follow the
// same outline.
constexpr double kCornerRadius = 12;
// Horizontal inset of the menu-bar texts from the grid's left and right edges.
constexpr double kMenuBarPadding = 10;

}  // namespace

HUDPlacementGrid::HUDPlacementGrid(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(120);
    // Builds one button, forwards its click together with its own anchor, and records it in zones_
    // for zone() and setModel().
    const auto make = [this](HUDPositionAnchor anchor) {
        auto* button = new HUDPlacementZoneButton(anchor, this);
        QObject::connect(button, &QAbstractButton::clicked, this, [this, anchor] {
            // onChoose may be unset; the click is then dropped.
            if (onChoose) onChoose(anchor);
        });
        zones_.push_back(button);
        return button;
    };
    // The menu bar is painted in the reserved strip at the top; the zones are centred below it.
    auto* area = new QVBoxLayout(this);
    // The top margin is the 18-point bar plus 12, that is 30, so no zone overlaps the painted menu
    // bar.
    area->setContentsMargins(12, kMenuBarHeight + 12, 12, 12);
    area->setSpacing(10);
    // This stretch and the last one share the spare height, which centres the three rows
    // vertically.
    area->addStretch(1);
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    // Stretches on both sides centre the three top zones horizontally.
    top->addStretch(1);
    top->addWidget(make(HUDPositionAnchor::topLeft));
    top->addWidget(make(HUDPositionAnchor::topCenter));
    top->addWidget(make(HUDPositionAnchor::topRight));
    top->addStretch(1);
    area->addLayout(top);
    // Added directly to the column, the free zone spans the full inner width because its button
    // expands horizontally.
    area->addWidget(make(HUDPositionAnchor::free));
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(10);
    bottom->addWidget(make(HUDPositionAnchor::bottomLeft));
    // The middle stretch pushes the two bottom zones out into the corners.
    bottom->addStretch(1);
    bottom->addWidget(make(HUDPositionAnchor::bottomRight));
    area->addLayout(bottom);
    area->addStretch(1);
}

// Linear search over the buttons; returns nullptr for an anchor that has no button.
HUDPlacementZoneButton* HUDPlacementGrid::zone(HUDPositionAnchor anchor) const {
    for (auto* button : zones_) {
        if (button->anchor() == anchor) return button;
    }
    return nullptr;
}

void HUDPlacementGrid::setModel(HUDDesignerControlsPresenter::PlacementGrid model) {
    model_ = std::move(model);
    // Order in this list does not matter because each zone is matched by anchor; if two zones
    // share an anchor, the later one wins.
    std::vector<HUDDesignerControlsPresenter::Zone> all = model_.topRow;
    all.push_back(model_.free);
    all.push_back(model_.bottomLeft);
    all.push_back(model_.bottomRight);
    for (const auto& zoneModel : all) {
        if (auto* button = zone(zoneModel.anchor)) button->setModel(zoneModel);
    }
    // Repaints the background, since the gradient, edge and menu-bar colours may have changed.
    update();
}

void HUDPlacementGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = QRectF(rect());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;

    // The gradient runs from the leading top corner to the opposite bottom corner, so it mirrors
    // in right-to-left.
    QLinearGradient gradient(rightToLeft ? bounds.topRight() : bounds.topLeft(),
                             rightToLeft ? bounds.bottomLeft() : bounds.bottomRight());
    gradient.setColorAt(0, model_.gradientStart);
    gradient.setColorAt(1, model_.gradientEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(VexoGlassShape::roundedRect(bounds, kCornerRadius));
    VexoGlassShape::strokeInside(painter, bounds, kCornerRadius, model_.edge, 1.5);

    painter.save();
    // Clipping to the rounded outline keeps the square menu-bar fill inside the rounded top
    // corners.
    painter.setClipPath(VexoGlassShape::roundedRect(bounds, kCornerRadius));
    const QRectF bar(bounds.left(), bounds.top(), bounds.width(), kMenuBarHeight);
    painter.fillRect(bar, model_.menuBarFill);
    const QRectF inner = bar.adjusted(kMenuBarPadding, 0, -kMenuBarPadding, 0);
    const QFont title = VexoFonts::system(8.5, QFont::DemiBold);
    const QFont sample = VexoFonts::monospaced(8, QFont::Normal);
    const QString sampleText = QString::fromUtf8(HUDDesignerControlsPresenter::menuBarSampleText);
    const double sampleWidth = QFontMetricsF(sample).horizontalAdvance(sampleText);
    painter.setFont(sample);
    painter.setPen(model_.sampleColor);
    // The sample text sits at the trailing end of the bar.
    painter.drawText(inner, (rightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextSingleLine,
                     sampleText);
    painter.setFont(title);
    painter.setPen(model_.menuBarTextColor);
    // The title gets what is left after the sample and an 8-point gap: with an inner bar 200 wide
    // and a sample 60 wide, the title rect is 132 wide and the title is elided to fit it.
    const QRectF titleRect = inner.adjusted(rightToLeft ? sampleWidth + 8 : 0, 0, rightToLeft ? 0 : -(sampleWidth + 8), 0);
    const QString titleText = QFontMetricsF(title).elidedText(
        QString::fromUtf8(HUDDesignerControlsPresenter::menuBarLeadingText), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     titleText);
    painter.restore();
}

}  // namespace vexo
