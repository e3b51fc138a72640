/*
 * Turns the Studio view model into plain, comparable values for the sidebar, so that the sidebar
 * can skip an update when two results are equal. present reads the language, the HUD config, the
 * counts behind the badges, the active app-aware rule, the hardware profile, uptime, the virtual
 * memory summary and the suite statuses. It localises each text through vexoText. width is a pure
 * helper that the main view also calls to size the sidebar column.
 */
#include "VexoKesraApp/Studio/KesraStudioSidebarPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

// The threshold is inclusive: a content width of 1059.9 gives 196, and 1060 gives 236.
double KesraStudioSidebarPresenter::width(double contentWidth) { return contentWidth >= 1060 ? 236 : 196; }

std::vector<KesraStudioSidebarPresenter::Row> KesraStudioSidebarPresenter::rows(KesraStudioTab selected,
                                                                               VexoLanguage language,
                                                                               std::int64_t blackboxRecords,
                                                                               bool isRecording, std::int64_t flightRuns,
                                                                               std::int64_t alerts) {
    // Marks isSelected only on the row whose tab equals selected.
    auto row = [&](KesraStudioTab tab, const char* symbol, std::string_view en, std::string_view tr, std::int64_t badge) {
        return Row{tab, symbol, vexoText(en, tr, language), badge, tab == selected};
    };
    // The rows come in a fixed list order. The flight recorder's badge is 1 whenever recording is
    // on, whatever the saved count (for example, 5 saved runs while recording shows 1); when not
    // recording it shows the run count.
    return {
        row(KesraStudioTab::overview, "waveform.path.ecg", "Live Overview", "Canlı Genel Bakış", 0),
        row(KesraStudioTab::cpuGpu, "cpu", "CPU & GPU Cores", "CPU & GPU Çekirdek", 0),
        row(KesraStudioTab::memoryDisk, "memorychip", "Memory & Storage", "Bellek & Disk", 0),
        row(KesraStudioTab::thermalsPower, "thermometer.high", "Thermals, Fans & Power", "Sıcaklık, Fan & Güç", 0),
        row(KesraStudioTab::blackbox, "clock.arrow.circlepath", "24h Blackbox", "Kara Kutu (24s)", blackboxRecords),
        row(KesraStudioTab::flightRecorder, "waveform.badge.magnifyingglass", "Flight Recorder", "Görev Kaydedici",
            isRecording ? 1 : flightRuns),
        row(KesraStudioTab::hudDesigner, "rectangle.inset.topright.filled", "HUD & Tray Designer", "HUD & Tray Tasarımcı", 0),
        row(KesraStudioTab::alertsSettings, "slider.horizontal.3", "Alerts & Settings", "Uyarılar & Ayarlar", alerts),
        row(KesraStudioTab::versionLogs, "tag.fill", "Version & Logs", "Sürüm & Loglar", 0),
    };
}

std::string KesraStudioSidebarPresenter::uptimeText(double uptimeSeconds) {
    // A NaN or infinite uptime is formatted as 0 seconds.
    return "Uptime: " + VexoByteFormatter::formatDuration(std::isfinite(uptimeSeconds) ? uptimeSeconds : 0);
}

KesraStudioSidebarPresenter::Model KesraStudioSidebarPresenter::present(
    const KesraStudioViewModel& viewModel, const std::function<bool(bool memra)>& isSiblingInstalled) {
    const VexoLanguage language = viewModel.language();
    const auto& hud = viewModel.config().hud;
    Model model;
    // std::ssize gives signed counts that match the int64 badge type.
    model.rows = rows(viewModel.selectedTab(), language, std::ssize(viewModel.blackboxRecords()),
                      viewModel.flightLiveState().isRecording, std::ssize(viewModel.flightRuns()),
                      std::ssize(viewModel.alerts()));
    model.accent = VexoProductPaletteColors::accentColor(hud.palette);

    model.hudTitle = vexoText("Floating HUD", "Yüzen HUD", language);
    model.hudEnabled = hud.isEnabled;
    model.anchorText = vexoText(titleEN(hud.anchor), titleTR(hud.anchor), language);
    model.layoutText = vexoText(titleEN(hud.layout), titleTR(hud.layout), language);
    // appAwareText is set only while a rule is active, otherwise it stays nullopt and the sidebar
    // hides the row. The app name is passed through ForeignText::printable, and the action's
    // Turkish title is chosen when the language is tr.
    if (const auto& rule = viewModel.activeAppAwareRule()) {
        model.appAwareText = ForeignText::printable(rule->appName) + " → " +
                             std::string(rule->action.title(language == VexoLanguage::tr));
    }
    model.snapText = vexoText("Top-Right", "Sağ Üst", language);
    // Snap counts as active only when both conditions hold, so a disabled HUD anchored top-right
    // shows the button inactive.
    model.snapActive = hud.anchor == HUDPositionAnchor::topRight && hud.isEnabled;
    model.lockSymbol = hud.isPositionLocked ? "lock.fill" : "lock.open";
    model.lockActive = hud.isPositionLocked;

    const HardwareProfile& profile = viewModel.hardwareProfile();
    model.modelText = ForeignText::printable(profile.modelName);
    model.coresText = profile.coreSummary() + " • " + VexoByteFormatter::format(profile.totalMemoryBytes);
    model.uptimeText = uptimeText(viewModel.snapshot().cpu.uptimeSeconds);
    const auto& summary = viewModel.virtualMemorySummary();
    // With no virtual memory active, virtualMemoryText stays nullopt and the sidebar hides that
    // line.
    if (summary.isAnyVirtualMemoryActive()) {
        model.virtualMemoryText =
            vexoText("VM: " + summary.compactBadgeText(), "Sanal Bellek: " + summary.compactBadgeText(), language);
    }
    // An injected callback takes precedence; with none, the suite catalogue is asked through
    // isInstalled for the matching app.
    auto installed = [&isSiblingInstalled](bool memra) {
        if (isSiblingInstalled) return isSiblingInstalled(memra);
        return isInstalled(memra ? VexoSuiteApp::vexoMemra : VexoSuiteApp::vexoHalt);
    };
    // Memra counts as live from the summary's running flag, and Halt counts as live whenever a
    // halt status is present.
    model.memra = {"VexoMemra", summary.isVexoMemraRunning, installed(true)};
    model.halt = {"VexoHalt", viewModel.suiteHaltStatus().has_value(), installed(false)};
    return model;
}

}  // namespace vexo
