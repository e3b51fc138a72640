/*
 * Builds one process row and fills it from a presenter Row: icon, compressible name, a PAUSED
 * badge, up to two right-aligned figures and a small filled button. `set` keeps a copy of the Row,
 * so the button and the context menu can hand back the process that row was last set with. Both
 * callbacks are public members the owner assigns, and an unset one is skipped. Because the same
 * row may be set again and again with different styles, each figure's font and width are reapplied
 * on every `set`.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverProcessRow.hpp"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverCapsule.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

constexpr int kIconSide = 16;

QFont figureFont(PopoverTopProcessesPresenter::FigureStyle style) {
    switch (style) {
        case PopoverTopProcessesPresenter::FigureStyle::cpu: return VexoFonts::monospaced(10.5, QFont::DemiBold);
        case PopoverTopProcessesPresenter::FigureStyle::memory: return VexoFonts::monospaced(10);
        case PopoverTopProcessesPresenter::FigureStyle::single: return VexoFonts::monospaced(10, QFont::DemiBold);
    }
    return VexoFonts::monospaced(10);
}

// cpu and memory figures get fixed widths so their columns line up from row to row. single returns
// -1, which means no fixed width.
int figureWidth(PopoverTopProcessesPresenter::FigureStyle style) {
    switch (style) {
        case PopoverTopProcessesPresenter::FigureStyle::cpu: return 46;
        case PopoverTopProcessesPresenter::FigureStyle::memory: return 58;
        case PopoverTopProcessesPresenter::FigureStyle::single: return -1;
    }
    return -1;
}

}  // namespace

PopoverProcessRow::PopoverProcessRow(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    icon_ = new QLabel(this);
    // The icon slot stays 16 by 16 and scales any pixmap to fill it.
    icon_->setFixedSize(kIconSide, kIconSide);
    icon_->setScaledContents(true);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    name_ = new PopoverText(VexoFonts::system(11, QFont::Medium), VexoGlassTokens::textPrimary(), this);
    name_->setCompressible(true);
    row->addWidget(name_, 0, Qt::AlignVCenter);
    badge_ = new PopoverCapsule(VexoFonts::system(7.5, QFont::Bold), QMarginsF(4, 1, 4, 1), this);
    QColor badgeFill = VexoGlassTokens::warning();
    badgeFill.setAlphaF(0.28f);
    // The badge's text and colours are set once here, and `set` only toggles its visibility.
    badge_->set("PAUSED", VexoGlassTokens::warning(), badgeFill);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    first_ = new PopoverText(VexoFonts::monospaced(10), QColor(), this);
    first_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(first_, 0, Qt::AlignVCenter);
    second_ = new PopoverText(VexoFonts::monospaced(10), QColor(), this);
    second_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(second_, 0, Qt::AlignVCenter);
    PopoverButton::Look look;
    look.chrome = PopoverButton::Chrome::filled;
    // White at alpha 20 of 255, about 8% opaque.
    look.fill = QColor(255, 255, 255, 20);
    look.cornerRadius = 4;
    look.padding = QMarginsF(4, 4, 4, 4);
    look.font = VexoFonts::system(8.5);
    button_ = new PopoverButton(look, this);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // row_ is read when the click happens, so the callback receives the process from the
        // latest `set` and not from construction.
        if (onToggleSuspend) onToggleSuspend(row_.process);
    });
}

void PopoverProcessRow::set(const PopoverTopProcessesPresenter::Row& row, const QPixmap& icon) {
    row_ = row;
    icon_->setPixmap(icon);
    name_->setText(QString::fromStdString(row.name));
    badge_->setVisible(row.isPaused);
    // Only the first two figures are shown, and a missing one hides its slot. For example, a row
    // with one figure shows first_ and hides second_.
    PopoverText* texts[] = {first_, second_};
    for (std::size_t i = 0; i < 2; ++i) {
        PopoverText* text = texts[i];
        text->setVisible(i < row.figures.size());
        if (i >= row.figures.size()) continue;
        const auto& figure = row.figures[i];
        text->setFont(figureFont(figure.style));
        text->setText(QString::fromStdString(figure.text));
        text->setColor(figure.color);
        const int width = figureWidth(figure.style);
        if (width > 0) {
            text->setFixedWidth(width);
        } else {
            // Resetting both limits undoes a fixed width left over from an earlier style, letting
            // a single figure size itself to its text.
            text->setMinimumWidth(0);
            text->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    button_->setVisible(row.showsButton);
    // Only the colour changes, and the rest of the filled look built in the constructor is kept.
    auto look = button_->look();
    look.color = row.buttonColor;
    button_->setLook(look);
    button_->setSymbol(QString::fromStdString(row.buttonSymbol));
    button_->setToolTip(QString::fromStdString(row.buttonHelp));
}

void PopoverProcessRow::contextMenuEvent(QContextMenuEvent* event) {
    if (onContextMenu) onContextMenu(row_.process, event->globalPos());
    // The event is accepted even when there is no handler, so it never reaches the parent widget.
    event->accept();
}

}  // namespace vexo
