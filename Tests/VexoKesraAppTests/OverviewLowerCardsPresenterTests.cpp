/*
 * Checks the four presenters below the overview hero cards: the telemetry timeline, the top
 * resource consumers list, the network latency card with its top network apps, and the power
 * assertions inspector. Each test builds a placeholder snapshot or plain inputs and calls a
 * presenter's static present(). It also calls small helpers such as collapsedSummary, pingColor,
 * historyScaleTop and totalBytes. The tests then check the view model's texts, colours, fonts, row
 * caps and action buttons. Protection comes in as a predicate on PID and name, and a set of frozen
 * PIDs turns freeze buttons into resume buttons.
 */
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTimelinePresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorPresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

// This predicate marks no process as protected, so every row keeps its action buttons.
const auto kNoneProtected = [](std::int32_t, const std::string&) { return false; };

// MARK: Timeline

TEST(OverviewTimeline, TitleLegendWindowAndSeries) {
    auto config = KesraAppConfiguration::makeDefault();
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    const auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    std::vector<TelemetryHistoryPoint> history(3);
    for (int i = 0; i < 3; ++i) {
        history[static_cast<std::size_t>(i)].cpuPercent = 10 * i;
        history[static_cast<std::size_t>(i)].memoryPercent = 50;
        history[static_cast<std::size_t>(i)].gpuPercent = 5;
    }
    history[0].cpuTempCelsius = 104;  // plotted in Celsius whatever the unit
    history[2].cpuTempCelsius = 52;   // the point without one counts 0

    // Uses the 120-second window. The subtitle counts the samples passed in, here 3.
    auto model = OverviewTimelinePresenter::present(history, 120, snapshot, config, VexoLanguage::en);
    EXPECT_EQ(model.title, "Real-Time Telemetry Timeline");
    EXPECT_EQ(model.subtitle, "Live CPU, Memory, GPU & Thermal curves (3 samples)");
    std::vector<std::string> legend;
    for (const auto& entry : model.legend) legend.push_back(entry.label);
    // The temperature legend stays "TMP °C" under the Fahrenheit setting, matching the Celsius
    // plot.
    EXPECT_EQ(legend, (std::vector<std::string>{"CPU", "RAM", "GPU", "TMP °C"}));
    ASSERT_EQ(model.series.size(), 4u);
    EXPECT_EQ(model.series[0].values, (std::vector<double>{0, 10, 20}));
    // The first series takes the palette accent.
    EXPECT_EQ(model.series[0].color, VexoProductPaletteColors::accentColor(config.hud.palette));
    EXPECT_EQ(model.series[3].id, "tmp");
    EXPECT_EQ(model.series[3].values, (std::vector<double>{104, 0, 52}));
    EXPECT_EQ(model.collapseLabel, "Hide Chart");
    EXPECT_EQ(model.collapseSymbol, "chevron.up.circle");

    // The four windows and their segments; any other span selects none.
    const struct {
        double seconds;
        std::optional<int> segment;
    } windows[] = {{60, 0}, {120, 1}, {300, 2}, {600, 3}, {90, std::nullopt}};
    for (const auto& w : windows) {
        EXPECT_EQ(OverviewTimelinePresenter::present(history, w.seconds, snapshot, config, VexoLanguage::en).selectedWindow,
                  w.segment)
            << w.seconds;
    }
    // A segment index is the position of its span in windowSeconds.
    EXPECT_EQ(OverviewTimelinePresenter::windowSeconds, (std::array<double, 4>{60, 120, 300, 600}));
    // An empty history shows zero samples in the subtitle.
    EXPECT_EQ(OverviewTimelinePresenter::present({}, 120, snapshot, config, VexoLanguage::tr).subtitle,
              "Canlı CPU, Bellek, GPU ve Sıcaklık eğrileri (0 örnek)");
}

