#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailView.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUSummaryCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/GPUSectionCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryCard.hpp"
#include "VexoKesraApp/Studio/Hardware/PerCoreMatrixCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"

namespace vexo {

namespace {

constexpr int kPagePadding = 18;
constexpr int kCardSpacing = 14;

/// A thin scroll bar that suits the dark glass page.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 4px; min-height: 36px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 90); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

}  // namespace

CPUGPUDetailView::CPUGPUDetailView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      stack_(new QVBoxLayout(content_)),
      summary_(new CPUSummaryCardView(content_)),
      clocks_(new SiliconFrequencyPowerCardView(content_)),
      ai_(new MetalAIMemoryCard(viewModel, content_)),
      benchmark_(new ThermalBenchmarkCardView(viewModel, content_)),
      matrix_(new PerCoreMatrixCardView(content_)),
      gpu_(new GPUSectionCardView(content_)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    stack_->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    stack_->setSpacing(kCardSpacing);
    for (QWidget* card : cards()) stack_->addWidget(card);
    clocks_->hide();
    ai_->hide();
    stack_->addStretch(1);
    scroll_->setWidget(content_);
    content_->setAutoFillBackground(false);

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
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const SystemKesraSnapshot& snapshot = model.snapshot();
    const KesraAppConfiguration& config = model.config();
    const auto page = CPUGPUDetailPresenter::page(snapshot);

    summary_->setSummary(
        CPUGPUDetailPresenter::summary(model.hardwareProfile(), snapshot, model.history(), config, language));
    clocks_->setVisible(page.showsClocks);
    if (page.showsClocks) clocks_->setModel(SiliconFrequencyPowerPresenter::present(snapshot, config, language));
    ai_->setVisible(page.showsAI);
    if (page.showsAI) ai_->refresh();
    benchmark_->refresh();
    matrix_->setMatrix(CPUGPUDetailPresenter::matrix(snapshot.cpu, config, language));
    gpu_->setCard(CPUGPUDetailPresenter::gpu(snapshot, model.history(), config, language));
}

}  // namespace vexo
