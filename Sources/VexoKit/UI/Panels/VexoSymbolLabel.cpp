/*
 * Lays out a symbol pixmap beside a title label in one row. The symbol is sized from the font and
 * centred on the title's first line, even when the title wraps onto several lines, and `setTitle`
 * keeps the accessible name in step with the text.
 */
#include "VexoKit/UI/Panels/VexoSymbolLabel.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>

#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

VexoSymbolLabel::VexoSymbolLabel(const QString& symbolName, const QString& title, const QFont& font,
                                 const QColor& color, bool wraps, QWidget* parent)
    : QWidget(parent),
      symbolName_(symbolName),
      title_(VexoPanelText::label(title, font, color, wraps ? VexoPanelText::Wrap::words : VexoPanelText::Wrap::none)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(VexoGlassSymbolButton::kSymbolSpacing));
    const int side = VexoGlassSymbolButton::symbolSide(font);
    auto* symbol = new QLabel(this);
    // The pixmap is rendered once, in the given colour and at the device pixel ratio at
    // construction.
    symbol->setPixmap(VexoSymbolIcons::pixmap(symbolName, side, color, devicePixelRatioF()));
    symbol->setFixedSize(side, side);
    // The symbol stands beside the title's first line.
    const int firstLine = static_cast<int>(std::ceil(QFontMetricsF(font).height()));
    symbol->setContentsMargins(0, 0, 0, 0);
    auto* symbolBox = new QWidget(this);
    auto* symbolLayout = new QVBoxLayout(symbolBox);
    // The top margin centres the symbol on the first line: a line height of 17 and a side of 13
    // give (17-13)/2 = 2 px, and a symbol taller than the line gets 0.
    symbolLayout->setContentsMargins(0, std::max(0, (firstLine - side) / 2), 0, 0);
    symbolLayout->addWidget(symbol);
    // The stretch keeps the symbol at the top while a wrapped title grows taller.
    symbolLayout->addStretch(1);
    layout->addWidget(symbolBox, 0, Qt::AlignTop);
    layout->addWidget(title_, 1, Qt::AlignTop);
    setAccessibleName(title);
}

QString VexoSymbolLabel::title() const { return title_->text(); }

void VexoSymbolLabel::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
}

}  // namespace vexo
