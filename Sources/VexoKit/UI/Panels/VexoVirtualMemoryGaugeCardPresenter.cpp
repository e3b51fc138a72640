/*
 * Turns one virtual-memory summary into the card's display model and answers the card's small
 * layout and feedback questions, all through static functions that keep no state. present builds
 * the whole model in one pass: statusRule picks a rule, statusColour maps it to a tint, and the
 * header, bars and tiles are filled from the summary through the local text, bytes, joined and
 * usedOfTotal helpers. wholePercent and fillWidth format and size the bars, headerFitsOnOneRow
 * chooses the header's arrangement, and executeOutcome turns a finished command into the text the
 * card reports.
 */
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCardPresenter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/Panels/VexoSuiteCommandRoads.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Chooses between the two spellings for the language through vexoText and converts the result to a
// QString.
QString text(std::string_view en, std::string_view tr, VexoLanguage language) {
    return QString::fromStdString(vexoText(en, tr, language));
}

QString bytes(std::int64_t count) { return QString::fromStdString(VexoByteFormatter::format(count)); }

// An empty list gives an empty string, which a tile treats as having no detail line.
QString joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const auto& name : names) list << QString::fromStdString(name);
    return list.join(QStringLiteral(", "));
}

QString usedOfTotal(std::int64_t used, std::int64_t total) { return bytes(used) + QStringLiteral(" / ") + bytes(total); }

}  // namespace

// The checks run in strength order and the first match wins, so a critical pressure beats any
// expansion and expansion beats swap. Pools and sparse disks count when above zero, RAM disks from
// one, and swap from one used byte.
VexoVirtualMemoryGaugeCardPresenter::StatusRule VexoVirtualMemoryGaugeCardPresenter::statusRule(
    const VexoVirtualMemorySummary& summary) {
    if (summary.pressureLevel == "critical") return StatusRule::critical;
    if (summary.activeDiskPoolCount > 0 || summary.mountedSparseDiskCount > 0 || summary.mountedRAMDiskCount >= 1) {
        return StatusRule::expansion;
    }
    if (summary.swapUsedBytes >= 1) return StatusRule::swap;
    return StatusRule::standby;
}

// The expansion and swap colours are the same literals present gives the pools and swap tiles.
// Standby leaves the switch and takes the success token.
QColor VexoVirtualMemoryGaugeCardPresenter::statusColour(StatusRule rule) {
    switch (rule) {
        case StatusRule::critical:
            return VexoGlassTokens::danger();
        case StatusRule::expansion:
            return QColor(169, 139, 255);
        case StatusRule::swap:
            return QColor(56, 232, 255);
        case StatusRule::standby:
            break;
    }
    return VexoGlassTokens::success();
}

// Halves round up by adding 0.5 and flooring: 42.5 gives "43", 42.49 gives "42" and -2.5 gives
// "-2". Non-finite values and magnitudes above 1e15 give "0", which also keeps the cast to qint64
// in range.
QString VexoVirtualMemoryGaugeCardPresenter::wholePercent(double percent) {
    if (!std::isfinite(percent) || std::abs(percent) > 1e15) return QStringLiteral("0");
    const double rounded = std::floor(percent + 0.5);
    return QString::number(static_cast<qint64>(rounded));
}

// Non-finite or non-positive input gives 0. Otherwise the fraction is limited to 1, scaled, raised
// to gaugeMinimumFill and then capped at the width. With 200 points, 0.005 gives 1, which is
// raised to 4, and 1.7 gives 200. With only 3 points, 0.5 gives 1.5, raised to 4 and then capped
// back to 3.
double VexoVirtualMemoryGaugeCardPresenter::fillWidth(double fraction, double available) {
    if (!std::isfinite(fraction) || fraction <= 0 || !std::isfinite(available) || available <= 0) return 0;
    return std::min(available, std::max(gaugeMinimumFill, std::min(fraction, 1.0) * available));
}

