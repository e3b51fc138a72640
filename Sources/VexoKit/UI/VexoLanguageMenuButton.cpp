/*
 * Draws a capsule button holding a globe and the current language's short code. A click builds and
 * pops up a fresh language menu from VexoLanguageMenuModel entries. Each menu re-reads the stored
 * follow-system preference before it is filled. Picking an entry goes through
 * VexoLanguagePickerState, which stores the choice and then calls `onSelect`. The menu deletes
 * itself when it closes.
 */
#include "VexoKit/UI/VexoLanguageMenuButton.hpp"

#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoLanguageNameFont.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

QString shortCodeOf(VexoLanguage language) {
    const auto code = language.shortCode();
    return QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
}

// The globe is one point larger than the label: kPoints 11 becomes 12, so the globe is 12 pixels.
int glyphSize() { return VexoFonts::pixelSize(VexoLanguageMenuButton::kPoints + 1); }

/// The application's style, with every row of the menu as tall as a row in the menu's own font:
/// a name drawn in a taller face of its script (Noto's Arabic, CJK, Thai) keeps the rows even.
class EvenRowsStyle final : public QProxyStyle {
public:
    // The base style is created anew from the application style's name. Passing
    // QApplication::style() itself would hand the shared application style to the proxy to own.
    EvenRowsStyle() : QProxyStyle(QApplication::style()->name()) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Other element types, options that are not menu items, and items without a widget keep
        // the base style's size.
        if (type != CT_MenuItem || !item || !widget) return QProxyStyle::sizeFromContents(type, option, size, widget);
        QStyleOptionMenuItem even = *item;
        // The row's own metrics may come from a taller script font. They are replaced by the menu
        // widget's metrics, and the height asked for is one line in that font, so every row comes
        // out equally tall.
        even.fontMetrics = widget->fontMetrics();
        return QProxyStyle::sizeFromContents(type, &even, QSize(size.width(), even.fontMetrics.height()), widget);
    }
};

}  // namespace

VexoLanguageMenuButton::VexoLanguageMenuButton(VexoLanguage language, std::function<void(VexoLanguage)> onSelect,
                                               QWidget* parent)
    : QAbstractButton(parent), language_(language), onSelect_(std::move(onSelect)) {
    setCursor(Qt::PointingHandCursor);
    // With no focus, clicking the button does not take keyboard focus from other controls. The
    // width stays fixed at sizeHint.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    retitle();
    connect(this, &QAbstractButton::clicked, this, &VexoLanguageMenuButton::openMenu);
}

void VexoLanguageMenuButton::setLanguage(VexoLanguage language) {
    // Setting the same language again skips the relayout and repaint.
    if (language == language_) return;
    language_ = language;
    retitle();
    // The short code's width changes, for example from "EN" to "ZH-TW", and so does sizeHint.
    updateGeometry();
    update();
}

void VexoLanguageMenuButton::retitle() {
    setText(shortCodeOf(language_));
    setToolTip(qt(VexoLanguageMenuModel::title(language_)));
    setAccessibleName(qt(VexoLanguageMenuModel::title(language_)));
}

QMenu* VexoLanguageMenuButton::makeMenu(QWidget* parent) {
    // The preference is re-read because it may have changed since the button was made, so the
    // check mark shows what is stored now.
    state_.syncFromDefaults();
    auto* menu = new QMenu(parent);
    auto* style = new EvenRowsStyle;
    // setStyle does not take ownership, so the proxy is parented to the menu and is deleted with
    // it.
    style->setParent(menu);
    menu->setStyle(style);
    const QPixmap check = VexoSymbolIcons::pixmap(QStringLiteral("checkmark"), 14, VexoGlassTokens::textPrimary(),
                                                  devicePixelRatioF());
    bool first = true;
    for (const auto& entry : VexoLanguageMenuModel::entries(language_, state_.isFollowingSystem())) {
        QAction* action = menu->addAction(qt(entry.text));
        // Each name in a font of its own script (the system entry names the system's language).
        const VexoLanguage named = entry.language.value_or(VexoLanguage::systemResolved());
        const QFont font = VexoLanguageNameFont::font(named, menu->font());
        // A font is set only when it differs, so rows in the menu's own font keep inheriting it.
        if (font != menu->font()) action->setFont(font);
        if (entry.isChecked) action->setIcon(QIcon(check));
        const auto language = entry.language;
        // Using `this` as the context object drops the connection if the button is destroyed
        // before the menu.
        connect(action, &QAction::triggered, this, [this, language] { choose(language); });
        // The divider goes right after the first entry, which is the system entry.
        if (first) {
            menu->addSeparator();
            first = false;
        }
    }
    return menu;
}

void VexoLanguageMenuButton::choose(std::optional<VexoLanguage> language) {
    if (language) {
        state_.choose(*language, onSelect_);
    } else {
        state_.chooseSystem(onSelect_);
    }
}

void VexoLanguageMenuButton::openMenu() {
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu drops from the leading bottom corner, with a 4-pixel gap below the capsule.
    const QPoint below = isRightToLeft() ? rect().bottomRight() : rect().bottomLeft();
    menu->popup(mapToGlobal(below + QPoint(0, 4)));
}

QSize VexoLanguageMenuButton::sizeHint() const {
    const QFontMetricsF metrics(VexoFonts::system(kPoints, QFont::DemiBold));
    // Example: 2 × 8 padding + 12 glyph + 4 spacing + a code advance of 14 gives a width of 46.
    const double width = kHorizontalPadding * 2 + glyphSize() + kSpacing + metrics.horizontalAdvance(text());
    const double height = kVerticalPadding * 2 + std::max<double>(glyphSize(), metrics.height());
    // Rounding up means fractional font advances never make the hint narrower than the content.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void VexoLanguageMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());
    // While the button is pressed, a second surface1 fill is laid over the normal background.
    if (isDown()) VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface1());

    const QFont font = VexoFonts::system(kPoints, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double glyph = glyphSize();
    const double contentWidth = glyph + kSpacing + metrics.horizontalAdvance(text());
    // The globe, gap and text are centred as one block, and right-to-left mirrors their order.
    // Example: a width of 46 and content of 30 give left = 8. Left to right, the globe sits at 8
    // and the text at 24. Right to left, the globe sits at 46 − 8 − 12 = 26 and the text at 8.
    const double left = (bounds.width() - contentWidth) / 2;
    const bool rtl = isRightToLeft();
    const double glyphX = rtl ? bounds.width() - left - glyph : left;
    const double textX = rtl ? left : left + glyph + kSpacing;
    const QPixmap globe =
        VexoSymbolIcons::pixmap(QStringLiteral("globe"), static_cast<int>(glyph), VexoGlassTokens::textPrimary(),
                                devicePixelRatioF());
    painter.drawPixmap(QPointF(glyphX, (bounds.height() - glyph) / 2), globe);
    painter.setFont(font);
    painter.setPen(VexoGlassTokens::textPrimary());
    // The text box is the code's own advance plus one pixel and spans the full height, so
    // AlignVCenter centres it vertically.
    painter.drawText(QRectF(textX, 0, metrics.horizontalAdvance(text()) + 1, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace vexo
