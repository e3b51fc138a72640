/*
 * Builds and styles panel labels: plain-text labels with a font, a colour and optional word wrap.
 * Colour is applied through the label's palette. alignLabelsToLeadingEdge walks every label under
 * a widget and pins its text to one edge of a layout direction. Nothing is stored, so the
 * alignment pass can be run again after labels are added.
 */
#include "VexoKit/UI/Panels/VexoPanelText.hpp"

#include <QLabel>
#include <QWidget>

namespace vexo {

QLabel* VexoPanelText::label(const QString& text, const QFont& font, const QColor& color, Wrap wrap, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The format is set before the text, so the text is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(wrap == Wrap::words);
    setColor(*label, color);
    return label;
}

void VexoPanelText::setColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    // Both the WindowText and Text roles get the colour, so it holds whichever role the style
    // paints label text with.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label.setPalette(palette);
}

void VexoPanelText::alignLabelsToLeadingEdge(QWidget& root, Qt::LayoutDirection direction) {
    // AlignAbsolute makes Left and Right literal screen sides, so Qt does not flip them again for
    // a label's own direction.
    const Qt::Alignment horizontal = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    for (QLabel* label : root.findChildren<QLabel*>()) {
        const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
        // A label's existing vertical alignment is kept, defaulting to vertical centre.
        // setAlignment runs only when the value actually changes.
        const Qt::Alignment wanted = horizontal | (vertical ? vertical : Qt::AlignVCenter);
        if (label->alignment() != wanted) label->setAlignment(wanted);
    }
}

QColor VexoPanelText::withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

}  // namespace vexo
