/*
 * Turns one VexoMemra offload progress record into the banner's display model: accent, counter,
 * localised texts, sizes, percentage, bar fraction, four step capsules and the trailing action.
 * present builds a fresh Model on each call from the record, the language, the form and whether
 * each callback exists. It relies on the static helpers for colour, step state, percentage and
 * fill. The banner compares successive models to skip redundant relayouts.
 */
#include "VexoKit/UI/Panels/VexoOffloadProgressBannerPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/Panels/VexoAdaptiveGridLayout.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Passes both strings and the language to vexoText and converts the result to QString.
QString text(std::string_view en, std::string_view tr, VexoLanguage language) {
    return QString::fromStdString(vexoText(en, tr, language));
}

}  // namespace

QColor VexoOffloadProgressBannerPresenter::accentColor(const VexoMemraOffloadLiveProgress& progress) {
    // The checks run in priority order, so a completed summary keeps the success colour even under
    // critical pressure.
    if (progress.isCompletedSummary) return VexoGlassTokens::success();
    if (progress.livePressure == "critical") return VexoGlassTokens::danger();
    if (progress.livePressure == "warning") return VexoGlassTokens::warning();
    return QColor(169, 139, 255);
}

VexoOffloadProgressBannerPresenter::StepState VexoOffloadProgressBannerPresenter::stepState(
    const VexoMemraOffloadLiveProgress& progress, int index) {
    // index is 1-based (present passes i + 1) and is compared with the record's stepIndex;
    // stepIndex 2 while running gives step 1 done, step 2 active, and steps 3 and 4 pending.
    const auto step = static_cast<std::int64_t>(index);
    if (step < progress.stepIndex) return StepState::done;
    // In a completed summary every step is done, and the current one is doneAndActive only while
    // the record still reports running.
    if (progress.isCompletedSummary) {
        return step == progress.stepIndex && progress.isRunning ? StepState::doneAndActive : StepState::done;
    }
    return step == progress.stepIndex && progress.isRunning ? StepState::active : StepState::pending;
}

QString VexoOffloadProgressBannerPresenter::percentageText(double fraction) {
    const double percent = fraction * 100;
    // Non-finite values, and magnitudes above 1e15 percent, show "--%" instead of digits.
    if (!std::isfinite(percent) || std::abs(percent) > 1e15) return QStringLiteral("--%");
    std::string digits = CLocaleFormat::roundedInteger(percent);
    // A small negative fraction such as -0.001 (percent -0.1) can round to "-0", which is shown as
    // "0%".
    if (digits == "-0") digits = "0";
    return QString::fromStdString(digits + "%");
}

double VexoOffloadProgressBannerPresenter::fillWidth(double fraction, double available) {
    // Any non-finite or non-positive input gives no fill, so NaN or a zero-width track draws
    // nothing.
    if (!std::isfinite(fraction) || fraction <= 0 || !std::isfinite(available) || available <= 0) return 0;
    // The fill is at least minimumFill (6) and capped at the track: 0.01 of 572 gives 6, 1.2 of
    // 572 gives 572, and on a track under 6 points the whole track fills.
    return std::min(available, std::max(minimumFill, fraction * available));
}

int VexoOffloadProgressBannerPresenter::stepColumns(double width) {
    // Uses the same 135-point minimum and 6-point gap that the banner's geometry uses between
    // capsules.
    return VexoAdaptiveGridLayout::columnCount(width, stepMinimumWidth, stepGridSpacing);
}

VexoOffloadProgressBannerPresenter::Model VexoOffloadProgressBannerPresenter::present(
    const VexoMemraOffloadLiveProgress& progress, VexoLanguage language, bool compact, bool hasCancel,
    bool hasDismiss) {
    Model model;
    // Metrics travel inside the model, so the banner lays out from the model alone.
    model.metrics = compact ? compactMetrics : fullMetrics;
    model.accent = accentColor(progress);
    model.glyph = progress.isRunning ? Glyph::activityIndicator : Glyph::checkSeal;
    // The counter shows the raw stepIndex and totalSteps, without clamping.
    model.counter = progress.isCompletedSummary
                        ? text("DONE", "TAMAMLANDI", language)
                        : text("STEP ", "ADIM ", language) + QString::number(progress.stepIndex) + QLatin1Char('/') +
                              QString::number(progress.totalSteps);
    model.phaseTitle = text(progress.phaseTitleEN, progress.phaseTitleTR, language);
    // Sizes appear only while running toward a positive target; otherwise they stay empty, which
    // removes the sizes item from the header.
    if (progress.isRunning && progress.targetBytes > 0) {
        model.sizes = QString::fromStdString(VexoByteFormatter::format(progress.allocatedBytes) + " / " +
                                             VexoByteFormatter::format(progress.targetBytes));
    }
    model.percentage = percentageText(progress.fractionCompleted);
    // Only NaN and infinities are zeroed here; fillWidth limits the value when the bar is drawn.
    model.fraction = std::isfinite(progress.fractionCompleted) ? progress.fractionCompleted : 0;
    model.detail = text(progress.detailEN, progress.detailTR, language);
    // The steps are still filled in below for the compact card; only showsSteps keeps them off it.
    model.showsSteps = !compact;

    static constexpr std::array<std::pair<const char*, const char*>, 4> titles{{
        {"1. Measure RAM", "1. Bellek Ölçümü"},
        {"2. Freeze Idle Apps", "2. Pasifleri Dondur"},
        {"3. Swap Wave", "3. Swap Dalgası"},
        {"4. Release & Verify", "4. İade & Sonuç"},
    }};
    // Each step gets its state from stepState and a look for that state: success tint and check
    // for done, a stronger 0.22 fill for the finished current step, accent and bolt for active,
    // and muted tint with an empty circle for pending.
    for (int i = 0; i < 4; ++i) {
        Step& step = model.steps[static_cast<std::size_t>(i)];
        step.index = i + 1;
        step.title = text(titles[static_cast<std::size_t>(i)].first, titles[static_cast<std::size_t>(i)].second, language);
        step.state = stepState(progress, step.index);
        switch (step.state) {
            case StepState::done:
            case StepState::doneAndActive:
                step.tint = VexoGlassTokens::success();
                step.fillOpacity = step.state == StepState::done ? 0.14 : 0.22;
                step.symbolName = QStringLiteral("checkmark.circle.fill");
                step.semibold = true;
                break;
            case StepState::active:
                step.tint = model.accent;
                step.fillOpacity = 0.22;
                step.symbolName = QStringLiteral("bolt.circle.fill");
                step.semibold = true;
                break;
            case StepState::pending:
                step.tint = VexoGlassTokens::textMuted();
                step.fillOpacity = 0.06;
                step.symbolName = QStringLiteral("circle");
                step.semibold = false;
                break;
        }
    }

    // There is at most one action: Cancel needs a running record and a cancel callback, dismiss
    // needs a stopped record and a dismiss callback; otherwise none.
    if (progress.isRunning && hasCancel) {
        model.action = Action::cancel;
    } else if (!progress.isRunning && hasDismiss) {
        model.action = Action::dismiss;
    }
    // The cancel title is set even when no button shows, so the banner's label comparison in
    // refresh always has a title to match.
    model.cancelTitle = text("Cancel", "İptal", language);
    return model;
}

}  // namespace vexo
