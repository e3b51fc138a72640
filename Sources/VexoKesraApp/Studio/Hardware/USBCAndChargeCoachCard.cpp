/*
 * Builds the USB-C and charge card and keeps it in step with the view model. The constructor lays
 * out a header with a thermal badge, four summary tiles, the ports list, the battery cells row,
 * the charge coach and the charge limiter. Each build function stores the widgets that refresh
 * later fills. refresh runs USBCChargePresenter::present over the view model's snapshot,
 * configuration, charge-control state, last message and language, and stops early when the result
 * equals the model applied last time. The sliders, switches, check box and buttons write only
 * through updateConfig or the view model's charge commands, never to the widgets, so the next
 * refresh shows the outcome.
 */
#include "VexoKesraApp/Studio/Hardware/USBCAndChargeCoachCard.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareStepSlider.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

// A 1-point-high rule in the subtle border colour, placed between the card's sections.
QWidget* sectionDivider(QWidget* parent) {
    auto* line = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0, parent);
    line->setFixedHeight(1);
    return line;
}

// The label for the limiter's glass buttons: the given symbol before the text in bold caption2.
// refresh rebuilds it on each applied update, so the text follows the presenter.
KesraGlassButton::Label buttonLabel(const char* symbol, const std::string& text) {
    return {std::nullopt, 5, QString::fromLatin1(symbol), Parts::qt(text), KesraFontDescriptor::caption2(QFont::Bold).font(),
            4};
}

// Packs the badge fields in the model's order. The symbol defaults to none, which the cell chips
// and the capability and paused badges use.
KesraCapsuleBadge::Model badge(const std::string& text, const QColor& color, KesraFontDescriptor font, double horizontal,
                               double vertical, double opacity, QString symbol = {}) {
    return {Parts::qt(text), color, font, horizontal, vertical, opacity, std::move(symbol)};
}

}  // namespace

USBCAndChargeCoachCard::USBCAndChargeCoachCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    title_ = new KesraSymbolLabel(QStringLiteral("cable.connector.horizontal"), {},
                                  KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::accentCyan(), content);
    thermalBadge_ = new KesraCapsuleBadge({}, content);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(thermalBadge_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Four tiles in one grid row with equal column stretch, so they share the width evenly;
    // refresh fills as many as the presenter supplies, up to four.
    for (int i = 0; i < 4; ++i) {
        auto* tile = new MemoryStorageTile(MemoryStorageTile::driveStyle(), content);
        tiles_.push_back(tile);
        grid->addWidget(tile, 0, i);
        grid->setColumnStretch(i, 1);
    }
    column->addLayout(grid);

    // Section order on the card: ports, divider, cells, coach, divider, limiter.
    column->addWidget(buildPorts(content));
    column->addWidget(sectionDivider(content));
    column->addWidget(buildCells(content));
    column->addWidget(buildCoach(content));
    column->addWidget(sectionDivider(content));
    column->addWidget(buildLimiter(content));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(15, content, this));
    Parts::setHeightForWidth(this);
    // refresh dereferences every widget pointer the build functions set, so it runs only after all
    // of them have been built.
    refresh();
}

QWidget* USBCAndChargeCoachCard::buildPorts(QWidget* parent) {
    portsSection_ = new QWidget(parent);
    auto* column = KesraStudioPageLayout::column(portsSection_, 6);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(8);
    portsHeading_ = new KesraTextLabel({}, Parts::smallCaption(QFont::Bold), VexoGlassTokens::textMuted(), portsSection_);
    portsTotal_ = Parts::fixedLabel(Parts::smallCaption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits),
                                    VexoGlassTokens::accentCyan(), portsSection_);
    heading->addWidget(portsHeading_, 1);
    heading->addWidget(portsTotal_, 0);
    column->addLayout(heading);
    portsGrid_ = new QWidget(portsSection_);
    // The grid is owned by portsGrid_ and reached later through portsGrid_->layout(), so makePort
    // depends on buildPorts having run first. 180 is the column width that decides how many port
    // panels share a row.
    new KesraAdaptiveGridLayout(180, 8, 8, portsGrid_);
    Parts::setHeightForWidth(portsGrid_);
    column->addWidget(portsGrid_);
    Parts::setHeightForWidth(portsSection_);
    return portsSection_;
}

