/*
 * Turns the snapshot's power assertion list, the suspended PIDs and a protection test into the
 * model for the sleep-blocker card. Status color, badge and empty text depend only on whether the
 * list is empty. The badge counts every assertion, while rows stop at `rowLimit`. Each row carries
 * printable texts, a symbol and color that depend on whether display sleep is blocked, an optional
 * held duration, and freeze and quit button models unless the process is protected.
 */
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorPresenter.hpp"

#include <cmath>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

PowerAssertionsInspectorPresenter::Model PowerAssertionsInspectorPresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    Model model;
    const bool any = !in.assertions.empty();
    model.statusColor = any ? VexoGlassTokens::warning() : VexoGlassTokens::success();
    model.title = vexoText("Sleep-Blocker Inspector (Power Assertions)", "Uyku Engelleyici Müfettişi (Power Assertions)",
                           language);
    // The count uses the full list size. With 11 assertions the badge says 11 while only 8 rows
    // appear.
    const std::string count = std::to_string(in.assertions.size());
    model.badge = any ? vexoText(count + " Active Lock(s)", count + " Aktif Kilit", language)
                      : vexoText("Sleep Clear", "Uyku Serbest", language);
    model.description = vexoText(
        "Detects apps currently preventing macOS idle sleep or display sleep (helps prevent warm-backpack battery drain).",
        "macOS'un uykuya veya ekran kararmasına geçmesini engelleyen süreçleri canlı gösterir (çantada ısınma ve pil "
        "kaybını önler).",
        language);
    // With no assertions the model gets only the empty-state text and no rows.
    if (!any) {
        model.emptyText = vexoText("No third-party apps are blocking macOS sleep right now.",
                                   "Şu anda macOS uykusunu engelleyen hiçbir uygulama yok.", language);
        return model;
    }
    for (const auto& entry : in.assertions) {
        if (model.rows.size() == rowLimit) break;
        Row row;
        row.id = entry.id;
        row.pid = entry.pid;
        row.processName = ForeignText::printable(entry.processName);
        row.pidText = "PID " + std::to_string(entry.pid);
        row.assertionType = ForeignText::printable(entry.assertionType);
        row.assertionName = ForeignText::printable(entry.assertionName);
        // Display-sleep blockers get the display symbol in the danger color. All other assertions
        // get the bolt symbol in the warning color.
        row.symbolName = entry.preventsDisplaySleep ? "display.trianglebadge.exclamationmark" : "bolt.badge.clock.fill";
        row.symbolColor = entry.preventsDisplaySleep ? VexoGlassTokens::danger() : VexoGlassTokens::warning();
        // A duration is set only for a present, positive, finite value. A missing value, 0, a
        // negative value, NaN or infinity leaves `held` empty. The > 0 test already fails for NaN,
        // and isfinite excludes +infinity.
        if (entry.activeSeconds && *entry.activeSeconds > 0 && std::isfinite(*entry.activeSeconds)) {
            row.held = VexoByteFormatter::formatDuration(*entry.activeSeconds);
        }
        row.frozen = in.suspendedPIDs.contains(entry.pid);
        // An unset callback counts as unprotected instead of calling an empty std::function.
        row.isProtected = in.isProtected && in.isProtected(entry.pid, entry.processName);
        if (!row.isProtected) {
            KesraSymbolButton::Model freeze;
            freeze.symbolName = row.frozen ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
            freeze.font = KesraFontDescriptor::caption2();
            // The frozen state also marks the button as active, alongside its play symbol and
            // Resume tooltip.
            freeze.isActive = row.frozen;
            freeze.toolTip = QString::fromStdString(row.frozen ? vexoText("Resume", "Devam", language)
                                                               : vexoText("Freeze Process", "Dondur", language));
            row.freezeButton = freeze;
            KesraSymbolButton::Model quit;
            quit.symbolName = QStringLiteral("xmark.circle");
            quit.font = KesraFontDescriptor::caption2();
            quit.toolTip = QString::fromStdString(vexoText("Quit Process (SIGTERM)", "Kapat (SIGTERM)", language));
            row.quitButton = quit;
        }
        model.rows.push_back(std::move(row));
    }
    return model;
}

}  // namespace vexo
