/*
 * Draws the mounted-volumes card as a title above a stack of rounded row panels, one per volume.
 * setModel first sets the title. It then grows or shrinks the row list to the model's length,
 * deleting trailing panels or appending new ones from makeRow. Finally it rewrites every row's
 * labels and bar, matching rows to the model by index, so widgets are only created or destroyed
 * when the volume count changes.
 */
#include "VexoKesraApp/Studio/Hardware/MountedVolumesCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

MountedVolumesCardView::MountedVolumesCardView(QWidget* parent)
    : QWidget(parent),
      stack_(new QVBoxLayout(this)),
      title_(new KesraSymbolLabel(QStringLiteral("externaldrive.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::textPrimary(), this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(10);
    // The title is aligned to the leading edge rather than stretched; rows added later go below it
    // in the same stack.
    stack_->addWidget(title_, 0, Qt::AlignLeading);
}

// Every label and the bar are children of the panel, so deleting the panel in setModel disposes of
// the whole row.
MountedVolumesCardView::Row MountedVolumesCardView::makeRow() {
    auto* panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 9, this);
    Row row{panel,
            new KesraTextLabel({}, KesraFontDescriptor::callout(QFont::DemiBold), VexoGlassTokens::textPrimary(), panel),
            new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::Normal, KesraFontDescriptor::Design::monospaced),
                               VexoGlassTokens::textMuted(), panel),
            new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                               VexoGlassTokens::textSecondary(), panel),
            new KesraBarMeterView({0, StorageSidePresenter::mint(), 7}, panel)};
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(5);
    auto* line = new QHBoxLayout();
    line->addWidget(row.name, 0, Qt::AlignVCenter);
    line->addWidget(row.mountPath, 0, Qt::AlignVCenter);
    line->addStretch(1);
    // Usage is set not to truncate, and the stretch before it pushes it to the trailing edge of
    // the line.
    row.usage->setTruncates(false);
    line->addWidget(row.usage, 0, Qt::AlignVCenter);
    stack->addLayout(line);
    // The bar's fixed height matches the 7 passed in its model here and in setModel.
    row.bar->setFixedHeight(7);
    stack->addWidget(row.bar);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

void MountedVolumesCardView::setModel(const StorageSidePresenter::Volumes& model) {
    title_->setText(QString::fromStdString(model.title));
    // Trimming deletes the panel together with its child widgets, then drops the Row, so rows_
    // never holds pointers to deleted widgets.
    while (rows_.size() > model.rows.size()) {
        delete rows_.back().panel;
        rows_.pop_back();
    }
    // New rows are appended at the bottom of the stack, after the title and the existing rows.
    while (rows_.size() < model.rows.size()) {
        rows_.push_back(makeRow());
        stack_->addWidget(rows_.back().panel);
    }
    // By now rows_ and model.rows have the same length, so indexing model.rows by i stays in
    // range. For example, going from 3 volumes to 2 deletes the third panel and rewrites the first
    // two.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto& source = model.rows[i];
        const Row& row = rows_[i];
        row.name->setText(QString::fromStdString(source.name));
        row.mountPath->setText(QString::fromStdString(source.mountPath));
        row.usage->setText(QString::fromStdString(source.usage));
        row.bar->setModel({source.progress, source.barColor, 7});
    }
}

}  // namespace vexo
