/*
 * Builds the fans card: a header with the title and fan count, a centred no-fans message, and a
 * column of fan rows below it. The constructor lays out the fixed parts. setModel fills them from
 * a ThermalPowerPresenter::FansCard and calls makeRow whenever the model has more fans than rows
 * built so far. Row widgets are created once and kept, so a shorter fan list only hides rows, and
 * shown_ records how many of them rows() reports.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalFansCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/AnimatedFanIconView.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

ThermalFansCardView::ThermalFansCardView(QWidget* parent) : QWidget(parent) {
    auto* column = KesraStudioPageLayout::column(this, 12);

    // Header: the title on the leading side, and the count pushed to the trailing side by the
    // stretch between them.
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    title_ = new KesraSymbolLabel(QStringLiteral("fanblades.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::textPrimary(), this);
    count_ = Parts::fixedLabel(Parts::smallCaption(QFont::Normal, KesraFontDescriptor::Design::monospaced),
                               VexoGlassTokens::textMuted(), this);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(count_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The empty state is its own widget so setModel can show or hide it with one setVisible call;
    // its text is filled on every setModel.
    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(0, 24, 0, 24);
    emptyColumn->setSpacing(8);
    auto* wind = new KesraSymbolLabel(QStringLiteral("wind"), {}, KesraFontDescriptor::style(VexoTextStyle::title2),
                                      VexoGlassTokens::textMuted(), empty_);
    emptyText_ = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), empty_);
    emptyText_->setMaximumLines(0);
    emptyText_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    emptyColumn->addWidget(wind, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText_);
    Parts::setHeightForWidth(empty_);
    column->addWidget(empty_);

    // makeRow adds rows to this layout below the empty state, so their on-screen order is their
    // creation order, which setModel keeps equal to fan order.
    rowsLayout_ = new QVBoxLayout();
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(12);
    column->addLayout(rowsLayout_);
    Parts::setHeightForWidth(this);
}

// Creates one fan row inside a tile, appends it to rowsLayout_ and returns its widgets. The texts
// stay blank and the icon and bar start at 0 until setModel fills them.
ThermalFansCardView::RowWidgets ThermalFansCardView::makeRow() {
    RowWidgets row;
    QVBoxLayout* stack = nullptr;
    // Parts::tile hands back its inner vertical layout through stack, which takes the text line
    // first and then the bar.
    auto* panel = Parts::tile(10, 11, 7, &stack, this);
    row.root = panel;
    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    row.icon = new AnimatedFanIconView(0, 20, VexoGlassTokens::accentCyan(), panel);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    row.name = new KesraTextLabel({}, KesraFontDescriptor::callout(QFont::DemiBold), VexoGlassTokens::textPrimary(), panel);
    row.limits = new KesraTextLabel({}, Parts::smallCaption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                    VexoGlassTokens::textMuted(), panel);
    names->addWidget(row.name);
    names->addWidget(row.limits);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(2);
    row.speed = Parts::fixedLabel({13, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits}, {}, panel);
    row.speed->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row.percent = Parts::fixedLabel(Parts::smallCaption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                    VexoGlassTokens::textSecondary(), panel);
    row.percent->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(row.speed, 0, Qt::AlignTrailing);
    figures->addWidget(row.percent, 0, Qt::AlignTrailing);
    line->addWidget(row.icon, 0, Qt::AlignVCenter);
    // Only the name column stretches, so long names take the spare width while speed and percent
    // keep their own width.
    line->addLayout(names, 1);
    line->addLayout(figures, 0);
    stack->addLayout(line);
    row.bar = new KesraBarMeterView({0, VexoGlassTokens::accentCyan(), 7}, panel);
    stack->addWidget(row.bar);
    // The fixed vertical policy keeps each row at its content's height instead of sharing the
    // card's spare space.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rowsLayout_->addWidget(panel);
    return row;
}

void ThermalFansCardView::setModel(const ThermalPowerPresenter::FansCard& model) {
    title_->setText(Parts::qt(model.title));
    count_->setText(Parts::qt(model.count));
    emptyText_->setText(Parts::qt(model.emptyText));
    // The message and the rows exclude each other: with zero model rows, every row below is hidden
    // and only the message shows.
    empty_->setVisible(model.rows.empty());
    while (rows_.size() < model.rows.size()) rows_.push_back(makeRow());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowWidgets& row = rows_[i];
        const bool shown = i < model.rows.size();
        row.root->setVisible(shown);
        if (!shown) continue;
        const auto& fan = model.rows[i];
        row.icon->setRpm(fan.currentRPM);
        row.icon->setColor(fan.color);
        row.name->setText(Parts::qt(fan.name));
        row.limits->setText(Parts::qt(fan.limits));
        row.speed->setText(Parts::qt(fan.speed));
        row.speed->setColor(fan.color);
        row.percent->setText(Parts::qt(fan.percentText));
        // The bar takes a fraction, so the 0…100 percent is divided by 100: 46 becomes 0.46.
        row.bar->setModel({fan.percent / 100, fan.color, 7});
    }
    // Remembered for rows(), which must leave out the hidden rows beyond this count.
    shown_ = model.rows.size();
}

// Returns a copy of the first shown_ row records. shown_ never exceeds rows_.size() because
// setModel first grows rows_ to the model's size.
std::vector<ThermalFansCardView::RowWidgets> ThermalFansCardView::rows() const {
    return {rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(shown_)};
}

}  // namespace vexo
