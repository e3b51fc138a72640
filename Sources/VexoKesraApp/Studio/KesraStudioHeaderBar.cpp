/*
 * Builds the Studio's top bar as one row of three parts: a fixed-size brand block, a status row
 * that takes the spare width and scrolls sideways, and fixed-size controls. The constructor
 * creates every widget, hides the optional status items, wires clicks to view model commands or to
 * launching another suite app, and then calls refresh. refresh() asks KesraStudioHeaderPresenter
 * for a model and returns early when the model, the memory pill, the feedback button and the
 * language button are all current. Otherwise it pushes the model into each widget, creating the
 * memory pill and the feedback button on demand.
 */
#include "VexoKesraApp/Studio/KesraStudioHeaderBar.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "VexoKesraApp/Studio/KesraStudioStatsCapsule.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraCapsuleLabel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraTextLine.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoVersionBadge.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPill.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoLanguageMenuButton.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

/// Scrolls sideways, also with an ordinary wheel, and shows no scroll bars. A touchpad's pixels
/// move the row as far; a wheel's notch (120 eighths of a degree) moves it 60 points.
class SidewaysScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
        // Sideways motion wins; a plain vertical wheel's y movement is used to scroll sideways.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        // Ignoring the event lets Qt pass it on to the parent, so a row with nothing to scroll
        // does not swallow the wheel.
        if (bar->maximum() <= 0 || step == 0) {
            event->ignore();
            return;
        }
        // Subtracting makes a wheel turned down scroll right: y = −120 halves to −60, which raises
        // the value by 60.
        bar->setValue(bar->value() - step);
        event->accept();
    }
};

// A bold capsule filled with the tint at fillOpacity, with the same margins on both sides.
KesraCapsuleLabel::Model statusModel(const char* symbol, const std::string& text, VexoTextStyle style,
                                     const QColor& tint, double fillOpacity, double horizontal, double vertical) {
    return {symbol, qt(text), VexoTextStyles::font(style, QFont::Bold), tint, withOpacity(tint, fillOpacity),
            QMarginsF(horizontal, vertical, horizontal, vertical), 4};
}

}  // namespace