TEST(OverviewTimeline, CollapsedSummary) {
    auto config = KesraAppConfiguration::makeDefault();
    // collapseHeavyCharts swaps the drawn series for a text summary and the expand button.
    config.collapseHeavyCharts = true;
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    snapshot.cpu.userPercent = 40.5;
    snapshot.memory.totalBytes = 1000;
    snapshot.memory.usedBytes = 615;
    snapshot.gpu.deviceUtilizationPercent = 12.5;
    snapshot.thermal.cpuAverageCelsius = 61.5;

    auto model = OverviewTimelinePresenter::present({}, 120, snapshot, config, VexoLanguage::en);
    EXPECT_TRUE(model.series.empty());  // nothing is drawn while collapsed
    EXPECT_EQ(model.collapseLabel, "Show Chart");
    EXPECT_EQ(model.collapseSymbol, "chevron.down.circle");
    // Values round away from zero: CPU 40.5 → 41, RAM 615 / 1000 = 61.5% → 62, GPU 12.5 → 13,
    // temperature 61.5 → 62°C.
    EXPECT_EQ(model.summary, "Live chart collapsed to minimize CPU/GPU redraws. CPU 41% · RAM 62% · GPU 13% · 62°C");
    EXPECT_EQ(OverviewTimelinePresenter::present({}, 120, snapshot, config, VexoLanguage::tr).summary,
              "CPU/GPU çizim yükünü azaltmak için canlı grafik gizlendi. CPU %41 · RAM %62 · GPU %13 · 62°C");

    // A default ThermalSnapshot has no CPU average, so the temperature reads "--", and a NaN GPU
    // value reads "--%".
    snapshot.thermal = ThermalSnapshot{};
    snapshot.gpu.deviceUtilizationPercent = std::numeric_limits<double>::quiet_NaN();
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    EXPECT_EQ(OverviewTimelinePresenter::collapsedSummary(snapshot, TemperatureUnit::fahrenheit, VexoLanguage::en),
              "Live chart collapsed to minimize CPU/GPU redraws. CPU 41% · RAM 62% · GPU --% · --");
    snapshot.thermal.cpuAverageCelsius = 50;
    // Only the tail is compared: 50 °C in Fahrenheit is 122°F, with the unit.
    EXPECT_EQ(OverviewTimelinePresenter::collapsedSummary(snapshot, TemperatureUnit::fahrenheit, VexoLanguage::en)
                  .substr(std::string("Live chart collapsed to minimize CPU/GPU redraws. CPU 41% · RAM 62% · GPU --% · ").size()),
              "122°F");
}

// MARK: Top consumers

std::vector<TopProcessEntry> twelveProcesses() {
    // Builds twelve processes, p0…p11, with PIDs 1000…1011 and equal figures, enough to go past
    // the row cap.
    std::vector<TopProcessEntry> list;
    for (int i = 0; i < 12; ++i) {
        list.push_back(TopProcessEntry::make(1000 + i, "p" + std::to_string(i), "/usr/bin/p", 10, 1000, 4, 0, 0, 0));
    }
    return list;
}

