// Names from the system reach every label as printable text: each presenter that shows a
// process, volume, interface, sensor, fan, display, peripheral, drive, adapter, sleep blocker or
// application name hands its rows the name with bidirectional controls removed and control
// characters, line separators and ill-formed bytes replaced by U+FFFD, while keeping the rest of
// the name.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/HostileText.hpp"
#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDCompactCardPresenter.hpp"
#include "VexoKesraApp/HUD/HUDProTelemetryPresenter.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsPresenter.hpp"
#include "VexoKesraApp/Processes/ProcessActionMenuPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/SensorExplorerPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"
#include "VexoKesraApp/Studio/KesraForceKillAlert.hpp"
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/BlackboxTimelinePresenter.hpp"
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerPresenter.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"
#include "VexoKit/Text/UTF8.hpp"

namespace vexo {
namespace {

// The UTF-8 bytes of U+FFFD. Building each remnant from it makes the expected number of
// replacements explicit: the third remnant expects exactly two after "bad", and the second and
// fifth expect one each.
const std::string kReplacement = "\xEF\xBF\xBD";

/// What is left of each hostile name once it is shown: the override and its pop removed, the
/// tab, the ill-formed bytes and the line separator replaced.
const std::vector<std::string> kShownRemnants{"exe.live-cleaner", "tab" + kReplacement + "here",
                                              "bad" + kReplacement + kReplacement, "Wide\xe5\x90\x8d",
                                              "split" + kReplacement + "name"};

/// Valid UTF-8 without control characters (C0, DEL, C1), line or paragraph separators or
/// bidirectional controls.
::testing::AssertionResult printable(const std::string& text) {
    // Validity is checked first, so ill-formed input is reported as such. The scans below can then
    // assume whole characters: in valid UTF-8 an encoded sequence can only match where a character
    // starts, never across two characters.
    if (!UTF8::isValid(text)) return ::testing::AssertionFailure() << "ill-formed UTF-8";
    // Each bidirectional control is searched for as its encoded byte sequence. These are the
    // embeddings and overrides with their pop, the isolates with their pop, and the left-to-right,
    // right-to-left and Arabic letter marks. Any occurrence fails the text, even a single mark
    // that would change nothing on its own.
    for (const char* bidi : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069",
                             "\u200E", "\u200F", "\u061C"}) {
        if (text.find(bidi) != std::string::npos) return ::testing::AssertionFailure() << "bidirectional control";
    }
    // Line and paragraph separators fail separately from the controls below because each is a
    // three-byte sequence, which the byte scan would not catch.
    for (const char* separator : {"\u2028", "\u2029"}) {
        if (text.find(separator) != std::string::npos) return ::testing::AssertionFailure() << "line separator";
    }
    // The scan works byte by byte. C0 controls (below 0x20) and DEL (0x7F) are single bytes in
    // UTF-8, and C1 controls U+0080 to U+009F all encode as 0xC2 followed by 0x80 to 0x9F. For
    // example, U+0085 is C2 85 and fails, while U+00A0 is C2 A0 and passes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Because the text is already known valid, the byte after 0xC2 is a continuation byte of
        // at least 0x80, so the upper bound alone selects C1. The size check keeps a trailing 0xC2
        // from reading past the end.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // The reported position is a byte offset of the lead byte, not a character count.
        if (byte < 0x20 || byte == 0x7F || c1) return ::testing::AssertionFailure() << "control at " << i;
    }
    return ::testing::AssertionSuccess();
}

