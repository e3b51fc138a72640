/*
 * Turns one snapshot of network latency and per-app traffic, together with the configuration, the
 * suspended PIDs, the language and an optional protection check, into a plain Model of strings,
 * colours and flags that the card shows without further logic. present is the entry point. It
 * relies on the helpers here for the ping colour, the sparkline's scale, an overflow-safe byte
 * total and a minimal process entry for the freeze action. Nothing is kept between calls, so the
 * same inputs always give an equal Model, and the card uses that equality to skip redundant
 * updates.
 */
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsPresenter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// A NaN or infinite value prints the missing mark instead of a formatted number. The C-locale
// formatting keeps the decimal point the same in every language.
std::string milliseconds(const char* format, double value) {
    return std::isfinite(value) ? CLocaleFormat::printf(format, value) : std::string(OverviewFormat::missing);
}

}  // namespace

// With no reading, or when the target is unreachable, the colour is danger. Otherwise: below 45 ms
// is success, from 45 up to 120 is warning, and the rest is danger. For example, 30 gives success,
// 80 gives warning and 200 gives danger. A NaN fails both comparisons and also ends on danger.
QColor NetworkLatencyAndTopAppsPresenter::pingColor(const NetworkLatencySnapshot& latency) {
    if (!latency.latencyMs || !latency.isReachable) return VexoGlassTokens::danger();
    const double ms = *latency.latencyMs;
    if (ms < 45) return VexoGlassTokens::success();
    if (ms < 120) return VexoGlassTokens::warning();
    return VexoGlassTokens::danger();  // also a value that is not a number
}

// The scale's top is 1.25 times the largest finite value, but never below 40. For example, a
// largest value of 20 gives 40 and a largest value of 100 gives 125. Non-finite values are
// skipped, and an empty list gives 40.
double NetworkLatencyAndTopAppsPresenter::historyScaleTop(const std::vector<double>& values) {
    double largest = 0;
    for (const double value : values) {
        if (std::isfinite(value)) largest = std::max(largest, value);
    }
    return std::max(40.0, largest * 1.25);
}

// Adds in and out but caps the result at the int64 maximum instead of wrapping. The first test
// stops top - in from underflowing; the second catches a sum that would reach top. For example, in
// = top - 1 and out = 1 meets out >= 1 and returns the maximum.
std::int64_t NetworkLatencyAndTopAppsPresenter::totalBytes(std::uint64_t in, std::uint64_t out) {
    constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (in >= top || out >= top - in) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(in + out);
}

// The entry holds only the pid and the name, with empty or zero values for the rest. This is what
// the card passes to toggleSuspendProcess.
TopProcessEntry NetworkLatencyAndTopAppsPresenter::processEntry(std::int32_t pid, const std::string& name) {
    return TopProcessEntry::make(pid, name, "", 0, 0, 0, 0, 0, 0);
}

