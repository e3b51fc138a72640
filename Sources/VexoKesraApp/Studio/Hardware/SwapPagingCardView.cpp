/*
 * Lays out the swap and paging content as one horizontal row. A stretching swap column holds a
 * title, a value and a 6-high bar, followed by two 120-wide holders for the page-in and page-out
 * figures. The constructor builds every widget empty. setModel copies the presenter's SwapPaging
 * texts and colours into them and can be called again for each update.
 */
#include "VexoKesraApp/Studio/Hardware/SwapPagingCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// The figures use monospaced digits so a changing number keeps its width.
KesraFontDescriptor figureFont() {
    return {KesraFontDescriptor::subheadlinePoints, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits};
}

KesraTextLabel* titleLabel(QWidget* parent) {
    return new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted(), parent);
}

// The column is returned without an owner, so the caller must attach it with addLayout or
// setLayout.
QVBoxLayout* column() {
    auto* stack = new QVBoxLayout();
    stack->setSpacing(4);
    return stack;
}

}  // namespace

SwapPagingCardView::SwapPagingCardView(QWidget* parent)
    : QWidget(parent),
      swapTitle_(titleLabel(this)),
      swapValue_(new KesraTextLabel({}, figureFont(), VexoGlassTokens::textPrimary(), this)),
      swapBar_(new KesraBarMeterView({0, VexoGlassTokens::warning(), 6}, this)),
      pageInsTitle_(titleLabel(this)),
      pageInsValue_(new KesraTextLabel({}, figureFont(), VexoGlassTokens::textPrimary(), this)),
      pageOutsTitle_(titleLabel(this)),
      pageOutsValue_(new KesraTextLabel({}, figureFont(), VexoGlassTokens::textPrimary(), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);

    auto* swap = column();
    swap->addWidget(swapTitle_);
    swap->addWidget(swapValue_);
    // The fixed height matches the 6 given in the bar's model, so the widget and its drawing
    // agree.
    swapBar_->setFixedHeight(6);
    swap->addWidget(swapBar_);
    // A stretch of 1 lets the swap column take all the width the two fixed holders leave.
    row->addLayout(swap, 1);

    // The labels were created with this card as parent. Each pair is moved into its own
    // fixed-width holder so both page figures keep a constant column width.
    for (auto [title, value] : {std::pair{pageInsTitle_, pageInsValue_}, std::pair{pageOutsTitle_, pageOutsValue_}}) {
        auto* holder = new QWidget(this);
        holder->setFixedWidth(120);
        auto* stack = column();
        stack->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(stack);
        title->setParent(holder);
        value->setParent(holder);
        stack->addWidget(title);
        stack->addWidget(value);
        row->addWidget(holder, 0, Qt::AlignVCenter);
    }
}

void SwapPagingCardView::setModel(const MemorySidePresenter::SwapPaging& model) {
    swapTitle_->setText(QString::fromStdString(model.swapTitle));
    swapValue_->setText(QString::fromStdString(model.swapValue));
    swapValue_->setColor(model.swapValueColor);
    // The bar's model is rebuilt with the same warning colour and height each time, so only the
    // progress changes.
    swapBar_->setModel({model.swapProgress, VexoGlassTokens::warning(), 6});
    pageInsTitle_->setText(QString::fromStdString(model.pageIns.title));
    pageInsValue_->setText(QString::fromStdString(model.pageIns.value));
    pageInsValue_->setColor(model.pageIns.valueColor);
    pageOutsTitle_->setText(QString::fromStdString(model.pageOuts.title));
    pageOutsValue_->setText(QString::fromStdString(model.pageOuts.value));
    pageOutsValue_->setColor(model.pageOuts.valueColor);
}

}  // namespace vexo