KesraStudioHeaderBar::KesraStudioHeaderBar(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      chipCapsule_(new KesraCapsuleLabel(this)),
      statusRow_(new SidewaysScrollArea(this)),
      statusContent_(new QWidget()),
      resumeButton_(new KesraCapsuleButton(statusContent_)),
      alertButton_(new KesraCapsuleButton(statusContent_)),
      virtualMemoryPillSlot_(new QWidget(statusContent_)),
      haltButton_(new KesraCapsuleButton(statusContent_)),
      statsCapsule_(new KesraStudioStatsCapsule(statusContent_)),
      hudSwitch_(new KesraGlassButton(this)),
      pauseButton_(new KesraGlassButton(this)),
      feedbackButtonSlot_(new QWidget(this)),
      languageButton_(new VexoLanguageMenuButton(
          viewModel.language(), [&viewModel](VexoLanguage language) { viewModel.setLanguage(language); }, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Brand block: held at its own size.
    auto* brand = new QWidget(this);
    auto* brandLayout = new QHBoxLayout(brand);
    brandLayout->setContentsMargins(0, 0, 0, 0);
    brandLayout->setSpacing(8);
    brandLayout->addWidget(new VexoBrandMark(22, VexoBrandMarkStyle::currentApp(), brand), 0, Qt::AlignVCenter);
    auto* name = new KesraTextLine(VexoFonts::system(16, QFont::Bold), VexoGlassTokens::textPrimary(), brand);
    name->setText(QStringLiteral("VexoKesra"));
    // The minimum width is pinned to the text's hint so the name is never squeezed.
    name->setMinimumWidth(name->sizeHint().width());
    brandLayout->addWidget(name, 0, Qt::AlignVCenter);
    const VexoAppVersion version = VexoAppVersion::current(VexoBundle::main(), "1.2.0", "103");
    brandLayout->addWidget(new VexoVersionBadge(qt(version.shortVersion), qt(version.buildNumber), false, brand), 0,
                           Qt::AlignVCenter);
    brandLayout->addWidget(chipCapsule_, 0, Qt::AlignVCenter);
    // A fixed policy keeps the brand block at its own size whatever the row's width.
    brand->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(brand, 0, Qt::AlignVCenter);

    // Status row: all the width between the brand block and the controls; scrolls sideways.
    statusRow_->setFrameShape(QFrame::NoFrame);
    // With both bars off, scrolling comes only from SidewaysScrollArea::wheelEvent.
    statusRow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is resized to the viewport when it fits; when its minimum is wider it scrolls.
    // The trailing stretch keeps the items packed to the left.
    statusRow_->setWidgetResizable(true);
    statusRow_->viewport()->setAutoFillBackground(false);
    statusRow_->setAutoFillBackground(false);
    statusContent_->setAutoFillBackground(false);
    statusRow_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* status = new QHBoxLayout(statusContent_);
    status->setContentsMargins(0, 2, 0, 2);
    status->setSpacing(8);
    // The status items keep this fixed left-to-right order.
    for (QWidget* item : {static_cast<QWidget*>(resumeButton_), static_cast<QWidget*>(alertButton_), virtualMemoryPillSlot_,
                          static_cast<QWidget*>(haltButton_), static_cast<QWidget*>(statsCapsule_)}) {
        status->addWidget(item, 0, Qt::AlignVCenter);
    }
    status->addStretch(1);
    // An empty layout for now; refresh adds the pill when the model first asks for it.
    auto* pillLayout = new QHBoxLayout(virtualMemoryPillSlot_);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    // The optional items stay hidden until refresh shows them.
    virtualMemoryPillSlot_->hide();
    resumeButton_->hide();
    alertButton_->hide();
    haltButton_->hide();
    statusRow_->setWidget(statusContent_);
    // The scroll area paints its content's ground unless told not to.
    statusContent_->setAutoFillBackground(false);
    // A transparent Window and Base on both the area and its viewport let the bar's own background
    // show through.
    QPalette clear = statusRow_->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    statusRow_->setPalette(clear);
    statusRow_->viewport()->setPalette(clear);
    row->addWidget(statusRow_, 1, Qt::AlignVCenter);

    // Controls: held at their own size.
    auto* controls = new QWidget(this);
    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->setSpacing(8);
    // These widgets were made with the bar as parent and move into the controls block here.
    hudSwitch_->setParent(controls);
    pauseButton_->setParent(controls);
    feedbackButtonSlot_->setParent(controls);
    languageButton_->setParent(controls);
    auto* feedbackLayout = new QHBoxLayout(feedbackButtonSlot_);
    feedbackLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : {static_cast<QWidget*>(hudSwitch_), static_cast<QWidget*>(pauseButton_), feedbackButtonSlot_,
                          static_cast<QWidget*>(languageButton_)}) {
        controlsLayout->addWidget(item, 0, Qt::AlignVCenter);
    }
    controls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(controls, 0, Qt::AlignVCenter);

    connect(resumeButton_, &QAbstractButton::clicked, this, [this] { viewModel_.resumeAllSuspendedProcesses(false); });
    connect(alertButton_, &QAbstractButton::clicked, this,
            [this] { viewModel_.setSelectedTab(KesraStudioTab::alertsSettings); });
    // Needs no view model: it only launches the separate VexoHalt app.
    connect(haltButton_, &QAbstractButton::clicked, this, [] { launch(VexoSuiteApp::vexoHalt); });
    connect(hudSwitch_, &QAbstractButton::clicked, this, [this] { viewModel_.toggleHUDVisible(); });
    connect(pauseButton_, &QAbstractButton::clicked, this, [this] { viewModel_.togglePause(); });
    refresh();
}

void KesraStudioHeaderBar::refresh() {
    KesraStudioHeaderPresenter::Model model = KesraStudioHeaderPresenter::present(viewModel_);
    // With no pill yet there is nothing to be stale.
    const bool pillCurrent = !virtualMemoryPill_ || (virtualMemoryPill_->summary() == viewModel_.virtualMemorySummary() &&
                                                     virtualMemoryPill_->language() == viewModel_.language());
    // Skips all widget updates when nothing visible could have changed.
    if (model == model_ && pillCurrent && feedbackButton_ && languageButton_->language() == viewModel_.language()) return;
    model_ = std::move(model);

    QColor chipFill = model_.accent;
    // The chip is filled with the accent colour at 20% alpha.
    chipFill.setAlphaF(0.2F);
    chipCapsule_->setModel({QString(), qt(model_.chipName), VexoTextStyles::font(VexoTextStyle::caption, QFont::DemiBold),
                            model_.accent, chipFill, QMarginsF(8, 3, 8, 3), 0});
    // An empty chip name hides the chip entirely.
    chipCapsule_->setVisible(!model_.chipName.empty());

    resumeButton_->setVisible(model_.resumeText.has_value());
    if (model_.resumeText) {
        resumeButton_->setModel(statusModel("play.circle.fill", *model_.resumeText, VexoTextStyle::caption,
                                            VexoGlassTokens::warning(), 0.28, 9, 3.5));
    }
    alertButton_->setVisible(model_.alertText.has_value());
    if (model_.alertText) {
        alertButton_->setModel(statusModel("exclamationmark.triangle.fill", *model_.alertText, VexoTextStyle::caption,
                                           VexoGlassTokens::warning(), 0.24, 8, 3));
    }
    // The pill is created the first time the model asks for it. After that it stays, and later
    // passes only update it or hide its slot.
    if (model_.showsVirtualMemoryPill && !virtualMemoryPill_) {
        // A click asks VexoMemra to open its disk lab, starting it and bringing it forward when
        // needed; nothing is reported.
        virtualMemoryPill_ = new VexoVirtualMemoryHeaderPill(viewModel_.virtualMemorySummary(), viewModel_.language(), [] {
            VexoSuiteCommandBus::shared().send(VexoSuiteCommandKind::memraOpenDiskLab, VexoSuiteApp::vexoKesra,
                                               VexoSuiteApp::vexoMemra, std::nullopt, std::nullopt, std::nullopt, true,
                                               true);
        });
        virtualMemoryPillSlot_->layout()->addWidget(virtualMemoryPill_);
    }
    if (virtualMemoryPill_) {
        // Summaries are compared with == only; the pill is touched only when the summary or the
        // language differs.
        if (!(virtualMemoryPill_->summary() == viewModel_.virtualMemorySummary())) {
            virtualMemoryPill_->setSummary(viewModel_.virtualMemorySummary());
        }
        if (virtualMemoryPill_->language() != viewModel_.language()) virtualMemoryPill_->setLanguage(viewModel_.language());
    }
    // The slot shows only when the model wants the pill and the pill exists.
    virtualMemoryPillSlot_->setVisible(model_.showsVirtualMemoryPill && virtualMemoryPill_ != nullptr);
    haltButton_->setVisible(model_.haltText.has_value());
    if (model_.haltText) {
        haltButton_->setModel(statusModel("xmark.octagon.fill", *model_.haltText, VexoTextStyle::caption2,
                                          VexoGlassTokens::danger(), 0.24, 8, 3.5));
    }
    statsCapsule_->setStats(model_.stats);
    // Pins the row's height to its content's hint after the visibility changes, since the scroll
    // area does not size itself from its content.
    statusRow_->setFixedHeight(statusContent_->sizeHint().height());

    hudSwitch_->setLabel({std::nullopt, 5, qt(model_.hudSwitchSymbol), qt(model_.hudSwitchText),
                          VexoFonts::system(12.5, QFont::Medium), 6});
    hudSwitch_->setActive(model_.hudSwitchActive);
    pauseButton_->setLabel({std::nullopt, 5, qt(model_.pauseSymbol), QString(), VexoFonts::system(12.5, QFont::Medium), 4});
    pauseButton_->setActive(model_.pauseActive);
    pauseButton_->setToolTip(qt(model_.pauseHelp));
    // On the first pass deleting a null pointer does nothing; feedbackLanguage_ records the
    // language the current button was made with.
    if (!feedbackButton_ || feedbackLanguage_ != viewModel_.language()) {
        // The kit's button keeps the language it was made with: a new language, a new button.
        delete feedbackButton_;
        feedbackLanguage_ = viewModel_.language();
        feedbackButton_ = new VexoFeedbackButton("VexoKesra", VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100"),
                                                 VexoFeedbackKind::feature, feedbackLanguage_,
                                                 VexoFeedbackButtonStyle::compactIcon, std::nullopt, {},
                                                 feedbackButtonSlot_);
        feedbackButtonSlot_->layout()->addWidget(feedbackButton_);
    }
    // Runs on every pass that gets this far, so the menu follows language changes made elsewhere.
    languageButton_->setLanguage(viewModel_.language());
}

}  // namespace vexo
