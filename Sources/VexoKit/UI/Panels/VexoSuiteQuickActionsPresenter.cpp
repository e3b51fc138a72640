/*
 * Builds the quick-actions model as plain data. `present` asks `shownGroups` which sibling targets
 * to show, then the matching helper appends that group's chips in a fixed order. `chip` derives
 * each chip's road, raising flag and look from its kind and emphasis. The compact flag picks the
 * metrics, drops each group's secondary chips and leaves the title empty, while the memory summary
 * and halt status only change title counts and the kill chip's emphasis. `executeOutcome` and
 * `fileOutcome` turn a finished command into panel feedback and mark failures as errors.
 */
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsPresenter.hpp"

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

namespace {

using CommandKind = VexoSuiteCommandKind;

// Group tints: violet for the memory tool, rose for the frozen-app killer's secondary chips, cyan
// for this product; the kill and thaw chips use the danger and warning tokens instead.
const QColor kViolet(169, 139, 255);
const QColor kHaltRose(255, 107, 129);
const QColor kCyan(56, 232, 255);

// Picks the `en` or `tr` wording through `vexoText` for the language and wraps it as a QString for
// titles and help; success texts stay std::string because they go into VexoPanelFeedback.
QString text(std::string_view en, std::string_view tr, VexoLanguage language) {
    return QString::fromStdString(vexoText(en, tr, language));
}

// Derived fields follow from kind and emphasis alone. Headless kinds take the execute road and all
// others the file road, and only open-UI kinds raise the target. An emphasized chip gets a
// stronger fill (0.30 vs 0.14), a stronger border (0.65 vs 0.32) and white text, while a plain one
// draws its label in its tint.
VexoSuiteQuickActionsPresenter::Chip chip(CommandKind kind, VexoSuiteApp target, QString title, const char* symbol,
                                          const QColor& tint, bool emphasized, QString help, std::string success) {
    VexoSuiteQuickActionsPresenter::Chip chip;
    chip.kind = kind;
    chip.target = target;
    chip.title = std::move(title);
    // fromLatin1 expects a plain ASCII symbol name, which every literal passed by the helpers
    // below is.
    chip.symbolName = QString::fromLatin1(symbol);
    chip.tint = tint;
    chip.emphasized = emphasized;
    chip.helpText = std::move(help);
    chip.road = isHeadlessFeature(kind) ? VexoSuiteQuickActionsPresenter::Road::execute
                                        : VexoSuiteQuickActionsPresenter::Road::file;
    chip.activatesTarget = executionStyle(kind) == VexoSuiteCommandExecutionStyle::openUI;
    chip.successText = std::move(success);
    chip.fillOpacity = emphasized ? 0.30 : 0.14;
    chip.borderOpacity = emphasized ? 0.65 : 0.32;
    chip.foreground = emphasized ? QColor(Qt::white) : tint;
    return chip;
}

// Memory-tool group: Smart RAM Offload always, Thaw Apps only while the summary reports a frozen
// app, Virtual Disk Lab only in the full bar.
void addMemoryTool(std::vector<VexoSuiteQuickActionsPresenter::Chip>& chips,
                   const std::optional<VexoVirtualMemorySummary>& vmSummary, VexoLanguage l, bool compact) {
    const auto memra = VexoSuiteApp::vexoMemra;
    chips.push_back(chip(CommandKind::memraSmartOffload, memra, text("Smart RAM Offload", "Akıllı RAM Aç", l),
                         "bolt.fill", kViolet, false,
                         text("Trigger VexoMemra smart memory offload in the background",
                              "Arka planda VexoMemra akıllı bellek rahatlatmayı çalıştır", l),
                         vexoText("Sent Smart RAM Offload to VexoMemra", "VexoMemra Akıllı RAM Açma tetiklendi", l)));
    // A missing summary or a zero count hides the thaw chip; frozenAppCount 3 gives the title
    // "Thaw Apps (3)" in English.
    if (vmSummary && vmSummary->frozenAppCount >= 1) {
        const std::string count = std::to_string(vmSummary->frozenAppCount);
        chips.push_back(chip(
            CommandKind::memraThawAll, memra,
            QString::fromStdString(vexoText("Thaw Apps (", "Donukları Uyandır (", l) + count + ")"), "sun.max.fill",
            VexoGlassTokens::warning(), false,
            text("Resume all apps frozen by VexoMemra", "VexoMemra tarafından dondurulan tüm uygulamaları uyandır", l),
            vexoText("Sent Thaw All command to VexoMemra", "VexoMemra tüm donukları uyandırma komutu gönderildi", l)));
    }
    if (!compact) {
        chips.push_back(
            chip(CommandKind::memraOpenDiskLab, memra, text("Virtual Disk Lab", "Sanal Disk Lab", l),
                 "externaldrive.badge.timemachine", kViolet, false,
                 text("Open VexoMemra Virtual Disk & mmap Pool Lab",
                      "VexoMemra Sanal Disk ve Bellek Havuzu Laboratuvarını aç", l),
                 vexoText("Opening VexoMemra Virtual Disk Lab", "VexoMemra Sanal Disk Laboratuvarı açılıyor", l)));
    }
}

// Frozen-app killer group: Kill Frozen, Target Window and Quick Kill HUD always, 24h Usage only in
// the full bar.
void addFrozenAppKiller(std::vector<VexoSuiteQuickActionsPresenter::Chip>& chips,
                        const std::optional<VexoHaltLiveStatus>& haltStatus, VexoLanguage l, bool compact) {
    const auto halt = VexoSuiteApp::vexoHalt;
    // One flag drives both the count in the title and the kill chip's emphasis, so the chip turns
    // solid only while the status reports a problematic app.
    const bool problems = haltStatus && haltStatus->problematicCount >= 1;
    std::string killTitle = vexoText("Kill Frozen", "Donmuşları Öldür", l);
    if (problems) {
        // problematicCount 2 gives "Kill Frozen (2)"; without a status, or with a count of zero,
        // the bare title set above stays.
        killTitle = vexoText("Kill Frozen (", "Donmuşları Öldür (", l) + std::to_string(haltStatus->problematicCount) + ")";
    }
    chips.push_back(chip(CommandKind::haltAllFrozen, halt, QString::fromStdString(killTitle), "xmark.octagon.fill",
                         VexoGlassTokens::danger(), problems,
                         text("Terminate unresponsive or frozen apps via VexoHalt",
                              "Yanıt vermeyen/donmuş uygulamaları VexoHalt ile sonlandır", l),
                         vexoText("Sent Kill All Frozen command to VexoHalt",
                                  "VexoHalt'e donmuş uygulamaları öldürme komutu gönderildi", l)));
    chips.push_back(chip(
        CommandKind::haltOpenCrosshair, halt, text("Target Window", "Pencere Hedefle", l), "scope", kHaltRose, false,
        text("Activate VexoHalt crosshair to click-kill any frozen window",
             "Herhangi bir donmuş pencereyi tıklayıp öldürmek için VexoHalt nişangahını aç", l),
        vexoText("VexoHalt window targeter activated", "VexoHalt pencere hedefleme nişangahı açıldı", l)));
    chips.push_back(
        chip(CommandKind::haltToggleQuickHUD, halt, text("Quick Kill HUD", "Hızlı Öldür HUD", l), "bolt.circle.fill",
             kHaltRose, false,
             text("Toggle VexoHalt floating Quick Kill HUD", "VexoHalt yüzen Hızlı Öldürme panelini aç/kapat", l),
             vexoText("Toggled VexoHalt Quick HUD", "VexoHalt Hızlı Öldür HUD açıldı/kapatıldı", l)));
    if (!compact) {
        chips.push_back(chip(CommandKind::haltOpenAnalytics24h, halt, text("24h Usage", "24s Analiz", l),
                             "chart.bar.xaxis", kHaltRose, false,
                             text("Open VexoHalt 24h CPU / RAM / Disk analytics",
                                  "VexoHalt 24 saatlik CPU / RAM / Disk analizini aç", l),
                             vexoText("Opening VexoHalt 24h Analytics", "VexoHalt 24 Saatlik Analiz açılıyor", l)));
    }
}

// This product's group: Kesra HUD always, Thermals & Fan only in the full bar.
void addThisProduct(std::vector<VexoSuiteQuickActionsPresenter::Chip>& chips, VexoLanguage l, bool compact) {
    const auto kesra = VexoSuiteApp::vexoKesra;
    chips.push_back(chip(CommandKind::kesraToggleHUD, kesra, text("Kesra HUD", "Kesra HUD", l),
                         "rectangle.inset.topright.filled", kCyan, false,
                         text("Show or hide the VexoKesra floating desktop telemetry HUD",
                              "VexoKesra masaüstü yüzen sensör HUD'unu aç/kapat", l),
                         vexoText("Toggled VexoKesra Floating HUD", "VexoKesra Masaüstü HUD açıldı/kapatıldı", l)));
    if (!compact) {
        chips.push_back(
            chip(CommandKind::kesraOpenThermalsPower, kesra, text("Thermals & Fan", "Sıcaklık & Fan", l),
                 "thermometer.medium", kCyan, false,
                 text("Open VexoKesra live thermal sensors, fan RPM & power view",
                      "VexoKesra canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç", l),
                 vexoText("Opening VexoKesra Thermals & Power", "VexoKesra Sıcaklık ve Fan ekranı açılıyor", l)));
    }
}

}  // namespace

