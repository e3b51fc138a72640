/*
 * Builds the network card's widgets once and afterwards only changes their text, colours and
 * visibility. Each refresh asks NetworkLatencyAndTopAppsPresenter for a Model made from the view
 * model's snapshot, configuration, suspended PIDs, language and protection check, and apply writes
 * that Model into the widgets. The view model's stateChanged signal does not call refresh
 * directly: it goes through the refresh scheduler, which then runs refresh. The target picker, the
 * ping switch and the freeze buttons write back through the view model, and their effect only
 * shows once the next Model comes back. The freeze buttons read the last applied Model to find the
 * process their row currently shows.
 */
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsCard.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraCore/Services/ProcessControlService.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

// Returns an empty label with a fixed width and trailing alignment, so the download, upload and
// total columns line up from row to row whatever their text. apply fills in the text later.
KesraTextLabel* fixedColumn(KesraFontDescriptor font, const QColor& color, int width, QWidget* parent) {
    auto* label = new KesraTextLabel({}, font, color, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

}  // namespace

// Every widget is made here: the four tiles and one row per appLimit slot exist from the start and
// stay hidden until a Model shows them. Because of this, apply never creates or deletes widgets.
// All content goes into content_, which is handed to the glass card at the end.
NetworkLatencyAndTopAppsCard::NetworkLatencyAndTopAppsCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), content_(new QWidget()) {
    auto* column = KesraStudioPageLayout::column(content_, 12);

    // Header: title, VPN badge, gap, target picker, ping switch.
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    title_ = new KesraSymbolLabel(QStringLiteral("network"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  NetworkLatencyAndTopAppsPresenter::cardBlue(), content_);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    vpn_ = new KesraCapsuleBadge(
        {QStringLiteral("VPN"), NetworkLatencyAndTopAppsPresenter::vpnViolet(),
         KesraFontDescriptor::caption2(QFont::Bold), 7, 2, 0.24, QStringLiteral("lock.shield.fill")},
        content_);
    // The badge stays hidden until apply sets it from the Model's showsVPNBadge.
    vpn_->hide();
    header->addWidget(vpn_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    QStringList targets;
    // The segments are added in pingTargets order, so a segment index is also an index into
    // pingTargets. The presenter's selectedTarget depends on this same order.
    for (const char* target : NetworkLatencyAndTopAppsPresenter::pingTargets) targets << QString::fromLatin1(target);
    picker_ = new KesraSegmentedPicker(targets, 190, content_);
    // The chosen index is used without a range check, so it relies on the picker reporting only
    // indexes of its own segments. The click only writes the host into the configuration; the
    // selection the picker shows is reset from the Model on the next apply.
    picker_->onSelect = [this](int index) {
        const std::string host = NetworkLatencyAndTopAppsPresenter::pingTargets[static_cast<std::size_t>(index)];
        viewModel_.updateConfig([&](KesraAppConfiguration& config) { config.networkMonitor.pingTargetHost = host; });
    };
    header->addWidget(picker_, 0, Qt::AlignVCenter);
    ping_ = new KesraSwitchToggle(QStringLiteral("Ping"), KesraFontDescriptor::caption2(), VexoGlassTokens::success(), content_);
    // Writes networkMonitor.pingEnabled. The presenter reads it back into the Model's pingEnabled,
    // and apply then sets the switch to match.
    ping_->onToggle = [this](bool on) {
        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.networkMonitor.pingEnabled = on; });
    };
    header->addWidget(ping_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // Four fact tiles in an adaptive grid.
    auto* tileHost = new QWidget(content_);
    auto* grid = new KesraAdaptiveGridLayout(128, 8, 8, tileHost);
    // The four tiles match model.tiles by index. Each tile has a title, a value and a sub line,
    // and apply sets the value's colour separately.
    for (Tile& tile : tiles_) {
        auto* box = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, tileHost);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(8, 8, 8, 8);
        stack->setSpacing(2);
        tile.title = new KesraTextLabel({}, {9.5}, VexoGlassTokens::textMuted(), box);
        tile.value = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), {}, box);
        tile.sub = new KesraTextLabel({}, {9.5, QFont::Normal, Design::monospaced}, VexoGlassTokens::textSecondary(), box);
        stack->addWidget(tile.title);
        stack->addWidget(tile.value);
        stack->addWidget(tile.sub);
        grid->addWidget(box);
    }
    // With the height-for-width policy, the tile host's height follows its width as the grid lays
    // out the tiles.
    tileHost->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    column->addWidget(tileHost);

    // The recent round trips.
    history_ = new QWidget(content_);
    auto* historyLayout = KesraStudioPageLayout::column(history_, 4);
    historyCaption_ = new KesraTextLabel({}, KesraFontDescriptor::caption2(), VexoGlassTokens::textMuted(), history_);
    // The sparkline starts with no values and a scale from 0 to 40. apply replaces both with the
    // history's values and maxValue, and repeats the last two numbers so they stay the same after
    // every update.
    sparkline_ = new KesraSparklineView({{}, {}, 0, 40, 1.6, 0.28}, history_);
    sparkline_->setFixedHeight(36);
    sparkline_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    historyLayout->addWidget(historyCaption_);
    historyLayout->addWidget(sparkline_);
    // Hidden until a Model carries a history. The presenter provides one only with at least two
    // recent readings and heavy charts not collapsed.
    history_->hide();
    column->addWidget(history_);

    auto* divider = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0, content_);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    // The busiest network apps.
    auto* apps = new QVBoxLayout();
    apps->setSpacing(6);
    auto* appsHeader = new QHBoxLayout();
    appsTitle_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textSecondary(), content_);
    appsHeader->addWidget(appsTitle_);
    appsHeader->addStretch(1);
    auto* tag = new KesraTextLabel(QStringLiteral("Zero-Root nettop"), {9.5, QFont::Normal, Design::monospaced},
                                   VexoGlassTokens::textMuted(), content_);
    tag->setTruncates(false);
    appsHeader->addWidget(tag);
    apps->addLayout(appsHeader);
    emptyBox_ = new QWidget(content_);
    auto* emptyLayout = new QVBoxLayout(emptyBox_);
    emptyLayout->setContentsMargins(0, 6, 0, 6);
    empty_ = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textMuted(), emptyBox_);
    empty_->setMaximumLines(0);
    emptyLayout->addWidget(empty_);
    // The empty-state box is shown only when the Model has emptyText, which the presenter sets
    // when the snapshot lists no network apps.
    emptyBox_->hide();
    apps->addWidget(emptyBox_);
    // Index i is captured by each row's freeze handler, so row i always stands for model_->apps[i]
    // of the last applied Model.
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        AppRow& row = apps_[i];
        row.box = new KesraFilledPanel(VexoGlassTokens::surface1(), 7, content_);
        auto* line = new QHBoxLayout(row.box);
        line->setContentsMargins(9, 5, 9, 5);
        line->setSpacing(8);
        row.name = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::DemiBold), VexoGlassTokens::textPrimary(), row.box);
        row.pid = new KesraTextLabel({}, {9.5, QFont::Normal, Design::monospaced}, VexoGlassTokens::textMuted(), row.box);
        row.pid->setTruncates(false);
        row.download = fixedColumn(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                                   NetworkLatencyAndTopAppsPresenter::cardBlue(), 86, row.box);
        row.upload = fixedColumn(KesraFontDescriptor::caption(QFont::Normal, Design::monospacedDigits), VexoGlassTokens::success(),
                                 86, row.box);
        row.total = fixedColumn({10, QFont::Normal, Design::monospaced}, VexoGlassTokens::textMuted(), 68, row.box);
        row.freeze = new KesraSymbolButton({}, row.box);
        line->addWidget(row.name, 0, Qt::AlignVCenter);
        line->addWidget(row.pid, 0, Qt::AlignVCenter);
        line->addStretch(1);
        line->addWidget(row.download, 0, Qt::AlignVCenter);
        line->addWidget(row.upload, 0, Qt::AlignVCenter);
        line->addWidget(row.total, 0, Qt::AlignVCenter);
        line->addWidget(row.freeze, 0, Qt::AlignVCenter);
        // The click looks up the process in model_ rather than in the row's labels, so it acts on
        // whatever app the row shows now. It does nothing if no Model has been applied yet or if
        // the row is past the Model's app list. The view model gets an entry that carries only the
        // pid and the name.
        connect(row.freeze, &QAbstractButton::clicked, this, [this, i] {
            if (!model_ || i >= model_->apps.size()) return;
            const auto& app = model_->apps[i];
            viewModel_.toggleSuspendProcess(NetworkLatencyAndTopAppsPresenter::processEntry(app.pid, app.name));
        });
        row.box->hide();
        apps->addWidget(row.box);
    }
    column->addLayout(apps);

    // The outer layout has zero margins, so the glass card holding content_ fills the whole
    // widget.
    auto* card = new VexoGlassCard(15, 14, content_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // State changes only request a refresh from the scheduler. The direct call below fills the
    // widgets at once, so the card never shows its empty initial labels before the first state
    // change.
    refresher_ = new KesraRefreshScheduler(this, [this] { refresh(); });
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

NetworkLatencyAndTopAppsCard::~NetworkLatencyAndTopAppsCard() = default;

// Returns null for an index past the rows, for a hidden row, or for a row whose button is hidden
// because its process is protected. Callers therefore get a button only when the card shows one.
KesraSymbolButton* NetworkLatencyAndTopAppsCard::freezeButton(std::size_t index) const {
    if (index >= apps_.size() || apps_[index].box->isHidden() || apps_[index].freeze->isHidden()) return nullptr;
    return apps_[index].freeze;
}

// The inputs are read from the view model again on every refresh. The card keeps no view-model
// state of its own except the last Model.
void NetworkLatencyAndTopAppsCard::refresh() {
    KesraStudioViewModel& model = viewModel_;
    apply(NetworkLatencyAndTopAppsPresenter::present(
        {model.snapshot(), model.config(), model.suspendedPIDs(), model.language(),
         [&model](std::int32_t pid, const std::string& name) { return model.isProtectedProcess(pid, name); }}));
}

void NetworkLatencyAndTopAppsCard::apply(const NetworkLatencyAndTopAppsPresenter::Model& model) {
    // A Model equal to the last one returns at once, so a refresh with nothing new changes no
    // widget.
    if (model_ && *model_ == model) return;
    title_->setText(qt(model.title));
    vpn_->setVisible(model.showsVPNBadge);
    picker_->setSelectedIndex(model.selectedTarget);
    ping_->setOn(model.pingEnabled);
    ping_->setTitle(qt(model.pingTitle));
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i].title->setText(qt(model.tiles[i].title));
        tiles_[i].value->setText(qt(model.tiles[i].value));
        tiles_[i].value->setColor(model.tiles[i].color);
        tiles_[i].sub->setText(qt(model.tiles[i].sub));
    }
    history_->setVisible(model.history.has_value());
    // The sparkline is reset only when the history differs from the one last applied. When the
    // history disappears, the old sparkline data stays but its group is hidden.
    if (model.history && !(model_ && model_->history == model.history)) {
        historyCaption_->setText(qt(model.history->caption));
        sparkline_->setModel({model.history->values, model.history->color, 0, model.history->maxValue, 1.6, 0.28});
    }
    appsTitle_->setText(qt(model.appsTitle));
    emptyBox_->setVisible(model.emptyText.has_value());
    // With no empty text the label gets an empty string, and its box is hidden.
    empty_->setText(qt(model.emptyText.value_or("")));
    // Rows past the Model's app count are hidden. The presenter stops at appLimit, so every app in
    // the Model has a row.
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        AppRow& row = apps_[i];
        const bool shown = i < model.apps.size();
        row.box->setVisible(shown);
        if (!shown) continue;
        const auto& app = model.apps[i];
        row.name->setText(qt(app.name));
        row.pid->setText(qt(app.pidText));
        row.download->setText(qt(app.download));
        row.upload->setText(qt(app.upload));
        row.total->setText(qt(app.total));
        // A protected app has no button model, so its button keeps whatever it last showed but is
        // hidden on the next line.
        if (app.freezeButton) row.freeze->setModel(*app.freezeButton);
        row.freeze->setVisible(!app.isProtected);
    }
    // Stored only after all widgets are updated. It serves both the next equality check and the
    // freeze buttons' lookups.
    model_ = model;
}

}  // namespace vexo
