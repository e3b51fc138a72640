/*
 * Builds the Studio sidebar's widgets once and refills them from a presenter model on each
 * refresh. The constructor lays out one navigation row per tab case in enum order, then a stretch,
 * the floating-HUD card and the machine card, and wires the buttons either to view model actions
 * or to suite launches. It ends with a first refresh. refresh asks
 * KesraStudioSidebarPresenter::present for a fresh model and, after the first call, returns at
 * once when that model equals the stored one; otherwise it pushes every field into its widget.
 */
#include "VexoKesraApp/Studio/KesraStudioSidebar.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioNavRow.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraTextLine.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

// The 2-point top and bottom margins need a holder widget; the inner frame fills its own
// background so the borderSubtle palette colour shows as a 1-point line.
QWidget* sidebarDivider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, VexoGlassTokens::borderSubtle());
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

}  // namespace

KesraStudioSidebar::KesraStudioSidebar(KesraStudioViewModel& viewModel, std::function<bool(bool)> isSiblingInstalled,
                                       QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), isSiblingInstalled_(std::move(isSiblingInstalled)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    std::size_t index = 0;
    // Each row captures its tab by value, so a click selects that row's tab no matter where the
    // row stands.
    for (const auto& tabCase : EnumTraits<KesraStudioTab>::cases) {
        auto* row = new KesraStudioNavRow(this);
        const KesraStudioTab tab = tabCase.value;
        connect(row, &QAbstractButton::clicked, this, [this, tab] { viewModel_.setSelectedTab(tab); });
        column->addWidget(row);
        // Slots follow the enum's case order, which row(tab) walks in the same way to find a row
        // again.
        rows_[index++] = row;
    }
    // The stretch takes the spare height and pushes both cards to the bottom of the column.
    column->addStretch(1);

    // The floating-HUD card.
    auto* hudContent = new QWidget();
    auto* hud = KesraStudioPageLayout::column(hudContent, 7);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(6);
    hudTitle_ = new KesraTextLine(VexoTextStyles::font(VexoTextStyle::caption2, QFont::Bold), VexoGlassTokens::textMuted(),
                                  hudContent);
    hudDot_ = new VexoColorDot(7, hudContent);
    titleRow->addWidget(hudTitle_, 1);
    titleRow->addWidget(hudDot_, 0, Qt::AlignVCenter);
    hud->addLayout(titleRow);
    anchorLine_ = new KesraTextLine(VexoTextStyles::font(VexoTextStyle::caption, QFont::DemiBold),
                                    VexoGlassTokens::textPrimary(), hudContent);
    hud->addWidget(anchorLine_);
    layoutLine_ = new KesraTextLine(VexoTextStyles::font(VexoTextStyle::caption2), VexoGlassTokens::textSecondary(),
                                    hudContent);
    hud->addWidget(layoutLine_);
    appAwareRow_ = new QWidget(hudContent);
    auto* appAware = new QHBoxLayout(appAwareRow_);
    appAware->setContentsMargins(0, 0, 0, 0);
    appAware->setSpacing(4);
    appAwareIcon_ = new QLabel(appAwareRow_);
    appAwareLine_ = new KesraTextLine(VexoFonts::system(9.5, QFont::DemiBold), VexoGlassTokens::textPrimary(), appAwareRow_);
    appAware->addWidget(appAwareIcon_, 0, Qt::AlignVCenter);
    appAware->addWidget(appAwareLine_, 1);
    // Stays hidden until refresh finds an active app-aware rule.
    appAwareRow_->hide();
    hud->addWidget(appAwareRow_);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    snapButton_ = new KesraGlassButton(hudContent);
    snapButton_->setStretched(true);
    lockButton_ = new KesraGlassButton(hudContent);
    buttons->addWidget(snapButton_, 1);
    // The snap button stretches to fill the row, while the lock button keeps its own width
    // (stretch 0).
    buttons->addWidget(lockButton_, 0);
    hud->addLayout(buttons);
    column->addWidget(new VexoGlassCard(12, 12, hudContent, this));
    // Snap only ever sets the top-right anchor; a second click does not toggle it back.
    connect(snapButton_, &QAbstractButton::clicked, this, [this] { viewModel_.setHUDAnchor(HUDPositionAnchor::topRight); });
    connect(lockButton_, &QAbstractButton::clicked, this, [this] { viewModel_.toggleHUDPositionLock(); });

    // The machine card.
    auto* machineContent = new QWidget();
    auto* machine = KesraStudioPageLayout::column(machineContent, 4);
    modelLine_ = new KesraTextLine(VexoTextStyles::font(VexoTextStyle::caption2, QFont::Bold), VexoGlassTokens::textMuted(),
                                   machineContent);
    coresLine_ = new KesraTextLine(VexoFonts::monospaced(10.5, QFont::Medium), VexoGlassTokens::textPrimary(), machineContent);
    uptimeLine_ = new KesraTextLine(VexoFonts::monospaced(10), VexoGlassTokens::textSecondary(), machineContent);
    virtualMemoryLine_ = new KesraTextLine(VexoFonts::monospaced(9.5, QFont::DemiBold), VexoGlassTokens::accentViolet(),
                                           machineContent);
    // Stays hidden until refresh finds virtual memory in use.
    virtualMemoryLine_->hide();
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* line : {static_cast<QWidget*>(modelLine_), static_cast<QWidget*>(coresLine_),
                          static_cast<QWidget*>(uptimeLine_), static_cast<QWidget*>(virtualMemoryLine_)}) {
        machine->addWidget(line);
    }
    machine->addWidget(sidebarDivider(machineContent));
    auto* siblings = new QHBoxLayout();
    siblings->setSpacing(6);
    memraButton_ = new KesraGlassButton(machineContent);
    haltButton_ = new KesraGlassButton(machineContent);
    for (KesraGlassButton* button : {memraButton_, haltButton_}) {
        button->setStretched(true);
        siblings->addWidget(button, 1);
    }
    machine->addLayout(siblings);
    column->addWidget(new VexoGlassCard(11, 12, machineContent, this));
    // These lambdas capture nothing and launch the sibling app directly; whether a button can be
    // clicked is set in refresh from the presenter's isEnabled.
    connect(memraButton_, &QAbstractButton::clicked, this, [] { launch(VexoSuiteApp::vexoMemra); });
    connect(haltButton_, &QAbstractButton::clicked, this, [] { launch(VexoSuiteApp::vexoHalt); });

    // built_ is still false here, so this first refresh always fills the widgets.
    refresh();
}