// Creates one port panel, appends it to the ports grid and returns its widgets; panels are never
// removed, only hidden by refresh.
USBCAndChargeCoachCard::PortWidgets USBCAndChargeCoachCard::makePort() {
    PortWidgets port;
    auto* panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8, portsGrid_);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(9, 9, 9, 9);
    row->setSpacing(8);
    port.icon = new KesraSymbolLabel({}, {}, KesraFontDescriptor::body(), {}, panel);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    port.title = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::DemiBold), VexoGlassTokens::textPrimary(), panel);
    port.detail = new KesraTextLabel({}, {9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced},
                                     VexoGlassTokens::textMuted(), panel);
    port.detail->setMaximumLines(0);
    texts->addWidget(port.title);
    texts->addWidget(port.detail);
    port.watts = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {},
                                   panel);
    row->addWidget(port.icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(port.watts, 0, Qt::AlignVCenter);
    Parts::setHeightForWidth(panel);
    portsGrid_->layout()->addWidget(panel);
    port.root = panel;
    return port;
}

QWidget* USBCAndChargeCoachCard::buildCells(QWidget* parent) {
    cellsSection_ = new QWidget(parent);
    auto* column = KesraStudioPageLayout::column(cellsSection_, 12);
    // The chips row starts as the title (index 0), a stretch (1) and the status (2); refresh
    // inserts chips between the title and the stretch.
    chipsRow_ = new QHBoxLayout();
    chipsRow_->setSpacing(8);
    cellsTitle_ = new KesraSymbolLabel(QStringLiteral("battery.100percent.bolt"), {},
                                       KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::success(), cellsSection_);
    chipsRow_->addWidget(cellsTitle_, 0, Qt::AlignVCenter);
    chipsRow_->addStretch(1);
    cellStatus_ = Parts::fixedLabel(Parts::smallCaption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {},
                                    cellsSection_);
    chipsRow_->addWidget(cellStatus_, 0, Qt::AlignVCenter);
    column->addLayout(chipsRow_);
    column->addWidget(sectionDivider(cellsSection_));
    return cellsSection_;
}

QWidget* USBCAndChargeCoachCard::buildCoach(QWidget* parent) {
    auto* coach = new QWidget(parent);
    auto* row = new QHBoxLayout(coach);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    coachTitle_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textPrimary(), coach);
    coachDescription_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), coach);
    coachDescription_->setMaximumLines(0);
    texts->addWidget(coachTitle_);
    texts->addWidget(coachDescription_);
    row->addLayout(texts, 1);

    coachTarget_ = new QWidget(coach);
    auto* target = new QHBoxLayout(coachTarget_);
    target->setContentsMargins(0, 0, 0, 0);
    target->setSpacing(6);
    coachTargetText_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits),
                                          VexoGlassTokens::success(), coachTarget_);
    // The fixed width keeps the slider from moving when the target text changes length.
    coachTargetText_->setFixedWidth(34);
    coachTargetText_->setAlignment(Qt::AlignCenter);
    coachSlider_ = new HardwareStepSlider(USBCChargePresenter::kCoachMinimum, USBCChargePresenter::kCoachMaximum,
                                          USBCChargePresenter::kSliderStep, VexoGlassTokens::success(), coachTarget_);
    coachSlider_->setFixedWidth(110);
    // sliderSetting turns the slider value into a stored percentage over the coach range, which is
    // written to config.chargeCoach.targetPercent. Only refresh moves the slider's stored value.
    coachSlider_->onChange = [this](double value) {
        const auto percent = USBCChargePresenter::sliderSetting(value, USBCChargePresenter::kCoachMinimum,
                                                                USBCChargePresenter::kCoachMaximum);
        viewModel_.updateConfig([percent](KesraAppConfiguration& config) { config.chargeCoach.targetPercent = percent; });
    };
    target->addWidget(coachTargetText_, 0, Qt::AlignVCenter);
    target->addWidget(coachSlider_, 0, Qt::AlignVCenter);
    row->addWidget(coachTarget_, 0, Qt::AlignVCenter);

    coachSwitch_ = new KesraSwitchToggle({}, KesraFontDescriptor::caption2(), VexoGlassTokens::success(), coach);
    // Only writes config.chargeCoach.isEnabled; showing or hiding the target controls follows on
    // the next refresh.
    coachSwitch_->onToggle = [this](bool on) {
        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.chargeCoach.isEnabled = on; });
    };
    row->addWidget(coachSwitch_, 0, Qt::AlignVCenter);
    Parts::setHeightForWidth(coach);
    return coach;
}

