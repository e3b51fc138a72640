/*
 * A glass button that, on each click, opens the web feedback form through
 * VexoFeedbackService::openInBrowser, using the app name, version, kind, language, base address
 * and opener stored at construction. It has two looks. The labelled pill passes sizing, hit
 * testing and painting to VexoGlassSymbolButton. The compact icon sizes itself from the symbol
 * font plus fixed insets, accepts clicks anywhere in its rectangle, and paints its own capsule and
 * symbol.
 */
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"

#include <cmath>

#include <QPainter>

#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

// The same font feeds both sizeHint and paintEvent, so the measured symbol side and the painted
// symbol side always agree.
QFont compactSymbolFont() { return VexoFonts::system(VexoFeedbackButton::kCompactSymbolPoints, QFont::DemiBold); }

}  // namespace

// Only the pill gets a visible title; the compact style passes an empty one and relies on the
// tooltip and accessible name.
VexoFeedbackButton::VexoFeedbackButton(std::string appName, VexoAppVersion version, VexoFeedbackKind kind,
                                       VexoLanguage language, VexoFeedbackButtonStyle style,
                                       std::optional<std::string> baseURL, VexoURLOpener::Open openURL,
                                       QWidget* parent)
    : VexoGlassSymbolButton(QString::fromLatin1(kSymbolName),
                            style == VexoFeedbackButtonStyle::labeledPill ? pillTitle(language) : QString(),
                            VexoTextStyles::font(VexoTextStyle::caption, QFont::Medium), parent),
      appName_(std::move(appName)),
      version_(std::move(version)),
      kind_(kind),
      language_(language),
      style_(style),
      baseURL_(std::move(baseURL)),
      openURL_(std::move(openURL)) {
    setToolTip(hintText(language));
    // The pill's accessible name matches its visible title; the compact button shows no text, so
    // it uses the hint instead.
    setAccessibleName(style == VexoFeedbackButtonStyle::labeledPill ? pillTitle(language) : hintText(language));
    setCursor(Qt::PointingHandCursor);
    // The click reads the stored fields, so every press opens the form with the same values.
    connect(this, &QAbstractButton::clicked, this, [this] {
        VexoFeedbackService::openInBrowser(appName_, version_, kind_, language_, baseURL_, openURL_);
    });
}

QString VexoFeedbackButton::hintText(VexoLanguage language) {
    return qt(vexoText("Listening to you — Report a bug or share an idea",
                       "Sizi dinliyoruz — Hata bildir veya fikir paylaş", language));
}

QString VexoFeedbackButton::pillTitle(VexoLanguage language) {
    return qt(vexoText("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", language));
}

QSize VexoFeedbackButton::sizeHint() const {
    if (style_ == VexoFeedbackButtonStyle::labeledPill) return VexoGlassSymbolButton::sizeHint();
    const int side = symbolSide(compactSymbolFont());
    // The compact size is the symbol side plus the insets on each side. For example, a side of 12
    // gives 12 + 13 = 25 by 12 + 6 = 18.
    return {static_cast<int>(std::ceil(side + 2 * kCompactHorizontalInset)),
            static_cast<int>(std::ceil(side + 2 * kCompactVerticalInset))};
}

bool VexoFeedbackButton::hitButton(const QPoint& position) const {
    if (style_ == VexoFeedbackButtonStyle::labeledPill) return VexoGlassSymbolButton::hitButton(position);
    // The whole rectangle counts as a hit, including its corners outside the capsule.
    return rect().contains(position);
}

void VexoFeedbackButton::paintEvent(QPaintEvent* event) {
    if (style_ == VexoFeedbackButtonStyle::labeledPill) {
        VexoGlassSymbolButton::paintEvent(event);
        return;
    }
    // The plain look: the symbol on a surface-2 capsule with a 1-point subtle edge, no chrome.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A pressed button is drawn at 70% opacity.
    if (isDown()) painter.setOpacity(0.7);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());
    const int side = symbolSide(compactSymbolFont());
    const QPixmap symbol =
        VexoSymbolIcons::pixmap(symbolName(), side, VexoGlassTokens::textSecondary(), devicePixelRatioF());
    // Using half of side as a real number keeps the symbol centred even when side is odd.
    painter.drawPixmap(QPointF(bounds.center().x() - side / 2.0, bounds.center().y() - side / 2.0), symbol);
}

}  // namespace vexo