VexoVirtualMemoryGaugeCardPresenter::Model VexoVirtualMemoryGaugeCardPresenter::present(
    const VexoVirtualMemorySummary& s, VexoLanguage l, const QColor& accentColor, bool memraToolFound,
    bool memraInstalled) {
    Model model;
    model.isActive = s.isAnyVirtualMemoryActive();
    model.statusRule = statusRule(s);
    model.statusColour = statusColour(model.statusRule);
    model.title = text("Virtual Memory & VexoMemra Pools", "Sanal Bellek & VexoMemra Havuzları", l);
    model.stateBadge = model.isActive ? text("ACTIVE", "AÇIK", l) : text("STANDBY", "HAZIR", l);
    if (s.isVexoMemraRunning) model.liveBadge = QStringLiteral("VexoMemra Live");
    const std::int64_t allocated = s.totalVirtualAllocatedBytes();
    const std::int64_t used = s.totalVirtualUsedBytes();
    if (allocated >= 1) {
        // Held at the 64-bit limit rather than wrapping, as the summary's own totals are.
        const std::int64_t effective =
            s.physicalTotalBytes > INT64_MAX - allocated ? INT64_MAX : s.physicalTotalBytes + allocated;
        model.effectiveBadge = text("Effective: ", "Efektif: ", l) + bytes(effective);
    }

    // Either flag shows the row. Smart Offload always comes first and is the only action marked
    // active. Thaw joins only when apps are frozen, its title carrying the count (3 frozen apps
    // give "Thaw (3)"). Disk Lab joins only when the bundle is installed, not when only the tool
    // is found.
    model.showsActions = memraToolFound || memraInstalled;
    if (model.showsActions) {
        model.actions.push_back({ActionKind::smartOffload, text("Smart Offload", "Akıllı RAM Aç", l),
                                 QStringLiteral("bolt.fill"), true});
        if (s.frozenAppCount >= 1) {
            const std::string count = std::to_string(s.frozenAppCount);
            model.actions.push_back({ActionKind::thaw,
                                     QString::fromStdString(vexoText("Thaw (" + count + ")", "Uyandır (" + count + ")", l)),
                                     QStringLiteral("sun.max.fill"), false});
        }
        if (memraInstalled) {
            model.actions.push_back({ActionKind::diskLab, text("Disk Lab", "Disk Lab", l),
                                     QStringLiteral("externaldrive.badge.timemachine"), false});
        }
    }

    const double physicalPercent = s.physicalUsedPercent();
    model.bars[0] = {text("Physical RAM", "Fiziksel RAM", l),
                     usedOfTotal(s.physicalUsedBytes, s.physicalTotalBytes) + QStringLiteral(" (") +
                         wholePercent(physicalPercent) + QStringLiteral("%)"),
                     physicalPercent / 100, accentColor};
    const double virtualPercent = s.virtualUsedPercent();
    // With no allocated virtual bytes the value reads as standby rather than "0 B / 0 B", but the
    // fraction still comes from virtualPercent. This bar takes the status colour instead of the
    // accent.
    model.bars[1] = {text("Virtual RAM Area (Swap + VexoMemra)", "Sanal RAM Alanı (Swap + VexoMemra)", l),
                     allocated < 1 ? text("0 B (Standby)", "0 B (Boşta)", l)
                                   : usedOfTotal(used, allocated) + QStringLiteral(" (") + wholePercent(virtualPercent) +
                                         QStringLiteral("%)"),
                     virtualPercent / 100, model.statusColour};

    // Swap.
    Tile& swap = model.tiles[0];
    swap.label = s.swapFileCount >= 1 ? QStringLiteral("macOS Swap (%1)").arg(s.swapFileCount) : QStringLiteral("macOS Swap");
    swap.value = usedOfTotal(s.swapUsedBytes, s.swapTotalBytes);
    // The detail needs a positive total so that the division is defined. The share is clamped to 0
    // to 100, so 3 GB used of 4 GB gives "75% • " followed by the encryption word. Without a total
    // the detail stays empty.
    if (s.swapTotalBytes >= 1) {
        const double share = std::clamp(static_cast<double>(s.swapUsedBytes) / static_cast<double>(s.swapTotalBytes) * 100,
                                        0.0, 100.0);
        swap.detail = wholePercent(share) + QStringLiteral("% • ") +
                      (s.swapEncrypted ? QStringLiteral("AES-XTS") : QStringLiteral("Plain"));
    }
    swap.tint = s.swapUsedBytes >= 1 ? QColor(56, 232, 255) : VexoGlassTokens::textSecondary();

    // Pools.
    Tile& pools = model.tiles[1];
    pools.label = text("mmap Disk Pools", "Disk Bellek Havuzu", l);
    pools.value = s.activeDiskPoolCount < 1 ? text("Off", "Kapalı", l)
                                            : usedOfTotal(s.diskPoolActualDiskBytes, s.diskPoolVirtualBytes);
    pools.detail = joined(s.diskPoolNames);
    pools.tint = s.activeDiskPoolCount >= 1 ? QColor(169, 139, 255) : VexoGlassTokens::textMuted();

    // Sparse disks.
    Tile& sparse = model.tiles[2];
    sparse.label = text("Virtual APFS Disk", "Sanal APFS Disk", l);
    sparse.value = s.mountedSparseDiskCount < 1 ? text("Off", "Kapalı", l)
                                                : usedOfTotal(s.sparseDiskActualBytes, s.sparseDiskVirtualBytes);
    sparse.detail = joined(s.sparseDiskNames);
    sparse.tint = s.mountedSparseDiskCount >= 1 ? QColor(71, 230, 193) : VexoGlassTokens::textMuted();

    // RAM disks and frozen apps.
    Tile& frozen = model.tiles[3];
    frozen.label = text("RAM-Disk / Frozen", "RAM-Disk / Donuk", l);
    // Without a mounted RAM disk the value counts frozen apps (for example "2 frozen"); with one
    // it shows the RAM-disk total. The detail prefers the bytes reclaimed from frozen apps over
    // the RAM-disk names, and the tint lights up for either source.
    frozen.value = s.mountedRAMDiskCount < 1 ? QString::number(s.frozenAppCount) + QLatin1Char(' ') + text("frozen", "donuk", l)
                                             : bytes(s.ramDiskTotalBytes);
    frozen.detail = s.reclaimedFromFrozenBytes >= 1 ? QStringLiteral("↓ ") + bytes(s.reclaimedFromFrozenBytes)
                                                    : joined(s.ramDiskNames);
    frozen.tint = s.mountedRAMDiskCount > 0 || s.frozenAppCount > 0 ? VexoGlassTokens::warning()
                                                                    : VexoGlassTokens::textMuted();
    return model;
}