QWidget* USBCAndChargeCoachCard::buildLimiter(QWidget* parent) {
    const QColor violet = VexoGlassTokens::accentViolet();
    auto* block = new QWidget(parent);
    auto* column = KesraStudioPageLayout::column(block, 9);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    limiterTitle_ = new KesraSymbolLabel(QStringLiteral("bolt.shield.fill"), {}, KesraFontDescriptor::caption(QFont::Bold),
                                         violet, block);
    capabilityBadge_ = new KesraCapsuleBadge({}, block);
    pausedBadge_ = new KesraCapsuleBadge({}, block);
    guardSwitch_ = new KesraSwitchToggle({}, KesraFontDescriptor::caption2(), violet, block);
    // Writes config.chargeLimit.isEnabled; refresh can still disable the switch through
    // isGuardEnabled.
    guardSwitch_->onToggle = [this](bool on) {
        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.chargeLimit.isEnabled = on; });
    };
    titleRow->addWidget(limiterTitle_, 0, Qt::AlignVCenter);
    titleRow->addWidget(capabilityBadge_, 0, Qt::AlignVCenter);
    titleRow->addWidget(pausedBadge_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    titleRow->addWidget(guardSwitch_, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    description_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), block);
    description_->setMaximumLines(0);
    column->addWidget(description_);

    controls_ = new QWidget(block);
    auto* controls = KesraStudioPageLayout::column(controls_, 9);
    auto* flowHost = new QWidget(controls_);
    // The limiter controls sit in a flow, so they wrap onto further lines when the card is narrow.
    auto* flow = new VexoFlowLayout(12, 8, flowHost);

    auto* limitGroup = new QWidget(flowHost);
    auto* limit = new QHBoxLayout(limitGroup);
    limit->setContentsMargins(0, 0, 0, 0);
    limit->setSpacing(6);
    limitText_ = Parts::fixedLabel(Parts::smallCaption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), violet,
                                   limitGroup);
    limitSlider_ = new HardwareStepSlider(USBCChargePresenter::kLimitMinimum, USBCChargePresenter::kLimitMaximum,
                                          USBCChargePresenter::kSliderStep, violet, limitGroup);
    limitSlider_->setFixedWidth(105);
    limitSlider_->onChange = [this](double value) {
        const auto percent = USBCChargePresenter::sliderSetting(value, USBCChargePresenter::kLimitMinimum,
                                                                USBCChargePresenter::kLimitMaximum);
        viewModel_.updateConfig([percent](KesraAppConfiguration& config) { config.chargeLimit.limitPercent = percent; });
    };
    limit->addWidget(limitText_, 0, Qt::AlignVCenter);
    limit->addWidget(limitSlider_, 0, Qt::AlignVCenter);
    // The fixed size keeps the limit text and its slider together as one item in the flow.
    limitGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    flow->addWidget(limitGroup);

    sailing_ = Parts::fixedLabel(Parts::smallCaption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                 VexoGlassTokens::textSecondary(), flowHost);
    flow->addWidget(sailing_);
    heatGuard_ = new KesraCheckBox(QString(), KesraFontDescriptor::caption2(), violet, flowHost);
    heatGuard_->setBoxMetrics(12, 5);
    heatGuard_->onToggle = [this](bool on) {
        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.chargeLimit.heatProtectionEnabled = on; });
    };
    flow->addWidget(heatGuard_);
    topUp_ = new KesraGlassButton(flowHost);
    // Top-up goes straight to the view model's command; refresh sets its active look from
    // isTopUpActive.
    QObject::connect(topUp_, &QAbstractButton::clicked, this, [this] { viewModel_.triggerTopUpToFull(); });
    flow->addWidget(topUp_);
    pause_ = new KesraGlassButton(flowHost);
    // Pause and resume send the pause and allow charge actions; refresh enables both together from
    // chargeButtonsEnabled.
    QObject::connect(pause_, &QAbstractButton::clicked, this,
                     [this] { viewModel_.applyHardwareChargeAction(ChargeControlAction::pause); });
    flow->addWidget(pause_);
    resume_ = new KesraGlassButton(flowHost);
    QObject::connect(resume_, &QAbstractButton::clicked, this,
                     [this] { viewModel_.applyHardwareChargeAction(ChargeControlAction::allow); });
    flow->addWidget(resume_);
    Parts::setHeightForWidth(flowHost);
    controls->addWidget(flowHost);

    message_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), controls_);
    message_->setMaximumLines(0);
    controls->addWidget(message_);
    Parts::setHeightForWidth(controls_);
    column->addWidget(controls_);
    Parts::setHeightForWidth(block);
    return block;
}

