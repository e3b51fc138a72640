/*
 * Builds the health advisor's model from one snapshot: a lead gauge from the health score and the
 * first insight, then a row of buttons in a fixed order of free RAM, kill hung, freeze or resume
 * the culprit, and the installed companions. offersFreeRAM and culprit decide the first and third
 * buttons and can be called on their own. completionToast turns a finished suite command into the
 * text and error flag of its toast.
 */
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorPresenter.hpp"

#include <algorithm>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

using Button = OverviewHealthAdvisorPresenter::Button;

// An omitted tool tip gives an empty tool tip.
KesraSymbolButton::Model look(std::string_view symbol, const std::string& label, KesraFontDescriptor font,
                              KesraSymbolButton::Background background, bool isActive, std::string toolTip = {}) {
    KesraSymbolButton::Model model;
    model.symbolName = qt(symbol);
    model.text = QString::fromStdString(label);
    model.font = font;
    model.background = background;
    model.isActive = isActive;
    model.toolTip = QString::fromStdString(toolTip);
    return model;
}

}  // namespace

bool OverviewHealthAdvisorPresenter::offersFreeRAM(const MemorySnapshot& memory, bool isVexoMemraInstalled) {
    // Never offered without VexoMemra; with it, any pressure other than normal is enough,
    // otherwise swap must reach freeRAMSwapBytes.
    return isVexoMemraInstalled &&
           (memory.pressureLevel != MemoryPressureLevel::normal || memory.swapUsedBytes >= freeRAMSwapBytes);
}

std::optional<TopProcessEntry> OverviewHealthAdvisorPresenter::culprit(const SystemKesraSnapshot& snapshot) {
    const auto& insights = snapshot.healthReport.insights;
    // Only the first insight is considered, and only when it names a pid.
    if (insights.empty() || !insights.front().culpritPID) return std::nullopt;
    const std::int32_t pid = *insights.front().culpritPID;
    // The CPU list is searched first, so a process in both lists comes from it; a pid in neither
    // list gives no culprit.
    for (const auto* list : {&snapshot.topCPUProcesses, &snapshot.topMemoryProcesses}) {
        const auto found = std::find_if(list->begin(), list->end(), [pid](const auto& entry) { return entry.pid == pid; });
        if (found != list->end()) return *found;
    }
    return std::nullopt;
}

OverviewHealthAdvisorPresenter::Model OverviewHealthAdvisorPresenter::present(const Inputs& in, const QColor& scoreColor) {
    const auto& report = in.snapshot.healthReport;
    const VexoLanguage language = in.language;
    Model model;
    // The cast avoids integer division: a score of 73 gives 0.73.
    model.lead.progress = static_cast<double>(report.score) / 100;
    model.lead.color = scoreColor;
    model.lead.valueText = std::to_string(report.score);
    model.lead.heading = vexoText("Live System Health:", "Canlı Sistem Sağlığı:", language);
    model.lead.status = vexoText(report.statusEN, report.statusTR, language);
    if (!report.insights.empty()) {
        const auto& first = report.insights.front();
        // Insights name the busiest process or the drive: one line each, shown as outside text.
        model.lead.insightTitle = ForeignText::printable(vexoText(first.titleEN, first.titleTR, language));
        model.lead.insightDetail = ForeignText::printable(vexoText(first.detailEN, first.detailTR, language));
    }

    const KesraFontDescriptor caption2Bold = KesraFontDescriptor::caption2(QFont::Bold);
    using Background = KesraSymbolButton::Background;
    if (offersFreeRAM(in.snapshot.memory, in.isVexoMemraInstalled)) {
        model.buttons.push_back(Button{Button::Action::freeRAM,
                                       look("bolt.fill", vexoText("Free RAM", "Akıllı RAM Aç", language), caption2Bold,
                                            Background::primary, false)});
    }
    // A missing halt status, or zero problematic processes, offers no button; a count of 3 gives
    // "Kill 3 Hung".
    if (in.isVexoHaltInstalled && in.haltStatus && in.haltStatus->problematicCount >= 1) {
        const std::string count = std::to_string(in.haltStatus->problematicCount);
        model.buttons.push_back(
            Button{Button::Action::killHung,
                   look("xmark.octagon.fill", vexoText("Kill " + count + " Hung", count + " Donmuşu Öldür", language),
                        caption2Bold, Background::glass, true)});
    }
    // A protected culprit gets no button; an unset isProtected treats every process as
    // unprotected.
    if (const auto process = culprit(in.snapshot); process && !(in.isProtected && in.isProtected(process->pid, process->name))) {
        // A suspended culprit shows a resume label with the play symbol and an active look;
        // otherwise freeze with pause.
        const bool frozen = in.suspendedPIDs.contains(process->pid);
        const std::string name = ForeignText::printable(process->name);
        const std::string label = frozen ? vexoText("Resume " + name, name + " Devam", language)
                                         : vexoText("Freeze " + name, name + " Dondur", language);
        // No font of its own: the glass button's.
        model.buttons.push_back(Button{Button::Action::toggleCulprit,
                                       look(frozen ? "play.fill" : "pause.fill", label, KesraFontDescriptor{12.5, QFont::Medium},
                                            Background::glass, frozen),
                                       process});
    }
    for (const auto& companion : companions) {
        // Companions are skipped when there is no way to check them or they are not installed.
        if (!in.isCompanionInstalled || !in.isCompanionInstalled(companion.name)) continue;
        const std::string name(companion.name);
        model.buttons.push_back(Button{Button::Action::openCompanion,
                                       look(companion.symbolName, name, KesraFontDescriptor::caption2(QFont::DemiBold),
                                            Background::glass, false,
                                            vexoText("Open " + name, name + " uygulamasını aç", language)),
                                       std::nullopt, name});
    }
    return model;
}

OverviewHealthAdvisorPresenter::Toast OverviewHealthAdvisorPresenter::completionToast(Button::Action action,
                                                                                   const VexoSuiteCommandResult& result,
                                                                                   VexoLanguage language) {
    const bool memra = action == Button::Action::freeRAM;
    // The command's own summary wins in both outcomes; otherwise a fixed message names the command
    // that ran.
    if (result.succeeded) {
        if (!result.summary.empty()) return {result.summary, false};
        return {memra ? vexoText("Completed VexoMemra Smart RAM Offload", "VexoMemra Akıllı RAM Açma tamamlandı", language)
                      : vexoText("Completed Kill Frozen via VexoHalt CLI", "VexoHalt CLI donmuş uygulamaları temizledi",
                                 language),
                false};
    }
    if (!result.summary.empty()) return {result.summary, true};
    // On failure, stderr is used only when there is no summary, before the fixed failure text;
    // only failures are flagged as errors.
    if (!result.stderr.empty()) return {result.stderr, true};
    return {memra ? vexoText("VexoMemra Smart RAM Offload failed", "VexoMemra Akıllı RAM Açma başarısız oldu", language)
                  : vexoText("Kill Frozen via VexoHalt CLI failed", "VexoHalt CLI donmuş uygulamaları temizleyemedi",
                             language),
            true};
}

}  // namespace vexo
