/*
 * Draws a pop-up selector that shows caller-supplied text and a pair of chevrons, and turns a
 * chosen menu entry into an onSelect call with its index. setEntries stores the entries and the
 * selected index and rebuilds the menu. A click calls open, which rebuilds the menu again and pops
 * it up below the button. A triggered action goes through choose, which ignores indexes outside
 * the entries. The selection and the shown text change only through setEntries, so a pick appears
 * once the owner passes the new state back.
 */
#include "VexoKesraApp/Studio/Tools/DesignerPopUpButton.hpp"

#include <cmath>

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "VexoKesraApp/Views/KesraFontSpec.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// These are the label's inset from the leading edge and the width kept for the chevrons at the
// trailing edge.
constexpr double kPaddingLeading = 9;
constexpr double kChevronBox = 18;

}  // namespace

DesignerPopUpButton::DesignerPopUpButton(QWidget* parent)
    : QAbstractButton(parent), font_(KesraFontSpec::callout().font()), menu_(new QMenu(this)) {
    // The button takes any spare width, but its height stays at kHeight.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { open(); });
}

void DesignerPopUpButton::setEntries(const std::vector<std::string>& entries, std::optional<int> selected,
                                     const std::string& shownText) {
    const QString shown = QString::fromStdString(shownText);
    // The shown text is compared as well, because it need not match any entry. Identical input
    // skips the menu rebuild.
    if (entries == entries_ && selected == selected_ && shown == text()) return;
    entries_ = entries;
    selected_ = selected;
    setText(shown);
    rebuildMenu();
    updateGeometry();
    update();
}

void DesignerPopUpButton::choose(int index) {
    // Indexes outside the current entries are dropped, so onSelect only receives valid positions.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    if (onSelect) onSelect(index);
}

void DesignerPopUpButton::rebuildMenu() {
    menu_->clear();
    auto* group = new QActionGroup(menu_);
    // An exclusive group lets at most one entry carry a check mark.
    group->setExclusive(true);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        QAction* action = menu_->addAction(QString::fromStdString(entries_[index]));
        action->setCheckable(true);
        // When no index is selected, no entry is checked.
        action->setChecked(selected_ && *selected_ == static_cast<int>(index));
        group->addAction(action);
        // The index is captured by value, so each action reports its own position.
        connect(action, &QAction::triggered, this, [this, index] { choose(static_cast<int>(index)); });
    }
}

void DesignerPopUpButton::open() {
    if (entries_.empty()) return;
    // A user pick checks its action, but selected_ changes only through setEntries. Rebuilding
    // here resets the check marks to selected_ before the menu shows.
    rebuildMenu();
    // The menu opens at the button's bottom-left corner, mapped to screen coordinates.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QSize DesignerPopUpButton::sizeHint() const {
    const QFontMetricsF metrics(font_);
    double widest = metrics.horizontalAdvance(text());
    for (const auto& entry : entries_) widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(entry)));
    // The width fits the widest of the shown text and every entry, so none is elided at the hinted
    // size. With a widest advance of 80 it is ceil(9 + 80 + 6 + 18) = 113.
    return {static_cast<int>(std::ceil(kPaddingLeading + widest + 6 + kChevronBox)), kHeight};
}

// The minimum width is 9 + 18 + 24 = 51: the padding, the chevrons and a little room for elided
// text.
QSize DesignerPopUpButton::minimumSizeHint() const { return {static_cast<int>(kPaddingLeading + kChevronBox + 24), kHeight}; }

void DesignerPopUpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (isDown()) painter.setOpacity(0.78);
    const QRectF bounds = QRectF(rect());
    VexoGlassShape::fill(painter, bounds, 6, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, 6, VexoGlassTokens::borderSubtle());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The chevrons sit at the trailing edge, which is the left side in right-to-left layouts.
    const QRectF chevrons(rightToLeft ? 0 : bounds.right() - kChevronBox, 0, kChevronBox, bounds.height());
    // The label keeps 4 points clear of the chevrons. At width 113 it is 113 - 18 - 4 - 9 = 82
    // wide.
    const QRectF label = rightToLeft ? QRectF(kChevronBox + 4, 0, bounds.width() - kChevronBox - 4 - kPaddingLeading,
                                              bounds.height())
                                     : QRectF(kPaddingLeading, 0, bounds.width() - kChevronBox - 4 - kPaddingLeading,
                                              bounds.height());
    painter.setFont(font_);
    painter.setPen(VexoGlassTokens::textPrimary());
    const QString shown = QFontMetricsF(font_).elidedText(text(), Qt::ElideRight, label.width());
    painter.drawText(label, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
    // The pop-up's up-and-down chevrons.
    const QPointF centre = chevrons.center();
    QPainterPath path;
    // Two open chevrons share a centre; each is 6 wide, with its tip 4.6 from the centre and its
    // ends 1.8 from it.
    path.moveTo(centre.x() - 3, centre.y() - 1.8);
    path.lineTo(centre.x(), centre.y() - 4.6);
    path.lineTo(centre.x() + 3, centre.y() - 1.8);
    path.moveTo(centre.x() - 3, centre.y() + 1.8);
    path.lineTo(centre.x(), centre.y() + 4.6);
    path.lineTo(centre.x() + 3, centre.y() + 1.8);
    QPen pen(VexoGlassTokens::textSecondary(), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(path);
}

}  // namespace vexo