NetworkLatencyAndTopAppsPresenter::Model NetworkLatencyAndTopAppsPresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    const auto& latency = in.snapshot.networkLatency;
    const QColor ping = pingColor(latency);
    Model model;
    model.title = vexoText("Network Latency (Ping), VPN & Top Traffic Apps",
                           "Ağ Gecikmesi (Ping), VPN & Uygulama Bazlı Trafik", language);
    model.showsVPNBadge = latency.isVPNActive();
    // If the configured host matches none of pingTargets, selectedTarget keeps the Model's default
    // value.
    for (std::size_t i = 0; i < pingTargets.size(); ++i) {
        if (in.config.networkMonitor.pingTargetHost == pingTargets[i]) model.selectedTarget = static_cast<int>(i);
    }
    model.pingEnabled = in.config.networkMonitor.pingEnabled;
    model.pingTitle = vexoText("Ping", "Ping", language);

    // The ping tile's sub line shows the jitter when it has been measured. Otherwise it shows OK
    // when the target is reachable, and the probing text when it is not.
    std::string jitter;
    if (latency.jitterMs) {
        jitter = milliseconds("Jitter %.1f ms", *latency.jitterMs);
    } else {
        jitter = latency.isReachable ? std::string("OK") : vexoText("Probing…", "Ölçülüyor…", language);
    }
    // At most the first two DNS servers are shown. With none reported, the tile reads "System
    // DNS".
    std::string dns = "System DNS";
    if (!latency.dnsServers.empty()) {
        dns = "DNS " + ForeignText::printable(latency.dnsServers[0]);
        if (latency.dnsServers.size() > 1) dns += ", " + ForeignText::printable(latency.dnsServers[1]);
    }
    const bool vpn = latency.isVPNActive();
    // The tile order here sets the card's tile order: ping, packet loss, local address and
    // VPN/DNS. Packet loss above 5% turns that tile's colour to danger.
    model.tiles = {
        Tile{"Ping (" + ForeignText::printable(latency.targetHost) + ")",
             latency.latencyMs ? milliseconds("%.1f ms", *latency.latencyMs) : std::string(OverviewFormat::missing),
             jitter, ping},
        Tile{vexoText("Packet Loss", "Paket Kaybı", language), milliseconds("%.0f%%", latency.packetLossPercent),
             std::to_string(latency.recentLatencyMs.size()) + " probes",
             latency.packetLossPercent > 5 ? VexoGlassTokens::danger() : VexoGlassTokens::success()},
        Tile{vexoText("Local IP & Interface", "Yerel IP & Arayüz", language),
             latency.localIP.value_or(OverviewFormat::missing),
             ForeignText::printable(in.snapshot.network.activeInterface),
             NetworkLatencyAndTopAppsPresenter::cardBlue()},
        Tile{vexoText("VPN & DNS", "VPN & DNS", language),
             vpn ? ForeignText::printable(latency.vpnInterfaces.front()) : vexoText("Direct", "Doğrudan", language),
             dns, vpn ? NetworkLatencyAndTopAppsPresenter::vpnViolet() : VexoGlassTokens::textSecondary()},
    };
    // A history is made only with at least two recent readings and only while heavy charts are not
    // collapsed. It uses the same colour as the ping tile.
    if (!in.config.collapseHeavyCharts && latency.recentLatencyMs.size() >= 2) {
        model.history = History{vexoText("Live Ping RTT History (ms)", "Canlı Ping Gecikme Geçmişi (ms)", language),
                                latency.recentLatencyMs, ping, historyScaleTop(latency.recentLatencyMs)};
    }

    model.appsTitle = vexoText("Top Network Bandwidth Apps (Live ↓ / ↑)", "En Çok Ağ Kullanan Uygulamalar (Canlı ↓ / ↑)",
                               language);
    const auto& apps = in.snapshot.topNetworkProcesses;
    // With no apps, the Model returns early with emptyText set and no rows, so the card shows only
    // the placeholder.
    if (apps.empty()) {
        model.emptyText = vexoText("Sampling per-app network deltas (refreshes every 3s while Studio is open)…",
                                   "Uygulama bazlı ağ verileri örnekleniyor (Stüdyo açıkken her 3 sn'de güncellenir)…",
                                   language);
        return model;
    }
    for (const auto& app : apps) {
        // Stops at appLimit apps and keeps the snapshot's order, so the card's fixed number of
        // rows is never exceeded.
        if (model.apps.size() == appLimit) break;
        AppRow row;
        row.pid = app.pid;
        row.name = ForeignText::printable(app.name);
        row.pidText = "PID " + std::to_string(app.pid);
        row.download = "↓ " + VexoByteFormatter::formatRate(app.downloadBytesPerSec);
        row.upload = "↑ " + VexoByteFormatter::formatRate(app.uploadBytesPerSec);
        row.total = "Σ " + VexoByteFormatter::format(totalBytes(app.totalInBytes, app.totalOutBytes));
        row.frozen = in.suspendedPIDs.contains(app.pid);
        // A missing protection check counts as not protected.
        row.isProtected = in.isProtected && in.isProtected(app.pid, app.name);
        // Protected processes get no freeze button model, and the card hides their button. A
        // frozen process shows play to resume it; any other process shows pause to freeze it.
        if (!row.isProtected) {
            KesraSymbolButton::Model button;
            button.symbolName = row.frozen ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
            button.font = KesraFontDescriptor::caption2();
            button.isActive = row.frozen;
            button.toolTip = QString::fromStdString(row.frozen ? vexoText("Resume Process", "Devam Ettir", language)
                                                               : vexoText("Freeze Process (SIGSTOP)", "Dondur (SIGSTOP)", language));
            row.freezeButton = button;
        }
        model.apps.push_back(std::move(row));
    }
    return model;
}

}  // namespace vexo
