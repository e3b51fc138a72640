/*
 * Builds and fills one label and value row: the label sits at the leading edge, a stretch pushes
 * the trailing-aligned value to the far edge, and setLine restyles both from the presenter's
 * StatLine.
 */
#include "VexoKesraApp/Studio/Overview/OverviewStatLine.hpp"

#include <QHBoxLayout>

#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

OverviewStatLine::OverviewStatLine(QWidget* parent)
    : QWidget(parent), label_(new KesraTextLabel(this)), value_(new KesraTextLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Only the label opts out of truncation here; the value keeps the label type's own setting.
    label_->setTruncates(false);
    value_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(label_);
    layout->addStretch(1);
    layout->addWidget(value_);
    // A fixed vertical policy keeps each row at its own height when rows are stacked in a taller
    // card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OverviewStatLine::setLine(const OverviewHeroCardsPresenter::StatLine& line) {
    using Design = KesraFontDescriptor::Design;
    label_->setText(QString::fromStdString(line.label));
    value_->setText(QString::fromStdString(line.value));
    value_->setColor(line.valueColor);
    // A virtual RAM row draws its label bold and in the value's colour; any other row gets a
    // regular muted label and a demibold value, with monospaced digits in both cases.
    if (line.isVirtualRAM) {
        label_->setFontDescriptor(KesraFontDescriptor::caption2(QFont::Bold));
        label_->setColor(line.valueColor);
        value_->setFontDescriptor(KesraFontDescriptor::caption2(QFont::Bold, Design::monospacedDigits));
    } else {
        label_->setFontDescriptor(KesraFontDescriptor::caption2());
        label_->setColor(VexoGlassTokens::textMuted());
        value_->setFontDescriptor(KesraFontDescriptor::caption2(QFont::DemiBold, Design::monospacedDigits));
    }
}

}  // namespace vexo