TEST(OverviewTopConsumers, RowsColumnsAndButtons) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    snapshot.topCPUProcesses = twelveProcesses();
    // The first row is replaced with heavy figures: 160% CPU, 723.5 MB, 2.4 + 1.8 MB/s of disk
    // traffic and 37.4 energy.
    snapshot.topCPUProcesses[0] = TopProcessEntry::make(4022, "cc1plus", "/usr/bin/cc1plus", 160, 723'500'000, 37, 2'400'000,
                                                        1'800'000, 37.4);
    // PID 1001 is the second row, p1.
    const std::set<std::int32_t> frozen{1001};
    auto model = OverviewTopConsumersPresenter::present(
        {snapshot, 0, frozen, VexoProductPalette::deepEmerald, VexoLanguage::en, kNoneProtected});
    EXPECT_EQ(model.title, "Actionable Top Resource Consumers");
    EXPECT_EQ(model.segments, (std::array<std::string, 4>{"CPU", "RAM", "Disk I/O", "Energy"}));
    EXPECT_EQ(model.selectedSegment, 0);
    ASSERT_EQ(model.rows.size(), 8u);  // 8 of 12, in the snapshot's order
    EXPECT_EQ(model.rows[7].name, "p7");
    EXPECT_FALSE(model.emptyText);

    const auto& first = model.rows[0];
    EXPECT_EQ(first.detail, "PID 4022 • 37 threads");
    // CPU has one decimal and a suffix; 160 is at least 88, so it is danger.
    EXPECT_EQ(first.columns[0].text, "160.0% CPU");
    EXPECT_EQ(first.columns[0].color, VexoGlassTokens::danger());
    EXPECT_EQ(first.columns[0].font.weight, QFont::Bold);  // emphasised in the CPU mode
    EXPECT_EQ(first.columns[0].width, 78);
    // Memory is in decimal MB and uses the secondary colour outside memory mode.
    EXPECT_EQ(first.columns[1].text, "723.5 MB");
    EXPECT_EQ(first.columns[1].color, VexoGlassTokens::textSecondary());
    // The disk column sums read and write: 2.4e6 + 1.8e6 = 4.2 MB/s.
    EXPECT_EQ(first.columns[2].text, "4.2 MB/s");
    // Energy impact is rounded to a whole number: 37.4 → 37.
    EXPECT_EQ(first.columns[3].text, "37 E");
    // The column widths are fixed per column, whatever the content.
    EXPECT_EQ((std::array<int, 4>{first.columns[0].width, first.columns[1].width, first.columns[2].width,
                                  first.columns[3].width}),
              (std::array<int, 4>{78, 68, 72, 48}));
    EXPECT_EQ(first.freezeButton->symbolName, "pause.fill");
    EXPECT_EQ(first.freezeButton->toolTip, "Freeze Process (SIGSTOP)");
    EXPECT_EQ(first.killButton->symbolName, "xmark");
    EXPECT_EQ(first.killButton->toolTip, "Force Kill (SIGKILL)");

    // This row's PID is in the frozen set, so its button resumes instead of freezing.
    const auto& thawable = model.rows[1];
    EXPECT_TRUE(thawable.frozen);
    EXPECT_EQ(thawable.frozenBadge, "FROZEN (SIGSTOP)");
    EXPECT_EQ(thawable.freezeButton->symbolName, "play.fill");
    EXPECT_EQ(thawable.freezeButton->foreground, VexoGlassTokens::success());
    EXPECT_EQ(thawable.freezeButton->toolTip, "Resume (SIGCONT)");

    model = OverviewTopConsumersPresenter::present(
        {snapshot, 0, frozen, VexoProductPalette::deepEmerald, VexoLanguage::tr, kNoneProtected});
    // The Turkish badge leaves out the signal name.
    EXPECT_EQ(model.rows[1].frozenBadge, "DONDURULDU");
    EXPECT_EQ(model.rows[1].freezeButton->toolTip, "Devam Ettir");
    EXPECT_EQ(model.segments[3], "Enerji");
}

TEST(OverviewTopConsumers, CPUColoursInEveryMode) {
    const QColor accent = VexoProductPaletteColors::accentColor(VexoProductPalette::deepAmber);
    const struct {
        double cpu;
        QColor color;
    } cases[] = {{69.99, accent}, {70, VexoGlassTokens::warning()}, {87.99, VexoGlassTokens::warning()},
                 {88, VexoGlassTokens::danger()}, {160, VexoGlassTokens::danger()}};
    // The thresholds are the same in modes 0–3; only the weight follows the mode, with the CPU
    // column bold only in mode 0.
    for (std::int64_t mode = 0; mode <= 3; ++mode) {
        for (const auto& c : cases) {
            auto snapshot = SystemKesraSnapshot::placeholder(Date{});
            const auto entry = TopProcessEntry::make(42, "x", "", c.cpu, 1, 1, 1, 1, 1);
            // All four lists hold the same entry, so every mode finds one row.
            snapshot.topCPUProcesses = snapshot.topMemoryProcesses = snapshot.topDiskProcesses =
                snapshot.topEnergyProcesses = {entry};
            const auto row = OverviewTopConsumersPresenter::present(
                                 {snapshot, mode, {}, VexoProductPalette::deepAmber, VexoLanguage::en, kNoneProtected})
                                 .rows.at(0);
            EXPECT_EQ(row.columns[0].color, c.color) << c.cpu << " mode " << mode;
            EXPECT_EQ(row.columns[0].font.weight, mode == 0 ? QFont::Bold : QFont::Medium);
        }
    }
}

