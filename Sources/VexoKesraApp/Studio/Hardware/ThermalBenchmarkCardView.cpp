/*
 * Builds the benchmark card twice: a wide arrangement with the description beside the buttons, and
 * a narrow one with them stacked. KesraViewThatFits shows whichever fits. Both arrangements share
 * one view model. Their buttons start or stop the benchmark through it, and refresh reads its
 * state, presents a Model and applies it to both, so switching arrangements never shows stale
 * text. The last applied Model is kept to skip identical updates.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

/// The glass run buttons: 12.5-point medium labels; the 15-second one is the emphasised one.
KesraSymbolButton::Model runButton(const QString& symbol, const QString& text, bool isActive) {
    // Only the symbol, text, font and active flag are set; the background keeps its default.
    KesraSymbolButton::Model model;
    model.symbolName = symbol;
    model.text = text;
    model.font = {12.5, QFont::Medium};
    model.isActive = isActive;
    return model;
}

KesraSymbolButton::Model stopButton(const QString& text) {
    KesraSymbolButton::Model model;
    model.symbolName = QStringLiteral("stop.fill");
    model.text = text;
    model.font = {13, QFont::DemiBold};
    model.background = KesraSymbolButton::Background::primary;
    return model;
}

}  // namespace

ThermalBenchmarkCardView::ThermalBenchmarkCardView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // Both arrangements must exist before the fitter, which takes both roots.
    wide_ = build(true);
    narrow_ = build(false);
    fits_ = new KesraViewThatFits(wide_.root, narrow_.root);
    Parts::setHeightForWidth(fits_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(15, fits_, this));
    Parts::setHeightForWidth(this);
    // model_ is still empty here, so this first refresh always applies the current state to both
    // arrangements.
    refresh();
}

ThermalBenchmarkCardView::Arrangement ThermalBenchmarkCardView::build(bool isWide) {
    Arrangement a;
    a.root = new QWidget();

    auto* description = new QWidget(a.root);
    auto* column = KesraStudioPageLayout::column(description, 4);
    a.title = new KesraSymbolLabel(QStringLiteral("flame.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold), {},
                                   description);
    a.explanation = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textSecondary(), description);
    a.explanation->setMaximumLines(0);
    a.results = new QWidget(description);
    auto* flow = new VexoFlowLayout(12, 4, a.results);
    // The result labels are created once, one per array slot. apply hides the slots the current
    // model does not use.
    for (auto& text : a.resultTexts) {
        text = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {},
                                 a.results);
        flow->addWidget(text);
    }
    Parts::setHeightForWidth(a.results);
    column->addWidget(a.title);
    column->addWidget(a.explanation);
    column->addSpacing(2);
    column->addWidget(a.results);
    Parts::setHeightForWidth(description);

    auto* buttons = new QWidget(a.root);
    auto* buttonStack = new QHBoxLayout(buttons);
    buttonStack->setContentsMargins(0, 0, 0, 0);
    buttonStack->setSpacing(0);
    a.idleButtons = new QWidget(buttons);
    auto* idle = new QHBoxLayout(a.idleButtons);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(8);
    a.shortRun = new KesraSymbolButton(runButton({}, {}, true), a.idleButtons);
    a.longRun = new KesraSymbolButton(runButton({}, {}, false), a.idleButtons);
    idle->addWidget(a.shortRun);
    idle->addWidget(a.longRun);
    a.runningButtons = new QWidget(buttons);
    auto* running = new QHBoxLayout(a.runningButtons);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(10);
    a.countdown = Parts::fixedLabel(Parts::title3(), VexoGlassTokens::warning(), a.runningButtons);
    a.stop = new KesraSymbolButton(stopButton({}), a.runningButtons);
    running->addWidget(a.countdown, 0, Qt::AlignVCenter);
    running->addWidget(a.stop, 0, Qt::AlignVCenter);
    // Both button groups share one row, and apply keeps exactly one visible. A Qt layout skips
    // hidden widgets, so the hidden group takes no space.
    buttonStack->addWidget(a.idleButtons);
    buttonStack->addWidget(a.runningButtons);
    // The fixed policy holds the buttons at their size hint, so the description takes the
    // remaining width.
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Each arrangement connects its own buttons to the same view model calls. Using this as the
    // context object ends the connections when the card is destroyed.
    QObject::connect(a.shortRun, &QAbstractButton::clicked, this,
                     [this] { viewModel_.startThermalBenchmark(ThermalBenchmarkCardPresenter::shortRunSeconds); });
    QObject::connect(a.longRun, &QAbstractButton::clicked, this,
                     [this] { viewModel_.startThermalBenchmark(ThermalBenchmarkCardPresenter::longRunSeconds); });
    QObject::connect(a.stop, &QAbstractButton::clicked, this, [this] { viewModel_.stopThermalBenchmark(); });

    if (isWide) {
        auto* row = new QHBoxLayout(a.root);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        row->addWidget(description, 1, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(buttons, 0, Qt::AlignVCenter);
    } else {
        auto* stack = new QVBoxLayout(a.root);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(10);
        stack->addWidget(description);
        stack->addWidget(buttons, 0, Qt::AlignLeading);
    }
    Parts::setHeightForWidth(a.root);
    return a;
}

const ThermalBenchmarkCardView::Arrangement& ThermalBenchmarkCardView::shown() const {
    // Returns the arrangement the fitter is currently displaying.
    return fits_->isShowingWide() ? wide_ : narrow_;
}

void ThermalBenchmarkCardView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const auto next = ThermalBenchmarkCardPresenter::present(
        {model.isBenchmarkRunning(), model.benchmarkRemainingSeconds(), model.benchmarkPeakTempC(),
         model.benchmarkPeakMHz(), model.hardwareProfile().totalCores, model.config(), model.language()});
    // Model equality compares every field, so even a one-second countdown change passes this check
    // and is applied.
    if (model_ == next) return;
    apply(wide_, next);
    apply(narrow_, next);
    model_ = next;
    // New text or visibility can change the size hint, and so which arrangement fits, which is why
    // the geometry is updated.
    fits_->updateGeometry();
}

void ThermalBenchmarkCardView::apply(Arrangement& a, const ThermalBenchmarkCardPresenter::Model& model) {
    a.title->setText(Parts::qt(model.title));
    a.title->setColor(model.titleColor);
    a.explanation->setText(Parts::qt(model.explanation));
    // Labels beyond the result count are hidden. With only a peak temperature, the first label
    // shows and the rest are hidden. With no results the whole row disappears.
    a.results->setVisible(!model.results.empty());
    for (std::size_t i = 0; i < a.resultTexts.size(); ++i) {
        const bool shown = i < model.results.size();
        a.resultTexts[i]->setVisible(shown);
        if (!shown) continue;
        a.resultTexts[i]->setText(Parts::qt(model.results[i].text));
        a.resultTexts[i]->setColor(model.results[i].color);
    }
    // The symbols are set here rather than in build, so the buttons get them on the constructor's
    // first refresh.
    a.shortRun->setModel(runButton(QStringLiteral("bolt.fill"), Parts::qt(model.shortRun), true));
    a.longRun->setModel(runButton(QStringLiteral("flame"), Parts::qt(model.longRun), false));
    a.stop->setModel(stopButton(Parts::qt(model.stop)));
    a.countdown->setText(Parts::qt(model.countdown));
    // Exactly one group shows: the run buttons when idle, the countdown and stop button while
    // running.
    a.idleButtons->setVisible(!model.isRunning);
    a.runningButtons->setVisible(model.isRunning);
}

}  // namespace vexo
