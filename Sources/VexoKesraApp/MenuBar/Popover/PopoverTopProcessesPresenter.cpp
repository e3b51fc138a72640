/*
 * Builds the "Top Consumers" card's model from a snapshot. The sort mode picks one of the
 * snapshot's four process lists, and at most maxRows of its entries become rows. Each row gets the
 * figures for that mode plus the look of its freeze or resume button. The presenter keeps no
 * state; the caller passes the paused PIDs, the protection test and the language on every call.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesPresenter.hpp"

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

PopoverTopProcessesPresenter::Model PopoverTopProcessesPresenter::present(
    const SystemKesraSnapshot& snapshot, std::int64_t sortMode, const std::set<std::int32_t>& suspendedPIDs,
    const KesraAppConfiguration& config, const std::function<bool(const TopProcessEntry&)>& isProtected,
    VexoLanguage language) {
    Model model{vexoText("Top Consumers", "En Çok Kullananlar", language), sortMode, {}};
    // Mode 1 is memory, 2 disk and 3 energy; 0 and any other value fall back to the CPU list, so a
    // mode of 7 shows the CPU list with CPU figures.
    const std::vector<TopProcessEntry>& list = sortMode == 1   ? snapshot.topMemoryProcesses
                                               : sortMode == 2 ? snapshot.topDiskProcesses
                                               : sortMode == 3 ? snapshot.topEnergyProcesses
                                                               : snapshot.topCPUProcesses;
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    // Stops at the shorter of the list and maxRows: a list of 12 gives 5 rows, and an empty list
    // gives none.
    for (std::size_t i = 0; i < list.size() && i < maxRows; ++i) {
        const TopProcessEntry& process = list[i];
        Row row;
        row.process = process;
        row.name = ForeignText::printable(process.name);
        row.isPaused = suspendedPIDs.contains(process.pid);
        if (sortMode == 2) {
            row.figures = {{VexoByteFormatter::formatRate(process.totalDiskBytesPerSec()), PopoverFormat::violet(),
                            FigureStyle::single}};
        } else if (sortMode == 3) {
            row.figures = {{CLocaleFormat::printf("%.0f pts", process.energyImpactScore), VexoGlassTokens::warning(),
                            FigureStyle::single}};
        } else {
            // The CPU mode and every unlisted mode show two figures: the CPU percentage, coloured
            // by load against the palette accent, then the memory.
            row.figures = {{CLocaleFormat::printf("%.1f%%", process.cpuPercent),
                            PopoverFormat::loadColor(process.cpuPercent, accent), FigureStyle::cpu},
                           {VexoByteFormatter::format(process.memoryBytes), VexoGlassTokens::textSecondary(),
                            FigureStyle::memory}};
        }
        // An empty isProtected is tested before it is called, so without one every row shows the
        // button.
        row.showsButton = !(isProtected && isProtected(process));
        row.buttonSymbol = row.isPaused ? "play.fill" : "pause.fill";
        row.buttonColor = row.isPaused ? VexoGlassTokens::success() : VexoGlassTokens::textSecondary();
        row.buttonHelp = row.isPaused ? vexoText("Resume (SIGCONT)", "Devam Ettir", language)
                                      : vexoText("Freeze Process (SIGSTOP)", "Süreci Dondur (SIGSTOP)", language);
        model.rows.push_back(std::move(row));
    }
    return model;
}

}  // namespace vexo