TEST(OverviewTopConsumers, SortModesAndTheEmptyList) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    snapshot.topCPUProcesses = twelveProcesses();
    // Mode 1 reads this memory list and mode 3 the energy list; the disk list stays empty.
    snapshot.topMemoryProcesses = {TopProcessEntry::make(7, "mem", "", 1, 5'000'000'000, 1, 0, 0, 0)};
    snapshot.topEnergyProcesses = {TopProcessEntry::make(8, "energy", "", 1, 1, 1, 0, 0, 3)};
    const auto present = [&](std::int64_t mode, VexoLanguage language = VexoLanguage::en) {
        return OverviewTopConsumersPresenter::present(
            {snapshot, mode, {}, VexoProductPalette::deepEmerald, language, kNoneProtected});
    };
    // Disk mode with an empty disk list: the sampling text, even though the CPU list has entries.
    auto model = present(2);
    EXPECT_TRUE(model.rows.empty());
    EXPECT_EQ(model.emptyText, "Sampling processes…");
    EXPECT_EQ(present(2, VexoLanguage::tr).emptyText, "Süreçler örnekleniyor…");

    model = present(1);
    EXPECT_EQ(model.rows.at(0).name, "mem");
    // Memory mode gives the memory column its own colour and bold weight.
    EXPECT_EQ(model.rows[0].columns[1].color, QColor::fromRgb(255, 169, 92));
    EXPECT_EQ(model.rows[0].columns[1].font.weight, QFont::Bold);
    model = present(3);
    // Energy mode makes the energy column warning-coloured and bold.
    EXPECT_EQ(model.rows.at(0).columns[3].color, VexoGlassTokens::warning());
    EXPECT_EQ(model.rows[0].columns[3].font.weight, QFont::Bold);
    // A mode outside 0…3: the CPU list, no segment, nothing emphasised.
    model = present(7);
    EXPECT_EQ(model.selectedSegment, std::nullopt);
    // Mode 7 falls back to the CPU list and keeps the cap of 8 rows.
    EXPECT_EQ(model.rows.size(), 8u);
    for (const auto& column : model.rows[0].columns) EXPECT_NE(column.font.weight, QFont::Bold);
}

TEST(OverviewTopConsumers, ProtectedRowsGetTheSpacerInsteadOfButtons) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    // The test process's own PID joins the protected set.
    const std::int32_t own = static_cast<std::int32_t>(::getpid());
    snapshot.topCPUProcesses = {TopProcessEntry::make(1, "systemd", "", 1, 1, 1, 0, 0, 0),
                                TopProcessEntry::make(own, "VexoKesraAppTests", "", 1, 1, 1, 0, 0, 0),
                                TopProcessEntry::make(2222, "kernel_task", "", 1, 1, 1, 0, 0, 0),
                                TopProcessEntry::make(3333, "bash", "", 1, 1, 1, 0, 0, 0)};
    const std::set<std::int32_t> protectedPIDs{1, own};
    const auto model = OverviewTopConsumersPresenter::present(
        {snapshot, 0, {}, VexoProductPalette::deepEmerald, VexoLanguage::en,
         [&](std::int32_t pid, const std::string& name) { return protectedPIDs.contains(pid) || name == "kernel_task"; }});
    std::vector<bool> protectedRows;
    for (const auto& row : model.rows) {
        protectedRows.push_back(row.isProtected);
        EXPECT_EQ(row.freezeButton.has_value(), !row.isProtected);
        EXPECT_EQ(row.killButton.has_value(), !row.isProtected);
    }
    EXPECT_EQ(protectedRows, (std::vector<bool>{true, true, true, false}));
    // This is the width of the spacer that takes the buttons' place on protected rows.
    EXPECT_EQ(OverviewTopConsumersPresenter::protectedSpacerWidth, 52);
}

// MARK: Network latency and top apps

NetworkLatencySnapshot latency(std::optional<double> ms, bool reachable) {
    // Fixes the host and varies only latency and reachability.
    NetworkLatencySnapshot value;
    value.targetHost = "192.0.2.1";
    value.latencyMs = ms;
    value.isReachable = reachable;
    return value;
}