// The order comes from the list below, not from `isAvailable`. The host app is always skipped, and
// an empty `isAvailable` shows no group. With host vexoHalt and every target found, the result is
// {vexoMemra, vexoKesra}.
std::vector<VexoSuiteApp> VexoSuiteQuickActionsPresenter::shownGroups(
    VexoSuiteApp currentApp, const std::function<bool(VexoSuiteApp)>& isAvailable) {
    std::vector<VexoSuiteApp> groups;
    for (const auto target : {VexoSuiteApp::vexoMemra, VexoSuiteApp::vexoHalt, VexoSuiteApp::vexoKesra}) {
        if (target != currentApp && isAvailable && isAvailable(target)) groups.push_back(target);
    }
    return groups;
}

VexoSuiteQuickActionsPresenter::Model VexoSuiteQuickActionsPresenter::present(
    VexoSuiteApp currentApp, const std::optional<VexoVirtualMemorySummary>& vmSummary,
    const std::optional<VexoHaltLiveStatus>& haltStatus, VexoLanguage language, bool compact,
    const std::function<bool(VexoSuiteApp)>& isAvailable) {
    Model model;
    model.compact = compact;
    model.metrics = compact ? compactMetrics : fullMetrics;
    for (const auto group : shownGroups(currentApp, isAvailable)) {
        // Chips follow the `shownGroups` order; `default` handles vexoKesra, the only other value
        // `shownGroups` can yield.
        switch (group) {
            case VexoSuiteApp::vexoMemra:
                addMemoryTool(model.chips, vmSummary, language, compact);
                break;
            case VexoSuiteApp::vexoHalt:
                addFrozenAppKiller(model.chips, haltStatus, language, compact);
                break;
            default:
                addThisProduct(model.chips, language, compact);
                break;
        }
    }
    // Every group adds at least one chip, so isEmpty is true exactly when no group is shown.
    model.isEmpty = model.chips.empty();
    // Only the full bar with chips gets a title; the compact row and an empty strip keep it empty,
    // which `rebuild` uses to decide whether to add a title widget.
    if (!compact && !model.isEmpty) model.title = text("Suite Actions", "Suite Hızlı İşlemler", language);
    return model;
}