/// The laptop's parts, every name hostile; Wi-Fi off so the network tiles name the interface.
SystemKesraSnapshot hostileSnapshot() {
    // A fixed timestamp keeps the snapshot, and every text derived from it, the same on each run.
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    // The sensors, fan, display, SMART flag and adapter name are filled in before makeHostile, so
    // those parts exist when it runs.
    s.thermal.sensors = {
        ThermalSensorReading{.id = "smc:Tp01", .key = "Tp01", .displayName = "P-Core 1", .celsius = 61},
        ThermalSensorReading{.id = "hid:PMU tdie1",
                             .key = "PMU tdie1",
                             .displayName = "PMU tdie1",
                             .source = ThermalSensorSource::hid,
                             .celsius = 58},
    };
    s.thermal.fans = {
        FanReading{.id = 0, .index = 0, .name = "Fan", .currentRPM = 2400, .minRPM = 1200, .maxRPM = 6000}};
    s.displays = {DisplayRefreshSnapshot{.id = "drm-1", .displayName = "eDP-1", .maxRefreshHz = 120}};
    s.disk.smart.isAvailable = true;
    s.battery.adapterName = "USB-C Power Adapter";
    test::makeHostile(s);
    // This is set after makeHostile, so whatever the helper does to Wi-Fi, the network tile sees
    // it disconnected.
    s.wifi.isConnected = false;
    s.cpu.userPercent = 97;  // the health report blames the busiest process
    // At 180 the first entry is the busiest process; the process-actions case later takes this
    // same entry with at(0).
    s.topCPUProcesses[0].cpuPercent = 180;
    // Analysis runs last so the report is built from the hostile names and the raised CPU figures.
    // Computed earlier, the advisor case would read a report made from other values.
    s.healthReport = SystemDiagnosticsEngine::analyze(s, TemperatureUnit::celsius);
    return s;
}

// The chip gets the right-to-left name and the model the control-character name, so both hostile
// kinds reach the header and chip labels.
HardwareProfile hostileProfile() {
    HardwareProfile profile;
    profile.chipName = test::kRightToLeftName;
    profile.modelName = test::kControlName;
    return profile;
}

// A "|" follows every text. No remnant contains "|", so a remnant found in the joined string must
// lie wholly inside one text, never across two.
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += text + "|";
    return out;
}