TEST(NetworkLatencyCard, PingColour) {
    const struct {
        std::optional<double> ms;
        bool reachable;
        QColor color;
    } cases[] = {{44.9, true, VexoGlassTokens::success()},   {45, true, VexoGlassTokens::warning()},
                 {119.9, true, VexoGlassTokens::warning()},  {120, true, VexoGlassTokens::danger()},
                 {12, false, VexoGlassTokens::danger()},     {std::nullopt, true, VexoGlassTokens::danger()},
                 {std::numeric_limits<double>::quiet_NaN(), true, VexoGlassTokens::danger()}};
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkLatencyAndTopAppsPresenter::pingColor(latency(c.ms, c.reachable)), c.color)
            << c.ms.value_or(-1) << " " << c.reachable;
    }
}

TEST(NetworkLatencyCard, TilesHistoryAndApps) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    auto config = KesraAppConfiguration::makeDefault();
    // Ping is disabled and the second preset target is chosen, so selectedTarget is 1.
    config.networkMonitor = {false, NetworkLatencyAndTopAppsPresenter::pingTargets[1]};
    snapshot.network.activeInterface = "wlan0";
    auto& net = snapshot.networkLatency;
    net = latency(22.46, true);
    net.localIP = "192.168.1.42";
    net.packetLossPercent = 5;
    // With three round trips, the loss tile says "3 probes" and the history chart is drawn.
    net.recentLatencyMs = {12, 200, 20};
    net.dnsServers = {"192.168.1.1", "192.0.2.53", "198.51.100.53"};
    for (int i = 0; i < 9; ++i) {
        snapshot.topNetworkProcesses.push_back(
            ProcessNetworkEntry::make(100 + i, "app" + std::to_string(i), 5'300'000, 317'400, 1000, 2000));
    }
    // App1's incoming total is the uint64 maximum, to test that the total saturates.
    snapshot.topNetworkProcesses[1].totalInBytes = std::numeric_limits<std::uint64_t>::max();
    // PID 102 is app2.
    const std::set<std::int32_t> frozen{102};
    const auto present = [&](VexoLanguage language = VexoLanguage::en) {
        return NetworkLatencyAndTopAppsPresenter::present({snapshot, config, frozen, language,
                                                           [](std::int32_t pid, const std::string&) { return pid == 103; }});
    };

    auto model = present();
    EXPECT_EQ(model.selectedTarget, 1);
    EXPECT_FALSE(model.pingEnabled);
    EXPECT_FALSE(model.showsVPNBadge);
    // Ping 22.46 → 22.5 ms, with "OK" while reachable and without jitter. 5% loss stays success.
    // Local IP shows the interface name. With no VPN the tile reads Direct and lists only the
    // first two DNS servers.
    const std::array<NetworkLatencyAndTopAppsPresenter::Tile, 4> tiles{{
        {"Ping (192.0.2.1)", "22.5 ms", "OK", VexoGlassTokens::success()},
        {"Packet Loss", "5%", "3 probes", VexoGlassTokens::success()},
        {"Local IP & Interface", "192.168.1.42", "wlan0", QColor::fromRgb(92, 196, 255)},
        {"VPN & DNS", "Direct", "DNS 192.168.1.1, 192.0.2.53", VexoGlassTokens::textSecondary()},
    }};
    EXPECT_EQ(model.tiles, tiles);
    ASSERT_TRUE(model.history);
    // The history scale is the largest value, 200 × 1.25 = 250.
    EXPECT_DOUBLE_EQ(model.history->maxValue, 250);
    EXPECT_EQ(model.history->values, net.recentLatencyMs);
    ASSERT_EQ(model.apps.size(), 6u);  // 6 of 9
    // Rates are decimal with arrows: 5.3e6 → 5.3 MB/s and 317400 → 317.4 KB/s. The total is in +
    // out = 1000 + 2000, shown as Σ 3.0 KB.
    EXPECT_EQ(model.apps[0].download, "↓ 5.3 MB/s");
    EXPECT_EQ(model.apps[0].upload, "↑ 317.4 KB/s");
    EXPECT_EQ(model.apps[0].total, "Σ 3.0 KB");
    EXPECT_EQ(model.apps[0].pidText, "PID 100");
    EXPECT_EQ(model.apps[1].total, "Σ 9223372.04 TB");  // held at the largest signed 64-bit value
    // App2 is frozen, so its button is an active resume.
    EXPECT_EQ(model.apps[2].freezeButton->symbolName, "play.fill");
    EXPECT_TRUE(model.apps[2].freezeButton->isActive);
    EXPECT_EQ(model.apps[2].freezeButton->toolTip, "Resume Process");
    EXPECT_FALSE(model.apps[3].freezeButton);  // protected
    EXPECT_EQ(model.apps[0].freezeButton->toolTip, "Freeze Process (SIGSTOP)");

    // Second pass: loss just over 5, jitter set, VPN up, no DNS, no IP, host unreachable, a single
    // sample and a host outside the presets.
    net.packetLossPercent = 5.1;
    net.jitterMs = 2.44;
    net.vpnInterfaces = {"wg0", "tun1"};
    net.dnsServers.clear();
    net.localIP.reset();
    net.isReachable = false;
    net.recentLatencyMs = {20};
    config.networkMonitor.pingTargetHost = "127.0.0.1";
    model = present(VexoLanguage::tr);
    // A host that is not among pingTargets selects no preset.
    EXPECT_EQ(model.selectedTarget, std::nullopt);
    EXPECT_TRUE(model.showsVPNBadge);
    // Once jitter is known, the ping sub shows it with one decimal: 2.44 → 2.4 ms.
    EXPECT_EQ(model.tiles[0].sub, "Jitter 2.4 ms");
    EXPECT_EQ(model.tiles[0].color, VexoGlassTokens::danger());  // a number, but unreachable
    // 5.1% loss with the host unreachable is danger, whereas 5% above was success.
    EXPECT_EQ(model.tiles[1].color, VexoGlassTokens::danger());
    EXPECT_EQ(model.tiles[1].title, "Paket Kaybı");
    // With no local IP the tile reads "--".
    EXPECT_EQ(model.tiles[2].value, "--");
    // With a VPN up, the tile shows the first VPN interface. With no DNS servers it says "System
    // DNS", in a colour different from the no-VPN case.
    EXPECT_EQ(model.tiles[3], (NetworkLatencyAndTopAppsPresenter::Tile{"VPN & DNS", "wg0", "System DNS",
                                                                         QColor::fromRgb(169, 139, 255)}));
    EXPECT_FALSE(model.history);  // one round trip: no chart

    net.jitterMs.reset();
    // With no jitter, the ping sub shows the Turkish measuring text.
    EXPECT_EQ(present(VexoLanguage::tr).tiles[0].sub, "Ölçülüyor…");
    snapshot.topNetworkProcesses.clear();
    model = present();
    EXPECT_TRUE(model.apps.empty());
    // The empty text reads the same whatever the ping state.
    EXPECT_EQ(model.emptyText, "Sampling per-app network deltas (refreshes every 3s while Studio is open)…");

    net.recentLatencyMs = {10, 12};
    config.collapseHeavyCharts = true;
    EXPECT_FALSE(present().history);  // collapsed charts drop the ping history
}

TEST(NetworkLatencyCard, RoundTripScale) {
    const struct {
        std::vector<double> values;
        double top;
    } cases[] = {{{20, 5}, 40}, {{200}, 250}, {{32}, 40}, {{40}, 50}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NetworkLatencyAndTopAppsPresenter::historyScaleTop(c.values), c.top);
    EXPECT_EQ(NetworkLatencyAndTopAppsPresenter::totalBytes(1, 2), 3);
    // 2^63 + 2^63 would wrap to 0 in unsigned 64 bits; the sum is held at the signed maximum
    // instead.
    EXPECT_EQ(NetworkLatencyAndTopAppsPresenter::totalBytes(std::numeric_limits<std::uint64_t>::max() / 2 + 1,
                                                            std::numeric_limits<std::uint64_t>::max() / 2 + 1),
              std::numeric_limits<std::int64_t>::max());
}

// MARK: Power assertions

PowerAssertionEntry assertion(std::int32_t pid, std::string name, bool display, std::optional<double> seconds) {
    // The id is the name plus the PID. The type is the display or system idle-sleep assertion with
    // its matching pair of flags. The seconds are how long it has been held.
    return {name + std::to_string(pid), pid, name, display ? "PreventUserIdleDisplaySleep" : "PreventUserIdleSystemSleep",
            "holding", !display, display, seconds};
}

TEST(PowerAssertionsCard, BadgeRowsAndDurations) {
    std::vector<PowerAssertionEntry> list;
    const std::set<std::int32_t> none;
    // An empty list gives the clear badge in success colour, the empty text and no rows.
    auto model = PowerAssertionsInspectorPresenter::present({list, none, VexoLanguage::en, kNoneProtected});
    EXPECT_EQ(model.badge, "Sleep Clear");
    EXPECT_EQ(model.statusColor, VexoGlassTokens::success());
    EXPECT_EQ(model.emptyText, "No third-party apps are blocking macOS sleep right now.");
    EXPECT_TRUE(model.rows.empty());
    EXPECT_EQ(PowerAssertionsInspectorPresenter::present({list, none, VexoLanguage::tr, kNoneProtected}).badge,
              "Uyku Serbest");

    // Held for 75 s, 3725 s, 0 s and no figure.
    list = {assertion(10, "video", true, 75), assertion(11, "backup", false, 3725), assertion(12, "idle", false, 0),
            assertion(13, "anon", false, std::nullopt)};
    // Six more entries bring the total to 10, above the 8-row cap.
    for (int i = 0; i < 6; ++i) list.push_back(assertion(20 + i, "more", false, 1));
    const std::set<std::int32_t> frozen{11};
    model = PowerAssertionsInspectorPresenter::present(
        {list, frozen, VexoLanguage::en, [](std::int32_t pid, const std::string&) { return pid == 12; }});
    // The badge counts all 10 entries, although only 8 rows are built.
    EXPECT_EQ(model.badge, "10 Active Lock(s)");
    EXPECT_EQ(model.statusColor, VexoGlassTokens::warning());
    EXPECT_FALSE(model.emptyText);
    ASSERT_EQ(model.rows.size(), 8u);
    // Under an hour the time shows as mm:ss (75 → 01:15); an hour or more as h:mm:ss (3725 →
    // 1:02:05).
    EXPECT_EQ(model.rows[0].held, "01:15");
    EXPECT_EQ(model.rows[1].held, "1:02:05");
    EXPECT_EQ(model.rows[2].held, std::nullopt);  // 0 seconds
    EXPECT_EQ(model.rows[3].held, std::nullopt);  // no figure
    // Display assertions get the display symbol in danger; system assertions get the bolt in
    // warning.
    EXPECT_EQ(model.rows[0].symbolName, "display.trianglebadge.exclamationmark");
    EXPECT_EQ(model.rows[0].symbolColor, VexoGlassTokens::danger());
    EXPECT_EQ(model.rows[1].symbolName, "bolt.badge.clock.fill");
    EXPECT_EQ(model.rows[1].symbolColor, VexoGlassTokens::warning());
    EXPECT_EQ(model.rows[0].pidText, "PID 10");
    // PID 11 is frozen, so its button resumes.
    EXPECT_EQ(model.rows[1].freezeButton->symbolName, "play.fill");
    EXPECT_EQ(model.rows[1].freezeButton->toolTip, "Resume");
    EXPECT_EQ(model.rows[0].freezeButton->toolTip, "Freeze Process");
    // The quit button sends SIGTERM, unlike the kill button in the consumers list.
    EXPECT_EQ(model.rows[0].quitButton->toolTip, "Quit Process (SIGTERM)");
    EXPECT_FALSE(model.rows[2].freezeButton);  // protected: the row stays, without buttons
    EXPECT_FALSE(model.rows[2].quitButton);
    EXPECT_EQ(PowerAssertionsInspectorPresenter::present({list, frozen, VexoLanguage::tr, kNoneProtected}).badge,
              "10 Aktif Kilit");
}

}  // namespace
}  // namespace vexo
