/*
 * A styled button with an optional leading item: a symbol icon or, while busy, a spinner child
 * placed over the same square. Label and item are centred as one block by contentRect, which
 * sizeHint, placeSpinner and paintEvent share; the style paints only the shape. The primary kind
 * uses the primary style and dark ink; the glass kind uses the glass style, which also carries the
 * active state.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// The whole painting is drawn at this opacity while the button is disabled.
constexpr double kDisabledOpacity = 0.45;

std::unique_ptr<VexoButtonStyle> styleFor(VexoCreditsButton::Kind kind) {
    if (kind == VexoCreditsButton::Kind::primary) return std::make_unique<VexoPrimaryButtonStyle>();
    return std::make_unique<VexoGlassButtonStyle>(false);
}

}  // namespace

VexoCreditsButton::VexoCreditsButton(Kind kind, const QString& label, QWidget* parent)
    : VexoStyledButton(label, styleFor(kind), parent), kind_(kind), spinner_(new VexoActivityIndicator(11, this)) {
    spinner_->hide();
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The accessible name tracks the label, because paintEvent draws the text itself rather than
    // through the style.
    setAccessibleName(label);
}

void VexoCreditsButton::setSymbol(const QString& symbolName) {
    if (symbolName == symbol_) return;
    symbol_ = symbolName;
    // A new symbol can change the size hint, so the layout is told to ask again.
    updateGeometry();
    update();
}

void VexoCreditsButton::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    spinner_->setVisible(busy_);
    // The spinner is positioned on every busy change so it sits over the item square of the
    // current content rect.
    placeSpinner();
    updateGeometry();
    update();
}

void VexoCreditsButton::setActive(bool active) {
    // Only glass buttons have an active state; on a primary button this does nothing and isActive
    // reports false.
    if (auto* glass = dynamic_cast<VexoGlassButtonStyle*>(&buttonStyle())) {
        if (glass->isActive() == active) return;
        glass->setActive(active);
        update();
    }
}

bool VexoCreditsButton::isActive() const {
    const auto* glass = dynamic_cast<const VexoGlassButtonStyle*>(&buttonStyle());
    return glass != nullptr && glass->isActive();
}

void VexoCreditsButton::setLabel(const QString& label) {
    if (label == text()) return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    // A new label changes the centred content width, so the spinner moves with it.
    placeSpinner();
    update();
}

void VexoCreditsButton::setItemSpacing(qreal spacing) {
    spacing_ = spacing;
    updateGeometry();
    update();
}

int VexoCreditsButton::itemSide() const {
    const QFontMetricsF metrics(labelFont());
    // The line height, capped at ascent plus 1 and rounded: for example, height 14.2 and ascent 11
    // give 12.
    return static_cast<int>(std::round(std::min(metrics.height(), metrics.ascent() + 1)));
}

QSize VexoCreditsButton::sizeHint() const {
    QSize size = VexoStyledButton::sizeHint();
    // Room for the item and its gap is added; item 12 with spacing 6.5 adds ceil(18.5) = 19.
    if (hasLeadingItem()) size.rwidth() += static_cast<int>(std::ceil(itemSide() + spacing_));
    return size;
}

QRectF VexoCreditsButton::contentRect() const {
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal width = textWidth + (hasLeadingItem() ? itemSide() + spacing_ : 0);
    const QRectF bounds = rect();
    // For example, bounds 120 wide, text 60, item 12 and spacing 6 give width 78 starting at 21,
    // centred on 60.
    return {bounds.center().x() - width / 2, bounds.top(), width, bounds.height()};
}

void VexoCreditsButton::placeSpinner() {
    const QRectF content = contentRect();
    const int side = spinner_->sizeHint().width();
    const int item = itemSide();
    // In right-to-left layouts the item sits at the right end of the content rect.
    const qreal x = layoutDirection() == Qt::RightToLeft ? content.right() - item : content.left();
    spinner_->setGeometry(static_cast<int>(std::round(x + (item - side) / 2.0)),
                          static_cast<int>(std::round(content.center().y() - side / 2.0)), side, side);
}

// The content rect is centred on the button's width, so the spinner is placed again after each
// resize.
void VexoCreditsButton::resizeEvent(QResizeEvent* event) {
    VexoStyledButton::resizeEvent(event);
    placeSpinner();
}

void VexoCreditsButton::changeEvent(QEvent* event) {
    VexoStyledButton::changeEvent(event);
    // Enabling or disabling changes the paint opacity, so a repaint is requested.
    if (event->type() == QEvent::EnabledChange) update();
}

void VexoCreditsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    // The style draws the shape; the label and its leading item are placed here.
    buttonStyle().paint(painter, rect(), QString(), labelFont(), pressAmount());

    const QColor ink = kind_ == Kind::primary ? QColor(0, 0, 0, static_cast<int>(std::round(0.9 * 255)))
                                              : VexoGlassTokens::textPrimary();
    // A pressed glass button dims its ink by kPressedOpacity, on top of any disabled opacity
    // already set.
    if (kind_ == Kind::glass && pressAmount() > 0) painter.setOpacity(painter.opacity() * VexoGlassButtonStyle::kPressedOpacity);
    const QRectF content = contentRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF textRect = content;
    if (hasLeadingItem()) {
        const int item = itemSide();
        // While busy the symbol is skipped and the spinner child shows in its place; the text
        // keeps the same offset either way.
        if (!busy_) {
            const qreal x = rtl ? content.right() - item : content.left();
            const QRectF symbolRect(x, content.center().y() - item / 2.0, item, item);
            painter.drawPixmap(symbolRect.toRect(), VexoSymbolIcons::pixmap(symbol_, item, ink, 2.0));
        }
        if (rtl) {
            textRect.setRight(content.right() - item - spacing_);
        } else {
            textRect.setLeft(content.left() + item + spacing_);
        }
    }
    painter.setFont(labelFont());
    painter.setPen(ink);
    // The text is centred in what remains of the content rect after the item and its gap.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace vexo