// Each case calls one presenter with the shared hostile inputs and returns the strings its labels
// would show. The loop at the end then judges every case the same way.
TEST(SystemNames, ReachEveryPresenterAsPrintableText) {
    const SystemKesraSnapshot s = hostileSnapshot();
    const HardwareProfile profile = hostileProfile();
    const KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    const std::set<std::int32_t> none;
    const auto en = VexoLanguage::en;
    // The predicate answers false for every process id and name.
    const auto unprotected = [](std::int32_t, const std::string&) { return false; };
    const std::vector<TelemetryHistoryPoint> history;
    const VexoVirtualMemorySummary memory;

    // The HUD input carries the same snapshot and profile, with top processes shown and every
    // snapshot sensor pinned. This gives the pro and compact cards process rows and pinned tiles
    // to render.
    DesktopHUDInput hud;
    hud.snapshot = s;
    hud.hardwareProfile = profile;
    hud.hud.showTopProcesses = true;
    hud.pinnedSensorReadings = s.thermal.sensors;

    // A case pairs a surface name, used only in failure messages, with a producer that is not run
    // until the loop at the end.
    struct Case {
        const char* surface;
        std::function<std::vector<std::string>()> texts;
    };
    const std::vector<Case> cases{
        {"popover: top processes",
         [&] {
             std::vector<std::string> out;
             for (const auto& row : PopoverTopProcessesPresenter::present(s, 0, none, config, {}, en).rows)
                 out.push_back(row.name);
             return out;
         }},
        {"popover: network tile",
         [&] { return std::vector{PopoverVitalsPresenter::present(s, 12.0, config, en)[2].title}; }},
        {"popover: header",
         [&] { return std::vector{PopoverHeaderPresenter::present(s, config, profile, false, en).subtitle}; }},
        {"HUD pro: chip, processes, pinned sensors",
         [&] {
             const auto model = HUDProTelemetryPresenter::present(hud);
             std::vector<std::string> out{model.header.chipName};
             for (const auto& row : model.processes.value().rows) out.push_back(row.name);
             for (const auto& tile : model.pinnedTiles) out.push_back(tile.label);
             return out;
         }},
        {"HUD compact: pinned sensors",
         [&] {
             std::vector<std::string> out;
             for (const auto& row : HUDCompactCardPresenter::present(hud).rows)
                 if (row.symbol == "pin.fill") out.push_back(row.label);
             return out;
         }},
        {"HUD virtual memory: pool disk",
         [&] {
             // This uses its own summary with one mounted sparse disk carrying the
             // control-character name, instead of the empty shared `memory`, so the card has a
             // pool disk to describe.
             VexoVirtualMemorySummary pools;
             pools.mountedSparseDiskCount = 1;
             pools.sparseDiskNames = {test::kControlName};
             return std::vector{
                 HUDVirtualMemoryCardPresenter::present(pools, false, en).detail.value().areaText.value()};
         }},
        {"overview: top consumers",
         [&] {
             std::vector<std::string> out;
             for (const auto& row :
                  OverviewTopConsumersPresenter::present({s, 0, none, VexoProductPalette::deepEmerald, en, unprotected})
                      .rows)
                 out.push_back(row.name);
             return out;
         }},
        {"overview: display and peripherals",
         [&] {
             const auto model = OverviewSiliconStripPresenter::present(s, VexoProductPalette::deepEmerald);
             std::vector<std::string> out{model.display.value().name};
             for (const auto& item : model.peripherals.value()) out.push_back(item.name);
             return out;
         }},
        {"overview: GPU, interface and volume",
         [&] {
             const OverviewHeroCardsPresenter::Inputs in{s, history, config, en, 4, false, memory, std::nullopt};
             const auto network = OverviewHeroCardsPresenter::networkDisk(in);
             return std::vector{OverviewHeroCardsPresenter::gpu(in).trailing.text, network.trailing.text,
                                network.volume.value().name};
         }},
        {"overview: latency tiles and network apps",
         [&] {
             const auto model = NetworkLatencyAndTopAppsPresenter::present({s, config, none, en, unprotected});
             std::vector<std::string> out;
             // All three fields of every tile are collected, so the interface name counts
             // whichever field a tile puts it in.
             for (const auto& tile : model.tiles) out.insert(out.end(), {tile.title, tile.value, tile.sub});
             for (const auto& app : model.apps) out.push_back(app.name);
             return out;
         }},
        {"overview: sleep blockers",
         [&] {
             std::vector<std::string> out;
             for (const auto& row :
                  PowerAssertionsInspectorPresenter::present({s.powerAssertions, none, en, unprotected}).rows)
                 out.insert(out.end(), {row.processName, row.assertionType, row.assertionName});
             return out;
         }},
        {"overview: health advisor",
         [&] {
             // No halt status is given, and the name predicate below answers false for every name.
             const std::optional<VexoHaltLiveStatus> halt;
             const auto model = OverviewHealthAdvisorPresenter::present(
                 {s, en, false, false, halt, none, unprotected, [](std::string_view) { return false; }}, Qt::green);
             std::vector<std::string> out{model.lead.insightTitle.value(), model.lead.insightDetail.value()};
             for (const auto& button : model.buttons) out.push_back(button.look.text.toStdString());
             return out;
         }},
        {"CPU and GPU page: chip and GPU",
         [&] {
             return std::vector{CPUGPUDetailPresenter::summary(profile, s, history, config, en).chipName,
                                CPUGPUDetailPresenter::gpu(s, history, config, en).title};
         }},
        {"storage: drive and volumes",
         [&] {
             std::vector<std::string> out{
                 StorageSidePresenter::driveHealth(s.disk.smart, TemperatureUnit::celsius, false, en).modelName};
             for (const auto& row : StorageSidePresenter::volumes(s.disk.volumes, en).rows)
                 out.insert(out.end(), {row.name, row.mountPath});
             return out;
         }},
        {"sensor explorer",
         [&] {
             // An unset category, an empty query, no pins and no stats are passed, so the explorer
             // has nothing to filter by.
             const std::optional<ThermalSensorCategory> all;
             const std::string query;
             const std::set<std::string> pinned;
             const std::map<std::string, SensorMinMaxStats> stats;
             std::vector<std::string> out;
             for (const auto& tile :
                  SensorExplorerPresenter::present(
                      {s.thermal.sensors, all, query, pinned, stats, TemperatureUnit::celsius, {}, en})
                      .tiles)
                 out.push_back(tile.name);
             return out;
         }},
        {"thermals: fans and adapter",
         [&] {
             std::vector<std::string> out;
             for (const auto& row : ThermalPowerPresenter::fansCard(s.thermal, en).rows) out.push_back(row.name);
             out.push_back(ThermalPowerPresenter::powerCard(s.power, s.battery, en).adapterName.value());
             return out;
         }},
        {"app-aware rules: badge, row and picked application",
         [&] {
             // Both hostile names go into one rule, and the editor's picked application gets the
             // control name. The header badge, the row and the add bar each then have a hostile
             // name to show.
             const AppHUDRule rule{UUID::random(), test::kRightToLeftName, test::kControlName,
                                   AppHUDRuleAction::hideHUD(), true};
             AppAwareHUDRulesPresenter::Editor editor;
             editor.selectedAppName = test::kControlName;
             const auto row = AppAwareHUDRulesPresenter::row(rule, rule, Qt::green, en);
             return std::vector{AppAwareHUDRulesPresenter::header(config, rule, en).badge.value(), row.appName,
                                row.bundleIdentifier, AppAwareHUDRulesPresenter::addBar(editor, en).menuLabel};
         }},
        {"blackbox: culprits and minutes",
         [&] {
             BlackboxWindowReport report;
             // The culprit's id and name are the same hostile text, and the minute record's
             // culprit is the other hostile name.
             report.topCulprits = {
                 BlackboxCulpritSummary{.id = test::kRightToLeftName, .name = test::kRightToLeftName}};
             BlackboxMinuteRecord record;
             record.topCulpritName = test::kControlName;
             return std::vector{BlackboxTimelinePresenter::culprits(report, config).at(0).name,
                                BlackboxTimelinePresenter::minuteRow(record, config).culprit.value(),
                                BlackboxTimelinePresenter::topProcessText(record)};
         }},
        {"HUD designer: screens",
         [&] {
             HUDSettings settings = HUDSettings::defaultRecord();
             // The preferred screen is hostile too, so the shown text that depends on it is
             // checked alongside the menu entries.
             settings.preferredScreenName = test::kRightToLeftName;
             const auto menu =
                 DesktopHUDDesignerPresenter::displayMenu(settings, {test::kRightToLeftName, test::kControlName}, en)
                     .value();
             // The first menu entry is dropped; only the entries after it and the shown text are
             // checked.
             std::vector<std::string> out(menu.entries.begin() + 1, menu.entries.end());
             out.push_back(menu.shownText);
             return out;
         }},
        {"process actions: toasts and the force-kill question",
         [&] {
             // A default-constructed result goes to both toasts, each with the busiest process's
             // name, and the force-kill alert gets the whole entry.
             const VexoSuiteCommandResult failed{};
             const auto process = s.topCPUProcesses.at(0);
             return std::vector{ProcessActionMenuPresenter::treeKillToast(failed, process.name, en).text,
                                ProcessActionMenuPresenter::memraFreezeToast(failed, process.name, en).text,
                                KesraForceKillAlert::make(process, en).message};
         }},
    };

    // Every case must produce at least one text, every text must be printable, and the joined
    // texts must still contain some remnant of a name.
    for (const Case& c : cases) {
        const std::vector<std::string> texts = c.texts();
        // ASSERT ends the whole test on the first empty case. Otherwise an empty list would pass
        // the printable loop trivially, and the surfaces after it would still be checked.
        ASSERT_FALSE(texts.empty()) << c.surface;
        // The text is cut to 80 bytes in the message; the cut may split a character, which only
        // affects the log output.
        for (const auto& text : texts) EXPECT_TRUE(printable(text)) << c.surface << ": " << text.substr(0, 80);
        // The name itself is still there.
        const std::string all = joined(texts);
        // One remnant is enough, because each surface shows only some of the hostile names.
        const bool named = std::any_of(kShownRemnants.begin(), kShownRemnants.end(), [&](const std::string& remnant) {
            return all.find(remnant) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.surface << ": " << all.substr(0, 160);
    }
}

TEST(SystemNames, ARightToLeftOverrideNoLongerReversesTheProcessName) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    // The process name starts with U+202E, the right-to-left override; the other fields are
    // ordinary.
    s.topCPUProcesses = {TopProcessEntry::make(7, "\u202Eexe.elif", "/tmp/x", 50, 1 << 20, 1, 0, 0, 0)};
    const auto rows =
        PopoverTopProcessesPresenter::present(s, 0, {}, KesraAppConfiguration::makeDefault(), {}, VexoLanguage::en)
            .rows;
    ASSERT_EQ(rows.size(), 1u);
    // The override is removed rather than replaced, so no U+FFFD appears and the name reads in the
    // order the bytes were stored.
    EXPECT_EQ(rows[0].name, "exe.elif");
    // The entry the row acts on keeps the name the system reported.
    EXPECT_EQ(rows[0].process.name, "\u202Eexe.elif");
}

}  // namespace
}  // namespace vexo
