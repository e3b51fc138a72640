/*
 * Checks the sidebar presenter's three outputs. width is 236 from a 1060-point window up and 196
 * below it, and a NaN width also gives 196. rows gives nine rows in page order, marks the selected
 * tab and fills three badges from the counts passed in. uptimeText writes minutes and seconds
 * under an hour and hours from then on, never folding hours into days.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKesraApp/Studio/KesraStudioSidebarPresenter.hpp"

namespace vexo {
namespace {

TEST(KesraStudioSidebarPresenter, WidthSwitchesAtAWindowOf1060Points) {
    const std::pair<double, double> cases[] = {{1060, 236}, {1059.5, 196}, {1240, 236}, {880, 196}, {std::nan(""), 196}};
    // Just under the switch point, 1059.5, already takes the narrow width.
    for (const auto& [content, width] : cases) EXPECT_EQ(KesraStudioSidebarPresenter::width(content), width) << content;
}

TEST(KesraStudioSidebarPresenter, NineRowsInPageOrderWithTheirSymbolsTitlesAndBadges) {
    // The arguments after the language are the blackbox count, whether a recording runs, the saved
    // run count and the alert count.
    const auto rows = KesraStudioSidebarPresenter::rows(KesraStudioTab::blackbox, VexoLanguage::en, 37, false, 12, 100);
    const std::vector<KesraStudioSidebarPresenter::Row> expected{
        {KesraStudioTab::overview, "waveform.path.ecg", "Live Overview", 0, false},
        {KesraStudioTab::cpuGpu, "cpu", "CPU & GPU Cores", 0, false},
        {KesraStudioTab::memoryDisk, "memorychip", "Memory & Storage", 0, false},
        {KesraStudioTab::thermalsPower, "thermometer.high", "Thermals, Fans & Power", 0, false},
        {KesraStudioTab::blackbox, "clock.arrow.circlepath", "24h Blackbox", 37, true},
        {KesraStudioTab::flightRecorder, "waveform.badge.magnifyingglass", "Flight Recorder", 12, false},
        {KesraStudioTab::hudDesigner, "rectangle.inset.topright.filled", "HUD & Tray Designer", 0, false},
        {KesraStudioTab::alertsSettings, "slider.horizontal.3", "Alerts & Settings", 100, false},
        {KesraStudioTab::versionLogs, "tag.fill", "Version & Logs", 0, false},
    };
    EXPECT_EQ(rows, expected);

    const std::vector<std::string> turkish{"Canlı Genel Bakış", "CPU & GPU Çekirdek",  "Bellek & Disk",
                                           "Sıcaklık, Fan & Güç", "Kara Kutu (24s)",     "Görev Kaydedici",
                                           "HUD & Tray Tasarımcı", "Uyarılar & Ayarlar", "Sürüm & Loglar"};
    const auto tr = KesraStudioSidebarPresenter::rows(KesraStudioTab::overview, VexoLanguage::tr, 0, false, 0, 0);
    // Only titles are compared; symbols and badges were checked in English above.
    for (std::size_t i = 0; i < tr.size(); ++i) EXPECT_EQ(tr[i].title, turkish[i]);
    EXPECT_TRUE(tr[0].isSelected);

    // Badges: a running recording counts 1 whatever is saved; nothing counts 0 (no badge).
    struct BadgeCase {
        std::int64_t blackbox;
        bool recording;
        std::int64_t runs;
        std::int64_t alerts;
        std::int64_t blackboxBadge, flightBadge, alertsBadge;
    };
    // The flight badge is 1 while recording, whatever the run count, and the run count otherwise;
    // e.g. {0, true, 12, …} expects 1, and {0, false, 12, …} expects 12.
    const BadgeCase badges[] = {{0, false, 0, 0, 0, 0, 0}, {0, true, 12, 0, 0, 1, 0}, {0, false, 12, 1, 0, 12, 1},
                                {1440, true, 0, 100, 1440, 1, 100}};
    for (const BadgeCase& b : badges) {
        const auto r = KesraStudioSidebarPresenter::rows(KesraStudioTab::overview, VexoLanguage::en, b.blackbox, b.recording,
                                                         b.runs, b.alerts);
        // Rows 4, 5 and 7 are the blackbox, flight recorder and alerts rows in the order checked
        // above.
        EXPECT_EQ(r[4].badge, b.blackboxBadge);
        EXPECT_EQ(r[5].badge, b.flightBadge);
        EXPECT_EQ(r[7].badge, b.alertsBadge);
    }
}

TEST(KesraStudioSidebarPresenter, UptimeNeverFoldsHoursIntoDays) {
    // 90061 s is 25 h 1 min 1 s, written "25:01:01". Under an hour the minutes keep two digits,
    // "59:59", and negative or NaN time reads "00:00".
    const std::pair<double, const char*> cases[] = {
        {0, "Uptime: 00:00"}, {3599, "Uptime: 59:59"}, {3600, "Uptime: 1:00:00"}, {90061, "Uptime: 25:01:01"},
        {-5, "Uptime: 00:00"}, {std::nan(""), "Uptime: 00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(KesraStudioSidebarPresenter::uptimeText(seconds), text) << seconds;
}

}  // namespace
}  // namespace vexo
