/*
 * Builds the sleep-blocker card from a fixed set of widgets made once, then refreshes them from
 * the view model. The constructor lays out a header with title and count badge, a description, an
 * empty-state panel and `rowLimit` hidden row panels inside a glass card. It wires each row's
 * freeze and quit buttons to the view model by row index. A refresh scheduler, requested on
 * `stateChanged`, calls `refresh`, which runs the presenter on the current snapshot and passes the
 * result to `apply`. `apply` skips an identical model, shows only as many rows as the model has,
 * and stores the model so clicks can find the entry behind a row index.
 */
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorCard.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

/// The assertion type's chip: 9-point monospaced semibold on a `surface3` capsule.
KesraCapsuleBadge::Model typeChip(const QString& type) {
    // Used both when rows are built, with empty text, and in apply with each row's assertion type.
    // The chip's style is therefore defined in one place and only its text changes.
    return {type, VexoGlassTokens::textPrimary(), {9, QFont::DemiBold, Design::monospaced}, 5, 1, 1, {},
            VexoGlassTokens::surface3()};
}

}  // namespace

PowerAssertionsInspectorCard::PowerAssertionsInspectorCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // Every widget is parented to `content` or to a row panel, so Qt owns and deletes them.
    // `content` is handed to the glass card at the end.
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 10);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    title_ = new KesraSymbolLabel(QStringLiteral("moon.zzz.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold), {}, content);
    // The badge starts with empty text and color. apply fills both from the model's badge and
    // statusColor.
    badge_ = new KesraCapsuleBadge({{}, {}, KesraFontDescriptor::caption2(QFont::Bold), 8, 3, 0.22}, content);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    description_ = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary(), content);
    description_->setMaximumLines(0);
    column->addWidget(description_);

    emptyBox_ = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, content);
    auto* emptyRow = new QHBoxLayout(emptyBox_);
    emptyRow->setContentsMargins(10, 10, 10, 10);
    emptyRow->setSpacing(8);
    auto* seal = new KesraSymbolLabel(QStringLiteral("checkmark.seal.fill"), {}, KesraFontDescriptor::body(),
                                      VexoGlassTokens::success(), emptyBox_);
    empty_ = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), emptyBox_);
    emptyRow->addWidget(seal, 0, Qt::AlignVCenter);
    emptyRow->addWidget(empty_, 1, Qt::AlignVCenter);
    // The panel stays hidden until apply receives a model with emptyText.
    emptyBox_->hide();
    column->addWidget(emptyBox_);

    auto* list = new QVBoxLayout();
    list->setSpacing(6);
    // All rowLimit rows are built here and only shown or hidden later, so a refresh never creates
    // or destroys widgets.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        row.box = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, content);
        auto* line = new QHBoxLayout(row.box);
        line->setContentsMargins(9, 6, 9, 6);
        line->setSpacing(8);
        row.kind = new KesraSymbolLabel({}, {}, KesraFontDescriptor::body(), {}, row.box);
        line->addWidget(row.kind, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        auto* first = new QHBoxLayout();
        first->setSpacing(6);
        row.name = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textPrimary(), row.box);
        row.pid = new KesraTextLabel({}, {9.5, QFont::Normal, Design::monospaced}, VexoGlassTokens::textMuted(), row.box);
        row.pid->setTruncates(false);
        row.type = new KesraCapsuleBadge(typeChip({}), row.box);
        first->addWidget(row.name, 0, Qt::AlignVCenter);
        first->addWidget(row.pid, 0, Qt::AlignVCenter);
        first->addWidget(row.type, 0, Qt::AlignVCenter);
        first->addStretch(1);
        texts->addLayout(first);
        row.assertion = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary(), row.box);
        texts->addWidget(row.assertion);
        line->addLayout(texts, 1);
        row.held = new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                                      VexoGlassTokens::textMuted(), row.box);
        row.held->setTruncates(false);
        line->addWidget(row.held, 0, Qt::AlignVCenter);
        row.freeze = new KesraSymbolButton({}, row.box);
        row.quit = new KesraSymbolButton({}, row.box);
        line->addWidget(row.freeze, 0, Qt::AlignVCenter);
        line->addWidget(row.quit, 0, Qt::AlignVCenter);
        // Each button captures only its row index. At click time it reads the stored model_, so it
        // acts on whatever process that row currently shows. The bounds check ignores a click that
        // arrives before the first apply or for a row the current model no longer has. A process
        // entry is rebuilt from the row's pid and shown name.
        connect(row.freeze, &QAbstractButton::clicked, this, [this, i] {
            if (!model_ || i >= model_->rows.size()) return;
            const auto& entry = model_->rows[i];
            viewModel_.toggleSuspendProcess(NetworkLatencyAndTopAppsPresenter::processEntry(entry.pid, entry.processName));
        });
        // Works like the freeze handler, using the same index lookup and guard, but calls
        // viewModel_.quitProcess.
        connect(row.quit, &QAbstractButton::clicked, this, [this, i] {
            if (!model_ || i >= model_->rows.size()) return;
            const auto& entry = model_->rows[i];
            viewModel_.quitProcess(NetworkLatencyAndTopAppsPresenter::processEntry(entry.pid, entry.processName));
        });
        row.box->hide();
        list->addWidget(row.box);
    }
    column->addLayout(list);

    // The glass card wraps `content`. The outer layout has zero margins so the card fills this
    // widget.
    auto* card = new VexoGlassCard(15, 14, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // stateChanged only requests a refresh through the scheduler. The direct refresh() call fills
    // the card at construction instead of waiting for the first signal.
    refresher_ = new KesraRefreshScheduler(this, [this] { refresh(); });
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

PowerAssertionsInspectorCard::~PowerAssertionsInspectorCard() = default;

// Returns null for an out-of-range index, a hidden row, or a protected row whose buttons are
// hidden. A caller therefore gets a button only when it is visible.
KesraSymbolButton* PowerAssertionsInspectorCard::freezeButton(std::size_t index) const {
    if (index >= rows_.size() || rows_[index].box->isHidden() || rows_[index].freeze->isHidden()) return nullptr;
    return rows_[index].freeze;
}

KesraSymbolButton* PowerAssertionsInspectorCard::quitButton(std::size_t index) const {
    if (index >= rows_.size() || rows_[index].box->isHidden() || rows_[index].quit->isHidden()) return nullptr;
    return rows_[index].quit;
}

void PowerAssertionsInspectorCard::refresh() {
    KesraStudioViewModel& model = viewModel_;
    // The protection lambda captures the view model by reference. It runs only inside present,
    // because the returned Model stores no callback.
    apply(PowerAssertionsInspectorPresenter::present(
        {model.snapshot().powerAssertions, model.suspendedPIDs(), model.language(),
         [&model](std::int32_t pid, const std::string& name) { return model.isProtectedProcess(pid, name); }}));
}

void PowerAssertionsInspectorCard::apply(const PowerAssertionsInspectorPresenter::Model& model) {
    // An equal model returns early and leaves every widget untouched. The first call always
    // proceeds because model_ is empty. Equality compares every row field, so a change in the held
    // time alone triggers a full reapply.
    if (model_ && *model_ == model) return;
    title_->setText(qt(model.title));
    title_->setColor(model.statusColor);
    // The whole badge model is rebuilt because its color follows statusColor.
    badge_->setModel({qt(model.badge), model.statusColor, KesraFontDescriptor::caption2(QFont::Bold), 8, 3, 0.22});
    description_->setText(qt(model.description));
    emptyBox_->setVisible(model.emptyText.has_value());
    empty_->setText(qt(model.emptyText.value_or("")));
    // Panel i shows model.rows[i], and panels past the model's row count are hidden and skipped.
    // For example, 3 assertions show panels 0 to 2 and hide 3 to 7.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const bool shown = i < model.rows.size();
        row.box->setVisible(shown);
        if (!shown) continue;
        const auto& entry = model.rows[i];
        row.kind->setSymbolName(qt(entry.symbolName));
        row.kind->setColor(entry.symbolColor);
        row.name->setText(qt(entry.processName));
        row.pid->setText(qt(entry.pidText));
        row.type->setModel(typeChip(qt(entry.assertionType)));
        row.assertion->setText(qt(entry.assertionName));
        // The label is hidden when the presenter gave no duration, and its text is cleared to an
        // empty string.
        row.held->setVisible(entry.held.has_value());
        row.held->setText(qt(entry.held.value_or("")));
        // Button models are set only when present. A protected row keeps whatever model it had,
        // but both buttons are hidden just below, so that model is never seen.
        if (entry.freezeButton) row.freeze->setModel(*entry.freezeButton);
        if (entry.quitButton) row.quit->setModel(*entry.quitButton);
        row.freeze->setVisible(!entry.isProtected);
        row.quit->setVisible(!entry.isProtected);
    }
    // Stored only after the widgets are updated. The equality check above and the click handlers
    // both read it.
    model_ = model;
}

}  // namespace vexo
