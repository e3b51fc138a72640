/*
 * Builds the CPU and GPU page and keeps it in step with the view model. The constructor creates
 * every card inside one content widget, stacks them in page order and runs a first refresh. After
 * that, each stateChanged goes through the refresh scheduler, which calls refresh(). refresh()
 * reads the language, snapshot, configuration and history, lets CPUGPUDetailPresenter build each
 * card's model and hands it over; page() decides whether the clocks and AI cards are shown.
 */
#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailView.hpp"

#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUSummaryCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/GPUSectionCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryCard.hpp"
#include "VexoKesraApp/Studio/Hardware/PerCoreMatrixCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"

namespace vexo {

// Members are built in declaration order, so content_ exists before the layout and the cards that
// are parented to it.
CPUGPUDetailView::CPUGPUDetailView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      stack_(KesraStudioPageLayout::paddedStack(content_)),
      summary_(new CPUSummaryCardView(content_)),
      clocks_(new SiliconFrequencyPowerCardView(content_)),
      ai_(new MetalAIMemoryCard(viewModel, content_)),
      benchmark_(new ThermalBenchmarkCardView(viewModel, content_)),
      matrix_(new PerCoreMatrixCardView(content_)),
      gpu_(new GPUSectionCardView(content_)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    for (QWidget* card : cards()) stack_->addWidget(card);
    // Both optional cards start hidden; the refresh() at the end of the constructor shows them
    // only if the first snapshot calls for them.
    clocks_->hide();
    ai_->hide();
    // The trailing stretch keeps the cards at the top when the column is shorter than the
    // viewport.
    stack_->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content_);

    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

CPUGPUDetailView::~CPUGPUDetailView() = default;

QList<QWidget*> CPUGPUDetailView::cards() const {
    return {summary_, clocks_, ai_, benchmark_, matrix_, gpu_};
}

void CPUGPUDetailView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // Set only when the direction differs, so a refresh with an unchanged language does not
    // relayout the page.
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const SystemKesraSnapshot& snapshot = model.snapshot();
    const KesraAppConfiguration& config = model.config();
    const auto page = CPUGPUDetailPresenter::page(snapshot);

    summary_->setSummary(
        CPUGPUDetailPresenter::summary(model.hardwareProfile(), snapshot, model.history(), config, language));
    clocks_->setVisible(page.showsClocks);
    // A hidden card gets no new model, so its presenter is not run while it cannot be seen.
    if (page.showsClocks) clocks_->setModel(SiliconFrequencyPowerPresenter::present(snapshot, config, language));
    ai_->setVisible(page.showsAI);
    if (page.showsAI) ai_->refresh();
    benchmark_->refresh();
    matrix_->setMatrix(CPUGPUDetailPresenter::matrix(snapshot.cpu, config, language));
    gpu_->setCard(CPUGPUDetailPresenter::gpu(snapshot, model.history(), config, language));
}

}  // namespace vexo
