/*
 * Shared builders for Studio page layout. A page calls `fillWithScrollArea` to make a borderless,
 * vertically scrolling area its only child. It then lays out cards with `paddedStack` and installs
 * its content with `setContent`. The card and box helpers use a height-for-width policy, so cards
 * report a taller height as the page narrows. Every step turns background filling off, letting the
 * glass window show through.
 */
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo::KesraStudioPageLayout {

namespace {

// The vertical bar has a transparent track, a 10-pixel width, a translucent white handle that
// brightens on hover, and zero-height arrow buttons.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 4px; min-height: 36px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 90); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

}  // namespace

QSizePolicy heightForWidthPolicy(QSizePolicy::Policy horizontal) {
    // Height-for-width lets a layout ask for a child's height at a given width, so wrapping
    // content can grow taller when narrowed.
    QSizePolicy policy(horizontal, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

QWidget* heightForWidthBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setSizePolicy(heightForWidthPolicy());
    return box;
}

QVBoxLayout* column(QWidget* body, int spacing) {
    auto* layout = new QVBoxLayout(body);
    // Zero margins let nested columns add no padding of their own, only the given spacing.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

VexoGlassCard* glassCard(double padding, QWidget* content, QWidget* parent, double radius) {
    auto* card = new VexoGlassCard(padding, radius, content, parent);
    card->setSizePolicy(heightForWidthPolicy());
    return card;
}

void fillWithScrollArea(QWidget* page, QScrollArea* scroll) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content is stretched to the viewport width. With the horizontal bar off, content
    // must fit that width and only scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scroll->setAutoFillBackground(false);
    // Both the scroll area and its viewport must stop filling, or either would paint over the
    // background.
    scroll->viewport()->setAutoFillBackground(false);
}

QVBoxLayout* paddedStack(QWidget* content) {
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    // pagePadding and cardSpacing are the module's shared page margins and gap between cards.
    stack->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    stack->setSpacing(cardSpacing);
    return stack;
}

void setContent(QScrollArea* scroll, QWidget* content) {
    // QScrollArea takes ownership of the content widget here.
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
}

}  // namespace vexo::KesraStudioPageLayout