VexoPanelFeedback VexoSuiteQuickActionsPresenter::executeOutcome(const VexoSuiteCommandResult& result,
                                                                 const Chip& chip, VexoLanguage language) {
    // A success prefers the bus's summary and falls back to the chip's successText only when that
    // summary is empty; it is never flagged as an error.
    if (result.succeeded) return {result.summary.empty() ? chip.successText : result.summary, false};
    if (!result.summary.empty()) return {result.summary, true};
    // A failure without a summary names the target by its raw value, as that value followed by "
    // CLI is unavailable".
    const std::string name(rawValue(chip.target));
    return {vexoText(name + " CLI is unavailable", name + " CLI bulunamadı", language), true};
}

VexoPanelFeedback VexoSuiteQuickActionsPresenter::fileOutcome(VexoSuiteCommandRoads::FileOutcome outcome,
                                                              const Chip& chip, const std::string& commandsDirectory,
                                                              VexoLanguage language) {
    // Only `sent` counts as success; every other outcome's wording comes from fileFailureText,
    // which receives the target and the commands directory.
    if (outcome == VexoSuiteCommandRoads::FileOutcome::sent) return {chip.successText, false};
    return {VexoSuiteCommandRoads::fileFailureText(outcome, chip.target, commandsDirectory, language), true};
}

}  // namespace vexo