// Walks the enum cases in the same order the constructor filled rows_; a tab not found among the
// cases gives nullptr.
KesraStudioNavRow* KesraStudioSidebar::row(KesraStudioTab tab) const {
    std::size_t index = 0;
    for (const auto& tabCase : EnumTraits<KesraStudioTab>::cases) {
        if (tabCase.value == tab) return rows_[index];
        ++index;
    }
    return nullptr;
}

void KesraStudioSidebar::refresh() {
    KesraStudioSidebarPresenter::Model model = KesraStudioSidebarPresenter::present(viewModel_, isSiblingInstalled_);
    // built_ lets the first call through even when the fresh model equals the default-constructed
    // model_.
    if (built_ && model == model_) return;
    built_ = true;
    model_ = std::move(model);

    // Pairs rows_[i] with the model's i-th row, so both must be in the same order; bounding by
    // both sizes leaves extra widgets untouched when the model has fewer rows.
    for (std::size_t i = 0; i < rows_.size() && i < model_.rows.size(); ++i) rows_[i]->setRow(model_.rows[i], model_.accent);

    hudTitle_->setText(qt(model_.hudTitle));
    // The cast is needed because hudDot_ is stored as a plain QWidget*. The dot is
    // success-coloured while the HUD is enabled and muted otherwise.
    static_cast<VexoColorDot*>(hudDot_)->setColor(model_.hudEnabled ? VexoGlassTokens::success() : VexoGlassTokens::textMuted());
    anchorLine_->setText(qt(model_.anchorText));
    layoutLine_->setText(qt(model_.layoutText));
    appAwareRow_->setVisible(model_.appAwareText.has_value());
    // The app-aware text and its icon both take the palette's accent; the icon pixmap is drawn at
    // the widget's device pixel ratio.
    if (model_.appAwareText) {
        appAwareLine_->setText(qt(*model_.appAwareText));
        appAwareLine_->setColor(model_.accent);
        appAwareIcon_->setPixmap(
            VexoSymbolIcons::pixmap(QStringLiteral("wand.and.stars"), 11, model_.accent, devicePixelRatioF()));
    }
    const QFont caption2Bold = VexoTextStyles::font(VexoTextStyle::caption2, QFont::Bold);
    // The snap label carries its text in the fourth field with no symbol, and the lock label the
    // reverse, holding the model's lock symbol name.
    snapButton_->setLabel({std::nullopt, 5, QString(), qt(model_.snapText), caption2Bold, 4});
    snapButton_->setActive(model_.snapActive);
    lockButton_->setLabel({std::nullopt, 5, qt(model_.lockSymbol), QString(), VexoTextStyles::font(VexoTextStyle::caption2), 4});
    lockButton_->setActive(model_.lockActive);

    modelLine_->setText(qt(model_.modelText));
    coresLine_->setText(qt(model_.coresText));
    uptimeLine_->setText(qt(model_.uptimeText));
    virtualMemoryLine_->setVisible(model_.virtualMemoryText.has_value());
    if (model_.virtualMemoryText) virtualMemoryLine_->setText(qt(*model_.virtualMemoryText));
    const QFont caption2Semibold = VexoTextStyles::font(VexoTextStyle::caption2, QFont::DemiBold);
    // For a sibling button, the dot is success-coloured while the app is live and muted otherwise;
    // the button is enabled only when the presenter reports the sibling installed.
    auto sibling = [&caption2Semibold](KesraGlassButton* button, const KesraStudioSidebarPresenter::Sibling& state) {
        button->setLabel({state.isLive ? VexoGlassTokens::success() : VexoGlassTokens::textMuted(), 5, QString(),
                          qt(state.name), caption2Semibold, 4});
        button->setEnabled(state.isEnabled);
    };
    sibling(memraButton_, model_.memra);
    sibling(haltButton_, model_.halt);
}

}  // namespace vexo