bool VexoVirtualMemoryGaugeCardPresenter::headerFitsOnOneRow(double offeredWidth, double badgesWidth,
                                                             std::optional<double> actionsWidth) {
    // Badges, the spacer at its minimum and the actions, 8 points between each two of them.
    double needed = badgesWidth + headerSpacing + headerSpacerMinimum;
    if (actionsWidth) needed += headerSpacing + *actionsWidth;
    return needed <= offeredWidth + 0.5;
}

VexoPanelFeedback VexoVirtualMemoryGaugeCardPresenter::executeOutcome(const VexoSuiteCommandResult& result,
                                                                      VexoSuiteCommandKind kind, VexoLanguage language) {
    // A success prefers a non-empty summary from the bus. Otherwise memraThawAll gets the thaw
    // text and every other kind gets the Smart Offload text. Only the failure is marked as an
    // error, with its reason taken from VexoSuiteCommandRoads for VexoMemra.
    if (result.succeeded) {
        if (!result.summary.empty()) return {result.summary, false};
        if (kind == VexoSuiteCommandKind::memraThawAll) {
            return {vexoText("Thawed all frozen apps via VexoMemra CLI", "VexoMemra CLI ile donuk uygulamalar uyandırıldı",
                             language),
                    false};
        }
        return {vexoText("Completed VexoMemra Smart RAM Offload", "VexoMemra Akıllı RAM Açma tamamlandı", language), false};
    }
    return {VexoSuiteCommandRoads::failureReason(result, VexoSuiteApp::vexoMemra, language), true};
}

}  // namespace vexo
