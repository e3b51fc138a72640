/*
 * Implements a pop-up picker: the button paints an optional symbol, elided text and a trailing
 * chevron on an optional filled and bordered plate, and a click opens a QMenu below it. The menu's
 * actions hold the entries; choosing one, from the menu or through choose, reports its index
 * through onSelect without touching the model, so the owner must push the new text with setModel.
 * onAboutToShow runs before each opening and may call setEntries to refresh the list. The font is
 * resolved from the model on each setModel and reused for measuring and painting.
 */
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

namespace {

/// The chevron's side for a font: a little smaller than the text.
int chevronSide(const QFont& font) { return std::max(6, static_cast<int>(std::lround(font.pixelSize() * 0.8))); }

}  // namespace

KesraPopUpButton::KesraPopUpButton(Model model, QWidget* parent)
    : QAbstractButton(parent), model_(std::move(model)), font_(model_.font.font()), menu_(new QMenu(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(model_.text);
    // A click chooses nothing by itself; it only opens the menu.
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

KesraPopUpButton::~KesraPopUpButton() = default;

void KesraPopUpButton::setModel(Model model) {
    if (model == model_) return;
    // Only text, font, symbol presence and padding change the measured size; colours, corner
    // radius and a different symbol name just repaint.
    const bool resized = model.text != model_.text || model.font != model_.font ||
                         model.symbolName.isEmpty() != model_.symbolName.isEmpty() || model.padding != model_.padding;
    model_ = std::move(model);
    font_ = model_.font.font();
    setText(model_.text);
    if (resized) updateGeometry();
    update();
}

void KesraPopUpButton::setEntries(const QStringList& entries, std::optional<int> selected) {
    // The current entries are read back from the menu's actions, so an identical list with the
    // same selection keeps the existing actions and their connections.
    if (entries == this->entries() && selected == selected_) return;
    menu_->clear();
    selected_ = selected;
    for (int i = 0; i < entries.size(); ++i) {
        QAction* action = menu_->addAction(entries[i]);
        // Without a selection the entries are plain items with no check marks; with one, each is
        // checkable and only the matching index is checked, and an index outside the list checks
        // nothing.
        action->setCheckable(selected.has_value());
        action->setChecked(selected == i);
        // Each action captures its own index; clear() above removed the previous actions along
        // with their connections.
        connect(action, &QAction::triggered, this, [this, i] { choose(i); });
    }
}

QStringList KesraPopUpButton::entries() const {
    QStringList out;
    for (const QAction* action : menu_->actions()) out << action->text();
    return out;
}

void KesraPopUpButton::choose(int index) {
    // Out-of-range indices are ignored, so a stale index after the list shrank reports nothing.
    if (index < 0 || index >= menu_->actions().size()) return;
    if (onSelect) onSelect(index);
}

void KesraPopUpButton::openMenu() {
    // The owner's hook runs first and may fill an empty menu; only if it is still empty afterwards
    // does nothing open.
    if (onAboutToShow) onAboutToShow();
    if (menu_->isEmpty()) return;
    // Anchors the menu at the button's leading bottom corner, 2 pixels below its edge.
    const QPoint below = layoutDirection() == Qt::RightToLeft ? rect().bottomRight() : rect().bottomLeft();
    menu_->popup(mapToGlobal(below + QPoint(0, 2)));
}

QSize KesraPopUpButton::sizeHint() const {
    const QFontMetricsF metrics(font_);
    double width = model_.padding.left() + model_.padding.right();
    if (!model_.symbolName.isEmpty()) width += KesraSymbolLabel::symbolSide(font_) + KesraSymbolLabel::symbolSpacing(font_);
    // A fixed 6-pixel gap separates the text from the chevron; paintEvent reserves the same gap.
    width += metrics.horizontalAdvance(model_.text) + 6 + chevronSide(font_);
    // The symbol's side counts toward the height even without a symbol, so adding or removing one
    // leaves the height unchanged.
    const double height = std::max<double>(metrics.height(), KesraSymbolLabel::symbolSide(font_)) + model_.padding.top() +
                          model_.padding.bottom();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QSize KesraPopUpButton::minimumSizeHint() const {
    const QSize ideal = sizeHint();
    // The layout may shrink the button to 60 pixels, where paint elides the text; a button whose
    // natural width is below 60 keeps it.
    return {std::min(ideal.width(), 60), ideal.height()};
}

void KesraPopUpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    // A default QColor is invalid; an invalid or fully clear fill paints no plate.
    if (model_.fill.isValid() && model_.fill.alpha() > 0) {
        VexoGlassShape::fill(painter, bounds, model_.cornerRadius, model_.fill);
    }
    if (model_.border) VexoGlassShape::strokeInside(painter, bounds, model_.cornerRadius, *model_.border);
    // Disabled is set after pressed, so it wins when both hold; each replaces the opacity rather
    // than multiplying it.
    if (isDown()) painter.setOpacity(0.78);
    if (!isEnabled()) painter.setOpacity(0.45);

    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QRectF content = bounds.marginsRemoved(model_.padding);
    const int side = KesraSymbolLabel::symbolSide(font_);
    const int chevron = chevronSide(font_);
    const double dpr = devicePixelRatioF();
    // lead and trail bound the free span: the symbol and its spacing take from the leading edge,
    // the chevron and its gap from the trailing edge, and the text gets what remains.
    double lead = content.left();
    double trail = content.right();
    const auto place = [&](double width) {
        // Takes `width` from the leading edge; returns its left coordinate.
        if (rightToLeft) {
            trail -= width;
            return trail;
        }
        const double x = lead;
        lead += width;
        return x;
    };
    if (!model_.symbolName.isEmpty()) {
        const double x = place(side);
        painter.drawPixmap(QPointF(std::round(x), std::round(bounds.center().y() - side / 2.0)),
                           symbol_.pixmap(model_.symbolName, side, model_.foreground, dpr));
        // The spacing is consumed like a part, but nothing is drawn in it.
        place(KesraSymbolLabel::symbolSpacing(font_));
    }
    // The chevron keeps the trailing edge.
    const double chevronX = rightToLeft ? lead : trail - chevron;
    QColor chevronColor = model_.foreground;
    // The chevron is drawn at 70 % of the foreground's own alpha.
    chevronColor.setAlphaF(chevronColor.alphaF() * 0.7f);
    painter.drawPixmap(QPointF(std::round(chevronX), std::round(bounds.center().y() - chevron / 2.0)),
                       chevron_.pixmap(QStringLiteral("chevron.down"), chevron, chevronColor, dpr));
    if (rightToLeft) {
        // Reserves the chevron and its 6-pixel gap on whichever side it sits: left to right with
        // content ending at 100 and a 10-pixel chevron, trail becomes 84.
        lead += chevron + 6;
    } else {
        trail -= chevron + 6;
    }
    painter.setFont(font_);
    painter.setPen(model_.foreground);
    // Clamped at 0, so a squeezed button gets an empty text rect rather than a negative width.
    const QRectF textRect(lead, bounds.top(), std::max(0.0, trail - lead), bounds.height());
    const QString shown = QFontMetricsF(font_).elidedText(model_.text, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
}

}  // namespace vexo
