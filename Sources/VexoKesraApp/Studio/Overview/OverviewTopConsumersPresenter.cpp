/*
 * Turns a system snapshot, the chosen sort mode, the set of suspended PIDs and a protection test
 * into the model for the top consumers card. `list` picks one of the snapshot's four process lists
 * by sort mode. `present` fills the localized title, help text and picker segments, then builds at
 * most `rowLimit` rows from that list, keeping its order. Each row has four formatted columns, and
 * the font weight and color of the column that matches the sort mode are raised. Unless the
 * process is protected, each row also gets freeze and kill button models. An empty list gives only
 * the sampling text and no rows.
 */
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

// Finite values go through CLocaleFormat::printf with the given format, so 42.34 with "%.1f%% CPU"
// gives "42.3% CPU". NaN and both infinities give OverviewFormat::missing instead of a printed
// figure.
std::string fixedOrMissing(const char* format, double value) {
    return std::isfinite(value) ? CLocaleFormat::printf(format, value) : std::string(OverviewFormat::missing);
}

}  // namespace

const std::vector<TopProcessEntry>& OverviewTopConsumersPresenter::list(const SystemKesraSnapshot& snapshot,
                                                                        std::int64_t sortMode) {
    // Mode 1 is memory, 2 is disk and 3 is energy. Mode 0 and every other value, negative or above
    // 3, fall back to the CPU list. The returned reference points into `snapshot`, so it is valid
    // only while the snapshot lives.
    switch (sortMode) {
        case 1: return snapshot.topMemoryProcesses;
        case 2: return snapshot.topDiskProcesses;
        case 3: return snapshot.topEnergyProcesses;
        default: return snapshot.topCPUProcesses;
    }
}

OverviewTopConsumersPresenter::Model OverviewTopConsumersPresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    Model model;
    model.title = vexoText("Actionable Top Resource Consumers", "Etkileşimli En Yoğun Süreçler", language);
    model.help = vexoText(
        "Freeze runaway apps (SIGSTOP) to drop heat instantly without losing work, or right-click for full controls.",
        "Aşırı CPU/ısı üreten uygulamaları işinizi kaybetmeden dondurun (SIGSTOP) veya tam menü için sağ tıklayın.",
        language);
    model.segments = {"CPU", "RAM", "Disk I/O", vexoText("Energy", "Enerji", language)};
    // An out-of-range mode leaves selectedSegment empty while `list` still returns the CPU rows.
    // For example, mode 7 selects no segment but the card shows CPU rows.
    if (in.sortMode >= 0 && in.sortMode <= 3) model.selectedSegment = static_cast<int>(in.sortMode);

    const auto& entries = list(in.snapshot, in.sortMode);
    // The title, help and segments are already set. An empty list adds only emptyText and leaves
    // `rows` empty.
    if (entries.empty()) {
        model.emptyText = vexoText("Sampling processes…", "Süreçler örnekleniyor…", language);
        return model;
    }
    const QColor accent = VexoProductPaletteColors::accentColor(in.palette);
    // Only one of modes 0 to 3 can equal sortMode, so at most one column is emphasized. An
    // out-of-range mode emphasizes none.
    const auto emphasis = [&](int mode) { return in.sortMode == mode; };
    for (const auto& entry : entries) {
        // Stops after rowLimit (8) rows. The snapshot's order is kept and no sorting happens here.
        if (model.rows.size() == rowLimit) break;
        Row row;
        row.entry = entry;
        row.name = ForeignText::printable(entry.name);
        row.frozen = in.suspendedPIDs.contains(entry.pid);
        // An unset isProtected callback counts as unprotected instead of calling an empty
        // std::function, which would throw.
        row.isProtected = in.isProtected && in.isProtected(entry.pid, entry.name);
        row.frozenBadge = vexoText("FROZEN (SIGSTOP)", "DONDURULDU", language);
        row.detail = "PID " + std::to_string(entry.pid) + " • " + std::to_string(entry.threadCount) + " threads";

        const double cpu = entry.cpuPercent;
        // The thresholds are 88 or more for danger, 70 up to below 88 for warning, and the palette
        // accent otherwise. For example, 75.0 gives warning and 88.0 gives danger. NaN fails both
        // comparisons and gets the accent.
        const QColor cpuColor = cpu >= 88 ? VexoGlassTokens::danger() : cpu >= 70 ? VexoGlassTokens::warning() : accent;
        // Each column is text, a font (size, weight, design), a color and a fixed width in points.
        // Because each column index always gets the same width, the columns line up from row to
        // row.
        row.columns[0] = {fixedOrMissing("%.1f%% CPU", cpu), {11, emphasis(0) ? QFont::Bold : QFont::Medium, Design::monospaced},
                          cpuColor, 78};
        row.columns[1] = {VexoByteFormatter::format(entry.memoryBytes),
                          {11, emphasis(1) ? QFont::Bold : QFont::Medium, Design::monospaced},
                          emphasis(1) ? QColor::fromRgb(255, 169, 92) : VexoGlassTokens::textSecondary(), 68};
        // Read and write rates are added and shown as one combined rate.
        row.columns[2] = {VexoByteFormatter::formatRate(entry.diskReadBytesPerSec + entry.diskWriteBytesPerSec),
                          {10.5, emphasis(2) ? QFont::Bold : QFont::Normal, Design::monospaced},
                          emphasis(2) ? VexoGlassTokens::accentViolet() : VexoGlassTokens::textMuted(), 72};
        row.columns[3] = {fixedOrMissing("%.0f E", entry.energyImpactScore),
                          {10.5, emphasis(3) ? QFont::Bold : QFont::Normal, Design::monospaced},
                          emphasis(3) ? VexoGlassTokens::warning() : VexoGlassTokens::textMuted(), 48};

        // A protected row leaves both button optionals empty, which is how the row model marks
        // that it has no buttons.
        if (!row.isProtected) {
            KesraSymbolButton::Model freeze;
            // The freeze button toggles with the frozen state. A frozen process shows play with
            // the success color to resume it, and a running one shows pause to freeze it.
            freeze.symbolName = row.frozen ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
            freeze.font = KesraFontDescriptor{10};
            freeze.background = KesraSymbolButton::Background::plain;
            freeze.foreground = row.frozen ? VexoGlassTokens::success() : VexoGlassTokens::textPrimary();
            freeze.plainFill = whiteWithOpacity(0.09);
            freeze.plainCornerRadius = 6;
            freeze.plainPadding = {7, 4, 7, 4};
            freeze.toolTip = QString::fromStdString(row.frozen ? vexoText("Resume (SIGCONT)", "Devam Ettir", language)
                                                               : vexoText("Freeze Process (SIGSTOP)", "Dondur (SIGSTOP)", language));
            row.freezeButton = freeze;
            KesraSymbolButton::Model kill;
            kill.symbolName = QStringLiteral("xmark");
            kill.font = KesraFontDescriptor{9.5, QFont::Bold};
            kill.background = KesraSymbolButton::Background::plain;
            kill.foreground = VexoGlassTokens::danger();
            kill.plainFill = withOpacity(VexoGlassTokens::danger(), 0.18);
            kill.plainCornerRadius = 6;
            kill.plainPadding = {6, 4, 6, 4};
            kill.toolTip = QString::fromStdString(vexoText("Force Kill (SIGKILL)", "Zorla Sonlandır", language));
            row.killButton = kill;
        }
        model.rows.push_back(std::move(row));
    }
    return model;
}

}  // namespace vexo
