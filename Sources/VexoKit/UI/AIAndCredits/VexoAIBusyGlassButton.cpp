/*
 * Draws a glass symbol button that swaps its symbol for an activity indicator while work runs.
 * setBusy flips the state, disables the button, shows the child indicator and recomputes size and
 * indicator position. sizeHint measures symbol, spacing and title inside the style's padding,
 * leaving the title out while busy unless it is kept. placeIndicator uses that same measure to put
 * the indicator where the symbol would be. paintEvent has the style paint only the background,
 * then draws symbol and title itself as one centred block, mirrored for right-to-left layouts.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIBusyGlassButton.hpp"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {
// Applies to the whole disabled button, including while busy, since setBusy disables it.
constexpr double kDisabledOpacity = 0.5;
}

// The indicator is sized to the symbol's side so it covers the symbol's square. It is a child
// widget, placed by placeIndicator rather than painted.
VexoAIBusyGlassButton::VexoAIBusyGlassButton(const QString& symbolName, const QString& title, const QFont& font,
                                             qreal symbolSpacing, bool keepsTitleWhileBusy, QWidget* parent)
    : VexoGlassSymbolButton(symbolName, title, font, parent),
      symbolSpacing_(symbolSpacing),
      keepsTitleWhileBusy_(keepsTitleWhileBusy),
      indicator_(new VexoActivityIndicator(symbolSide(font), this)) {
    // Clicks pass through the indicator to the button beneath.
    indicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicator_->hide();
    setCursor(Qt::PointingHandCursor);
}

void VexoAIBusyGlassButton::setBusy(bool busy) {
    // Repeated calls with the same value do nothing, so callers may set it on every refresh.
    if (busy_ == busy) return;
    busy_ = busy;
    setEnabled(!busy);
    indicator_->setVisible(busy);
    // Order matters: dropping the title while busy changes the hint, and placeIndicator reads
    // sizeHint, so the geometry must be updated first.
    updateGeometry();
    placeIndicator();
    update();
}

// Example: a 16-point symbol, spacing 5 and a 60-point title give 16 + 5 + 60 = 81 before padding.
// With no title shown, only the 16 counts and the spacing is left out.
QSize VexoAIBusyGlassButton::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    const int side = symbolSide(labelFont());
    const bool showsTitle = !busy_ || keepsTitleWhileBusy_;
    const qreal titleWidth = showsTitle && !text().isEmpty() ? metrics.horizontalAdvance(text()) : 0;
    const qreal width = side + (titleWidth > 0 ? symbolSpacing_ + titleWidth : 0);
    const QMarginsF padding = buttonStyle().padding();
    return {static_cast<int>(std::ceil(width + padding.left() + padding.right())),
            static_cast<int>(std::ceil(std::max<qreal>(metrics.height(), side) + padding.top() + padding.bottom()))};
}

// The content width comes from the hint rather than the real width, and the block is centred in
// the widget's width. In right-to-left layouts the indicator sits at the block's right end, where
// the symbol is drawn.
void VexoAIBusyGlassButton::placeIndicator() {
    const QSize hint = sizeHint();
    const int side = symbolSide(labelFont());
    const qreal contentWidth = hint.width() - buttonStyle().padding().left() - buttonStyle().padding().right();
    const qreal left = (width() - contentWidth) / 2;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const qreal x = rightToLeft ? left + contentWidth - side : left;
    indicator_->setGeometry(static_cast<int>(std::round(x)), (height() - side) / 2, side, side);
}

// The indicator is a child widget, so it has to be moved whenever the button is resized.
void VexoAIBusyGlassButton::resizeEvent(QResizeEvent* event) {
    VexoGlassSymbolButton::resizeEvent(event);
    placeIndicator();
}

void VexoAIBusyGlassButton::changeEvent(QEvent* event) {
    VexoGlassSymbolButton::changeEvent(event);
    // Enabling changes switch the half-strength opacity, and direction changes mirror symbol and
    // title; both need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange) update();
}

void VexoAIBusyGlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Disabled takes precedence over pressed; either opacity applies to everything painted after
    // this.
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    else if (pressAmount() > 0) painter.setOpacity(VexoGlassButtonStyle::kPressedOpacity);
    // An empty title keeps the style from drawing text under the label drawn by hand below.
    buttonStyle().paint(painter, rect(), QString(), labelFont(), 0);
    const QMarginsF padding = buttonStyle().padding();
    const QRectF content = QRectF(rect()).marginsRemoved(padding);
    const QColor color = VexoGlassTokens::textPrimary();
    const QString symbol = busy_ ? QString() : symbolName();
    const QString title = busy_ && !keepsTitleWhileBusy_ ? QString() : text();
    if (!busy_) {
        // Same spacing as while busy, so the label does not move when the indicator comes.
        const int side = symbolSide(labelFont());
        const QFontMetricsF metrics(labelFont());
        const qreal titleWidth = title.isEmpty() ? 0 : metrics.horizontalAdvance(title);
        const qreal width = side + (titleWidth > 0 ? symbolSpacing_ + titleWidth : 0);
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        // The block of symbol, spacing and title is centred on the content. In right-to-left
        // layouts the symbol goes to the block's right end and the title starts at its left.
        qreal x = content.center().x() - width / 2;
        const QPixmap pixmap = VexoSymbolIcons::pixmap(symbol, side, color, devicePixelRatioF());
        const qreal symbolX = rightToLeft ? x + width - side : x;
        painter.drawPixmap(QPointF(symbolX, content.center().y() - side / 2.0), pixmap);
        if (!title.isEmpty()) {
            const qreal textX = rightToLeft ? x : x + side + symbolSpacing_;
            painter.setFont(labelFont());
            painter.setPen(color);
            // The rectangle leaves two points of slack over the measured title width.
            painter.drawText(QRectF(textX, content.top(), titleWidth + 2, content.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
        }
        return;
    }
    // While busy the indicator widget stands where the symbol was, so only a kept title is drawn,
    // at the same x as when idle.
    if (!title.isEmpty()) {
        const int side = symbolSide(labelFont());
        const QFontMetricsF metrics(labelFont());
        const qreal titleWidth = metrics.horizontalAdvance(title);
        const qreal width = side + symbolSpacing_ + titleWidth;
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const qreal x = content.center().x() - width / 2;
        const qreal textX = rightToLeft ? x : x + side + symbolSpacing_;
        painter.setFont(labelFont());
        painter.setPen(color);
        painter.drawText(QRectF(textX, content.top(), titleWidth + 2, content.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
    }
}

}  // namespace vexo
