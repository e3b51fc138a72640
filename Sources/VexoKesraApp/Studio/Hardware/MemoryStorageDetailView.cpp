/*
 * Assembles the memory and storage page as a scrolling column of glass cards and keeps them in
 * step with KesraStudioViewModel. Each stateChanged signal goes to a KesraRefreshScheduler, which
 * calls `refresh`, and `refresh` rebuilds every card's model through MemorySidePresenter and
 * StorageSidePresenter. Two cards are conditional: the virtual-memory gauge card, created in
 * `gaugeSlot_` the first time VexoMemra is seen installed, and the drive-health card, shown only
 * while SMART data is available. The Sweep install check, the Sweep launcher and the suite
 * siblings can be replaced through setters.
 */
#include "VexoKesraApp/Studio/Hardware/MemoryStorageDetailView.hpp"

#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Shell/VexoSuiteBridge.hpp"
#include "VexoKesraApp/Studio/Hardware/DiskThroughputCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/DriveHealthCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryBreakdownCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemorySidePresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/MountedVolumesCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/SwapPagingCardView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"

namespace vexo {

// By default the Sweep check and launcher ask VexoSuiteBridge; the setters below replace them.
MemoryStorageDetailView::MemoryStorageDetailView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      isSweepInstalled_([] { return VexoSuiteBridge::isInstalled(VexoCompanionApp::vexoSweep); }),
      launchSweep_([] { VexoSuiteBridge::launch(VexoCompanionApp::vexoSweep); }),
      siblings_(VexoSuiteSiblings::system()),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      stack_(KesraStudioPageLayout::paddedStack(content_)),
      breakdown_(new MemoryBreakdownCardView()),
      gaugeSlot_(new QWidget(content_)),
      swap_(new SwapPagingCardView()),
      drive_(new DriveHealthCardView()),
      driveCard_(nullptr),
      throughput_(new DiskThroughputCardView()),
      volumes_(new MountedVolumesCardView()),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    // Each card view is wrapped in its own glass card, with padding 16, or 15 for the swap card.
    stack_->addWidget(KesraStudioPageLayout::glassCard(16, breakdown_, content_));

    // The suite's gauge card is made the first time VexoMemra is seen installed; it carries its
    // own glass card.
    auto* slotLayout = new QVBoxLayout(gaugeSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    gaugeSlot_->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    // The slot stays hidden until `refresh` finds VexoMemra installed.
    gaugeSlot_->hide();
    stack_->addWidget(gaugeSlot_);

    stack_->addWidget(KesraStudioPageLayout::glassCard(15, swap_, content_));
    driveCard_ = KesraStudioPageLayout::glassCard(16, drive_, content_);
    // The drive card stays hidden until `refresh` sees SMART data.
    driveCard_->hide();
    // `launchSweep_` is read at click time, so a launcher set later through `setSweepLauncher` is
    // the one used, and an empty function does nothing.
    drive_->onClean = [this] {
        if (launchSweep_) launchSweep_();
    };
    stack_->addWidget(driveCard_);
    stack_->addWidget(KesraStudioPageLayout::glassCard(16, throughput_, content_));
    stack_->addWidget(KesraStudioPageLayout::glassCard(16, volumes_, content_));

    // The stretch keeps the cards at the top when the content is shorter than the viewport.
    stack_->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content_);
    content_->setAutoFillBackground(false);

    // Model changes are routed to the scheduler's request rather than calling `refresh` directly.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    // One immediate refresh fills the page before any change signal arrives.
    refresh();
}

MemoryStorageDetailView::~MemoryStorageDetailView() = default;

void MemoryStorageDetailView::setSweepInstalledCheck(std::function<bool()> check) {
    isSweepInstalled_ = std::move(check);
    // The refresh rebuilds the drive-health model with the new check.
    refresh();
}

void MemoryStorageDetailView::setSuiteSiblings(VexoSuiteSiblings siblings) {
    siblings_ = std::move(siblings);
    // The gauge card receives the siblings only when it is created. Deleting it here makes the
    // next refresh build a new one with the new siblings, and Qt removes the deleted widget from
    // the slot's layout.
    delete gaugeCard_;
    gaugeCard_ = nullptr;
    refresh();
}

void MemoryStorageDetailView::setSweepLauncher(std::function<void()> launch) { launchSweep_ = std::move(launch); }

// Lists the stack's widgets in order, skipping items that hold no widget, such as the final
// stretch; hidden cards are included.
QList<QWidget*> MemoryStorageDetailView::sections() const {
    QList<QWidget*> list;
    for (int i = 0; i < stack_->count(); ++i) {
        if (QWidget* widget = stack_->itemAt(i)->widget()) list.append(widget);
    }
    return list;
}

void MemoryStorageDetailView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // The direction follows the language and is set only when it differs, so an unchanged language
    // causes no relayout.
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const SystemKesraSnapshot& snapshot = model.snapshot();
    const bool memra = model.isVexoMemraInstalled();
    breakdown_->setModel(
        MemorySidePresenter::breakdown(snapshot.memory, memra, model.virtualMemorySummary(), language));

    if (memra) {
        const QColor accent = VexoProductPaletteColors::accentColor(model.config().hud.palette);
        // On first sight the card is built with the current summary, language and accent. Later
        // refreshes only push those three values into it. If VexoMemra goes away, the card is kept
        // and only the slot is hidden.
        if (!gaugeCard_) {
            // Outcomes of the card's own actions become toasts; a failed one stays an error.
            gaugeCard_ = new VexoVirtualMemoryGaugeCard(
                model.virtualMemorySummary(), language, accent, VexoSuiteApp::vexoKesra,
                [this](const VexoPanelFeedback& feedback) { viewModel_.showToast(feedback.text, feedback.isError); },
                siblings_);
            gaugeCard_->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
            gaugeSlot_->layout()->addWidget(gaugeCard_);
        } else {
            gaugeCard_->setSummary(model.virtualMemorySummary());
            gaugeCard_->setLanguage(language);
            gaugeCard_->setAccentColor(accent);
        }
    }
    gaugeSlot_->setVisible(memra);

    swap_->setModel(MemorySidePresenter::swapPaging(snapshot.memory, language));

    const auto& smart = snapshot.disk.smart;
    // Without SMART data, the drive model keeps its last values and the card is hidden.
    if (smart.isAvailable) {
        // An empty check function counts as Sweep not installed.
        const bool sweep = isSweepInstalled_ && isSweepInstalled_();
        drive_->setModel(StorageSidePresenter::driveHealth(smart, model.config().temperatureUnit, sweep, language));
    }
    driveCard_->setVisible(smart.isAvailable);

    // Throughput also draws on the SSD temperature, the history, the temperature unit and the
    // setting that collapses heavy charts.
    throughput_->setModel(StorageSidePresenter::throughput(snapshot.disk, snapshot.thermal.ssdCelsius, model.history(),
                                                           model.config().temperatureUnit,
                                                           model.config().collapseHeavyCharts, language));
    volumes_->setModel(StorageSidePresenter::volumes(snapshot.disk.volumes, language));
}

}  // namespace vexo