void USBCAndChargeCoachCard::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    // Everything the presenter needs is gathered here, so its result depends only on the view
    // model's current state.
    const auto next = USBCChargePresenter::present({model.snapshot(), model.config(), model.isApplyingChargeControl(),
                                                    model.lastChargeControlMessage(), model.language()});
    // An unchanged result skips every widget update, so repeated state changes do not re-set the
    // sliders' stored values or rebuild button labels.
    if (model_ == next) return;

    title_->setText(Parts::qt(next.title));
    // The badge's content is set only when present, but its visibility is set in every case, so an
    // absent badge keeps its old content and is hidden.
    if (next.thermalBadge) {
        thermalBadge_->setModel(badge(*next.thermalBadge, VexoGlassTokens::warning(), KesraFontDescriptor::caption2(QFont::Bold),
                                      8, 3, 0.24, QStringLiteral("thermometer.sun.fill")));
    }
    thermalBadge_->setVisible(next.thermalBadge.has_value());
    // The loop is bounded by both counts, so fewer presenter tiles leave the remaining tiles
    // unchanged.
    for (std::size_t i = 0; i < tiles_.size() && i < next.tiles.size(); ++i) {
        tiles_[i]->set(next.tiles[i].title, next.tiles[i].value, next.tiles[i].color);
    }

    // With no ports the whole section hides; the panel loop below still runs and hides every
    // panel.
    portsSection_->setVisible(!next.ports.empty());
    portsHeading_->setText(Parts::qt(next.portsHeading));
    portsTotal_->setText(Parts::qt(next.portsTotal));
    while (ports_.size() < next.ports.size()) ports_.push_back(makePort());
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const bool shown = i < next.ports.size();
        ports_[i].root->setVisible(shown);
        if (!shown) continue;
        const auto& port = next.ports[i];
        ports_[i].icon->setSymbolName(Parts::qt(port.symbol));
        ports_[i].icon->setColor(port.symbolColor);
        ports_[i].title->setText(Parts::qt(port.title));
        ports_[i].detail->setText(Parts::qt(port.detail));
        ports_[i].watts->setText(Parts::qt(port.watts));
        ports_[i].watts->setColor(port.wattsColor);
    }

    cellsSection_->setVisible(next.cells.has_value());
    if (next.cells) {
        cellsTitle_->setText(Parts::qt(next.cells->title));
        while (chips_.size() < next.cells->chips.size()) {
            auto* chip = new KesraCapsuleBadge({}, cellsSection_);
            // Inserting at size + 1 keeps the chips in order. With title, stretch and status in
            // the row, the first chip goes to index 1 and the second to index 2, both between the
            // title and the stretch.
            chipsRow_->insertWidget(static_cast<int>(chips_.size()) + 1, chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
        for (std::size_t i = 0; i < chips_.size(); ++i) {
            const bool shown = i < next.cells->chips.size();
            chips_[i]->setVisible(shown);
            if (!shown) continue;
            auto chip = badge(next.cells->chips[i], VexoGlassTokens::textPrimary(),
                              {10, QFont::DemiBold, KesraFontDescriptor::Design::monospaced}, 7, 2.5, 1);
            // The fill is not a parameter of badge(), so it is set on the model afterwards.
            chip.fill = VexoGlassTokens::surface2();
            chips_[i]->setModel(chip);
        }
        cellStatus_->setText(Parts::qt(next.cells->status));
        cellStatus_->setColor(next.cells->statusColor);
    }

    coachTitle_->setText(Parts::qt(next.coach.title));
    coachDescription_->setText(Parts::qt(next.coach.description));
    // The target text and slider show only while the coach is on.
    coachTarget_->setVisible(next.coach.isEnabled);
    coachTargetText_->setText(Parts::qt(next.coach.target));
    coachSlider_->setStoredValue(next.coach.sliderValue);
    coachSwitch_->setOn(next.coach.isEnabled);

    const USBCChargePresenter::Limiter& l = next.limiter;
    const QColor violet = VexoGlassTokens::accentViolet();
    limiterTitle_->setText(Parts::qt(l.title));
    capabilityBadge_->setModel(badge(l.badge, violet, {9.5, QFont::Bold, KesraFontDescriptor::Design::monospaced}, 6, 2, 0.22));
    // This follows the thermal badge's pattern: the content is set only when present, and the
    // visibility is always set.
    if (l.pausedBadge) {
        pausedBadge_->setModel(badge(*l.pausedBadge, VexoGlassTokens::warning(), {9.5, QFont::Bold}, 6, 2, 0.25));
    }
    pausedBadge_->setVisible(l.pausedBadge.has_value());
    guardSwitch_->setTitle(Parts::qt(l.guardLabel));
    guardSwitch_->setOn(l.isGuardOn);
    // On and enabled are separate presenter fields, so the guard switch can show its state while
    // refusing input.
    guardSwitch_->setEnabled(l.isGuardEnabled);
    description_->setText(Parts::qt(l.description));
    // Hiding controls_ hides the limit slider, the sailing text, the heat guard, the buttons and
    // the message together.
    controls_->setVisible(l.showsControls);
    limitText_->setText(Parts::qt(l.limitText));
    limitSlider_->setStoredValue(l.limitSliderValue);
    sailing_->setText(Parts::qt(l.sailing));
    heatGuard_->setTitle(Parts::qt(l.heatGuard));
    heatGuard_->setOn(l.isHeatGuardOn);
    topUp_->setLabel(buttonLabel("battery.100percent", l.topUp));
    topUp_->setActive(l.isTopUpActive);
    pause_->setLabel(buttonLabel("pause.circle", l.pause));
    pause_->setEnabled(l.chargeButtonsEnabled);
    resume_->setLabel(buttonLabel("play.circle", l.resume));
    resume_->setEnabled(l.chargeButtonsEnabled);
    // An absent message clears the text as well as hiding the label.
    message_->setText(l.message ? Parts::qt(*l.message) : QString());
    message_->setVisible(l.message.has_value());
    // Stored last, after every widget has been updated, so the next comparison is made against
    // what is on screen.
    model_ = next;
}

}  // namespace vexo
