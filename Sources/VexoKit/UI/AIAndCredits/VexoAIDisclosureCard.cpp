/*
 * Builds a glass card with a header button (chevron and title) above a caller-supplied content
 * widget, and restyle() keeps the chevron, title colour, spacing and content visibility in step
 * with the expanded flag. A header click only calls the caller's onToggle; nothing changes on
 * screen until the caller answers with setExpanded, which restyles only when the flag actually
 * flips.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIDisclosureCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {
constexpr int kChevronFrame = 12;
}

VexoAIDisclosureCard::VexoAIDisclosureCard(QWidget* content, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* inner = new QWidget;
    stack_ = new QVBoxLayout(inner);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);

    header_ = new VexoAITileButton;
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    chevron_ = new QLabel;
    chevron_->setFixedWidth(kChevronFrame);
    chevron_->setAlignment(Qt::AlignCenter);
    title_ = VexoPanelText::label(QString(), VexoFonts::system(12, QFont::DemiBold), VexoGlassTokens::textSecondary());
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    header_->adoptChildren();
    // The callback is moved into the lambda and checked before each call, so an empty
    // std::function turns the header into a no-op.
    QObject::connect(header_, &QAbstractButton::clicked, header_, [onToggle = std::move(onToggle)] {
        if (onToggle) onToggle();
    });

    stack_->addWidget(header_);
    stack_->addWidget(content_);
    content_->setVisible(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new VexoGlassCard(12, 14, inner));
    // Applies the collapsed look once at construction; setExpanded skips restyle when the flag is
    // unchanged, so without this call the chevron would never get its first pixmap.
    restyle();
}

void VexoAIDisclosureCard::setTitle(const QString& title) {
    // Returns early so an unchanged title does not reset the label text and the header's
    // accessible name.
    if (title_->text() == title) return;
    title_->setText(title);
    header_->setAccessibleName(title);
}

QString VexoAIDisclosureCard::title() const { return title_->text(); }

void VexoAIDisclosureCard::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    restyle();
}

int VexoAIDisclosureCard::stackSpacing() const { return stack_->spacing(); }

void VexoAIDisclosureCard::restyle() {
    // The chevron side follows the pixel size of a 10.5 pt font and is rendered at this widget's
    // device pixel ratio.
    const int side = VexoFonts::pixelSize(10.5);
    chevron_->setPixmap(VexoSymbolIcons::pixmap(expanded_ ? "chevron.down" : "chevron.right", side,
                                                VexoGlassTokens::textSecondary(), devicePixelRatioF()));
    VexoPanelText::setColor(*title_, expanded_ ? VexoGlassTokens::textPrimary() : VexoGlassTokens::textSecondary());
    stack_->setSpacing(expanded_ ? 12 : 0);
    content_->setVisible(expanded_);
}

}  // namespace vexo
