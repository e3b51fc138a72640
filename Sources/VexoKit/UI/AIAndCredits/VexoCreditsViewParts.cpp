/*
 * Small builders for the labels, symbols, dividers and error rows of the credits views. Each
 * returns a new widget under the given parent. errorRow combines symbol and text into a
 * top-aligned warning icon beside a wrapping message.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

QLabel* VexoCreditsViewParts::symbol(const QString& symbolName, double points, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    const int side = VexoPanelDrawing::symbolSide(points);
    // Drawn at twice the size so it stays sharp on screens of device-pixel ratio 2.
    label->setPixmap(VexoSymbolIcons::pixmap(symbolName, side, colour, 2.0));
    // The fixed size keeps layouts from stretching the icon.
    label->setFixedSize(side, side);
    label->setAccessibleName(symbolName);
    return label;
}

QLabel* VexoCreditsViewParts::text(const QString& text, const QFont& font, const QColor& colour, bool wraps,
                                   QWidget* parent) {
    auto* label = VexoPanelText::label(text, font, colour, wraps ? VexoPanelText::Wrap::words : VexoPanelText::Wrap::none,
                                       parent);
    // A vertical Minimum policy lets a wrapping label grow taller than its hint but never shrink
    // below it.
    if (wraps) label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QWidget* VexoCreditsViewParts::divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The line is drawn by filling its background with the palette's Window colour, which is set
    // to the subtle border colour below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, VexoGlassTokens::borderSubtle());
    line->setPalette(palette);
    return line;
}

QWidget* VexoCreditsViewParts::errorRow(const QString& message, double textPoints, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* iconColumn = new QVBoxLayout();
    // One point of top margin, plus the stretch under the icon, keeps the icon at the top of the
    // row beside the first line of text.
    iconColumn->setContentsMargins(0, 1, 0, 0);
    iconColumn->addWidget(symbol("exclamationmark.triangle.fill", errorIconPoints, VexoGlassTokens::warning()));
    iconColumn->addStretch(1);
    layout->addLayout(iconColumn);
    auto* label = text(message, VexoFonts::system(textPoints), VexoGlassTokens::textPrimary(), true);
    // As tall as its lines at the width it gets, so the first line stays level with the icon.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    label->setObjectName("errorText");
    layout->addWidget(label, 1, Qt::AlignTop);
    return row;
}

// Forwards to VexoPanelText, so the credits views use the same opacity rule as the panels.
QColor VexoCreditsViewParts::withOpacity(const QColor& colour, double opacity) {
    return VexoPanelText::withOpacity(colour, opacity);
}

}  // namespace vexo
