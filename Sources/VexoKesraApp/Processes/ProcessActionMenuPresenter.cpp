/*
 * Turns a snapshot of a process's state into the ordered rows of its context menu, with every
 * title in English or Turkish, and writes the toasts of the two sibling hand-overs. It holds no
 * state: the same input always gives the same rows.
 */
#include "VexoKesraApp/Processes/ProcessActionMenuPresenter.hpp"

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {

std::vector<ProcessActionMenuPresenter::Row> ProcessActionMenuPresenter::rows(const Input& input) {
    // `vexoText` picks the English or Turkish text by `input.language`.
    const auto text = [&](std::string_view en, std::string_view tr) { return vexoText(en, tr, input.language); };
    // A protected process disables the toggle, quit, force kill, tree kill and freeze; inspect and
    // copy stay enabled, and reveal only needs a path.
    const bool guarded = !input.isProtected;
    std::vector<Row> rows;
    // The toggle is one row with one action whatever the state; only its title and symbol follow
    // `isSuspended`.
    if (input.isSuspended) {
        rows.push_back(Item{Action::toggleSuspend, text("Resume Process (SIGCONT)", "Süreci Devam Ettir (SIGCONT)"),
                            "play.circle.fill", false, guarded});
    } else {
        rows.push_back(Item{Action::toggleSuspend,
                            text("Pause / Freeze Process (SIGSTOP)", "Süreci Dondur / Duraklat (SIGSTOP)"),
                            "pause.circle.fill", false, guarded});
    }
    rows.push_back(Item{Action::quit, text("Quit Process (SIGTERM)", "Süreci Kapat (SIGTERM)"), "xmark.circle", false,
                        guarded});
    rows.push_back(Item{Action::forceKill, text("Force Kill (SIGKILL)", "Zorla Sonlandır (SIGKILL)"),
                        "xmark.octagon.fill", true, guarded});
    // The separator comes before the sibling group only when that group has at least one item.
    // With neither sibling there are 6 rows (3 items, a separator, then reveal and copy); with
    // both there are 10.
    if (input.isVexoHaltInstalled || input.isVexoMemraInstalled) rows.push_back(std::nullopt);
    if (input.isVexoHaltInstalled) {
        rows.push_back(Item{Action::haltTreeKill, text("VexoHalt: Kill Process Tree", "VexoHalt: Tüm Alt Süreçlerle Öldür"),
                            "flame.fill", true, guarded});
        rows.push_back(Item{Action::haltInspect,
                            text("Inspect in VexoHalt (Ports / File Path)", "VexoHalt'de İncele (Port / Dosya Yolu)"),
                            "magnifyingglass", false, true});
    }
    // The freeze item is added whether or not VexoHalt is installed, so it can be the only item of
    // the group.
    if (input.isVexoMemraInstalled) {
        rows.push_back(Item{Action::memraFreeze,
                            text("VexoMemra: Freeze & Offload to Swap", "VexoMemra ile Dondur (Swap'a Aktar)"),
                            "memorychip.fill", false, guarded});
    }
    rows.push_back(std::nullopt);
    // Without a program path there is nothing to reveal, so the item is shown but disabled.
    rows.push_back(Item{Action::reveal, text("Reveal Binary in Finder", "Finder'da Göster"), "folder", false,
                        !input.executablePath.empty()});
    rows.push_back(Item{Action::copyInfo, text("Copy PID & Path", "PID & Yolu Kopyala"), "doc.on.doc", false, true});
    return rows;
}

namespace {

ProcessActionMenuPresenter::Toast handOverToast(const VexoSuiteCommandResult& result, std::string successEN,
                                                std::string successTR, std::string failureEN, std::string failureTR,
                                                VexoLanguage language) {
    // A run that failed stays a failure, also when the tool said nothing about it.
    if (!result.summary.empty()) return {result.summary, !result.succeeded};
    // Only reached when the summary is empty; a failed run with an empty summary gives the failure
    // text with `isError` set.
    if (result.succeeded) return {vexoText(successEN, successTR, language), false};
    return {vexoText(failureEN, failureTR, language), true};
}

}  // namespace

ProcessActionMenuPresenter::Toast ProcessActionMenuPresenter::treeKillToast(const VexoSuiteCommandResult& result,
                                                                            const std::string& name,
                                                                            VexoLanguage language) {
    // The name goes through `ForeignText::printable` once, before it is put into all four texts.
    const std::string processName = ForeignText::printable(name);
    return handOverToast(result, "Executed VexoHalt tree kill for " + processName,
                         processName + " için VexoHalt ağaç öldürme çalıştırıldı",
                         "VexoHalt tree kill failed for " + processName,
                         processName + " için VexoHalt ağaç öldürme başarısız oldu", language);
}

ProcessActionMenuPresenter::Toast ProcessActionMenuPresenter::memraFreezeToast(const VexoSuiteCommandResult& result,
                                                                               const std::string& name,
                                                                               VexoLanguage language) {
    const std::string processName = ForeignText::printable(name);
    return handOverToast(result, "Frozen " + processName + " via VexoMemra CLI",
                         processName + " VexoMemra CLI ile donduruldu",
                         "VexoMemra could not freeze " + processName,
                         processName + " VexoMemra ile dondurulamadı", language);
}

}  // namespace vexo
