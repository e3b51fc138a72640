/*
 * Builds a clickable row from three labels in a horizontal layout: a chevron, a title and a
 * trailing text, with a stretch between the last two. The labels let mouse events pass through, so
 * a press anywhere on the row reaches the row itself. The row paints nothing of its own. setOpen
 * swaps the chevron image, while setTitle and setTrailing update the labels and keep the button
 * text and accessible name in step.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

VexoCreditsDisclosureRow::VexoCreditsDisclosureRow(const Style& style, const QString& title, QWidget* parent)
    : QAbstractButton(parent),
      style_(style),
      chevron_(VexoCreditsViewParts::symbol("chevron.right", style.chevronPoints, style.chevronColour)),
      title_(VexoCreditsViewParts::text(title, style.titleFont, style.titleColour)),
      trailing_(new QLabel()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(style.spacing));
    // Without these attributes a press on a label would stop at that label, and the row would
    // never see the click.
    chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trailing_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trailing_->setTextFormat(Qt::PlainText);
    // It stays hidden until setTrailing is given non-empty text.
    trailing_->hide();
    layout->addWidget(chevron_);
    layout->addWidget(title_);
    layout->addStretch(1);
    layout->addWidget(trailing_);
    setText(title);
    setAccessibleName(title);
}

void VexoCreditsDisclosureRow::setOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    updateChevron();
}

// Uses the same side that the symbol label was built with, so the fixed size set there still fits
// the new pixmap.
void VexoCreditsDisclosureRow::updateChevron() {
    const int side = VexoPanelDrawing::symbolSide(style_.chevronPoints);
    chevron_->setPixmap(VexoSymbolIcons::pixmap(open_ ? "chevron.down" : "chevron.right", side, style_.chevronColour, 2.0));
    chevron_->setAccessibleName(open_ ? "chevron.down" : "chevron.right");
}

void VexoCreditsDisclosureRow::setTitle(const QString& title) {
    title_->setText(title);
    setText(title);
    setAccessibleName(title);
}

QString VexoCreditsDisclosureRow::title() const { return title_->text(); }

void VexoCreditsDisclosureRow::setTrailing(const QString& text, const QFont& font, const QColor& colour) {
    trailing_->setText(text);
    trailing_->setFont(font);
    QPalette palette = trailing_->palette();
    palette.setColor(QPalette::WindowText, colour);
    trailing_->setPalette(palette);
    trailing_->setVisible(!text.isEmpty());
}

// isVisibleTo answers relative to the row, so a trailing text set before the row is shown still
// reads back. Hidden (empty) text reads back as empty.
QString VexoCreditsDisclosureRow::trailing() const { return trailing_->isVisibleTo(this) ? trailing_->text() : QString(); }

QSize VexoCreditsDisclosureRow::sizeHint() const { return layout()->sizeHint(); }
QSize VexoCreditsDisclosureRow::minimumSizeHint() const { return layout()->minimumSize(); }

// The child labels draw everything; QAbstractButton requires paintEvent to be implemented.
void VexoCreditsDisclosureRow::paintEvent(QPaintEvent*) {}

}  // namespace vexo
