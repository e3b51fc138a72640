// The LAN server with real clients: a headless Chromium loads the live page, a Prometheus server
// scrapes three servers, promtool reads the metrics text. Each test skips when its program is not
// installed, and every process it starts listens on, and talks to, loopback only.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Support/Eventually.hpp"
#include "Support/LoopbackHTTP.hpp"
#include "Support/SpawnedProgram.hpp"
#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::bodyOf;
using testing::findProgram;
using testing::freeLoopbackPort;
using testing::httpGet;
using testing::readFile;
using testing::SpawnedProgram;

// Host name, chip and core count make up the header line the page is checked for.
HardwareProfile browserProfile() {
    HardwareProfile p;
    p.chipName = "Core i7";
    p.totalCores = 8;
    p.hostName = "lab-host";
    return p;
}

// The full sample plus a health score, a second fan and one process whose name is HTML markup,
// used to check the page shows that name as text.
SystemKesraSnapshot browserSnapshot() {
    auto s = testing::fullSnapshot();
    s.healthReport.score = 88;
    s.healthReport.statusEN = "Excellent";
    s.thermal.fans.push_back(FanReading{.index = 1, .name = "Right", .currentRPM = 3100, .maxRPM = 6000});
    s.topCPUProcesses = {TopProcessEntry{.pid = 4242,
                                         .name = "<img src=x onerror=alert(1)>",
                                         .cpuPercent = 12.25,
                                         .memoryBytes = 1'500'000}};
    return s;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LANServerInBrowser, LivePageShowsTheSnapshotAndKeepsNamesAsText) {
    // findProgram gives an empty path when the program is not installed, and the test skips then.
    const std::string chromium = findProgram("chromium");
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";

    LANTelemetryServer server;
    const std::uint16_t port = freeLoopbackPort();
    // The server is started and given one snapshot before the browser opens the page.
    server.start(port);
    server.update(browserProfile(), browserSnapshot(), TemperatureUnit::celsius, std::nullopt);

    testing::TempDir dir;
    const fs::path dom = dir.path() / "dom.html";
    // --dump-dom writes the page's DOM after its scripts ran into dom.html; --virtual-time-budget
    // lets 4000 ms of page time pass so polling can run; the browser profile lives in the
    // temporary folder.
    SpawnedProgram browser({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + (dir.path() / "profile").string(), "--virtual-time-budget=4000",
                   "--dump-dom", "http://127.0.0.1:" + std::to_string(port) + "/"},
                  dom);
    ASSERT_TRUE(browser.started());
    // The browser must exit with status 0 within 90 s; on failure the first 2000 characters of its
    // output are shown.
    ASSERT_EQ(browser.wait(90s), 0) << readFile(dom).substr(0, 2000);
    const std::string page = readFile(dom);

    EXPECT_TRUE(contains(page, "id=\"hwInfo\">lab-host \u2022 Core i7 (8 Core)<")) << page;
    EXPECT_TRUE(contains(page, "id=\"healthPill\">Kesra 88 \u2022 Excellent<"));
    EXPECT_TRUE(contains(page, "id=\"cpuVal\">32%<"));
    EXPECT_TRUE(contains(page, "id=\"cpuSub\">P 3.20 GHz \u00B7 E 2.06 GHz<"));
    EXPECT_TRUE(contains(page, "id=\"tmpVal\">61.5\u00B0C<"));
    EXPECT_TRUE(contains(page, "id=\"tmpSub\">GPU 55\u00B0C \u2022 SSD 41\u00B0C<"));
    EXPECT_TRUE(contains(page, "id=\"fanSub\">2400 RPM / 3100 RPM<"));
    EXPECT_TRUE(contains(page, "id=\"netSub\">867 Mbps \u2022 -62 dBm \u2022 SSD 97% (2.5 TBW)<"));
    EXPECT_TRUE(contains(page, "id=\"pwrVal\">18.5 W<"));
    // Two or more polls drew the curves.
    EXPECT_TRUE(contains(page, "id=\"cpuLine\" points=\"0.0,"));
    // The process name is text: escaped in the DOM, never an element.
    EXPECT_TRUE(contains(page, "&lt;img src=x onerror=alert(1)&gt; (PID 4242)"));
    // No img element appears anywhere in the DOM.
    EXPECT_FALSE(contains(page, "<img"));
}

/// promtool's verdict on a metrics text: "" when it accepts it, else its complaints.
std::string promtoolComplaints(const std::string& promtool, const std::string& text, const testing::TempDir& dir) {
    const fs::path input = dir.path() / "metrics.txt";
    const fs::path output = dir.path() / "promtool.txt";
    std::ofstream(input, std::ios::binary) << text;
    // promtool reads the metrics text from the input file and writes its findings to the output
    // file.
    SpawnedProgram check({promtool, "check", "metrics"}, output, input);
    const int status = check.wait(30s);
    const std::string said = readFile(output);
    if (status == 0) return {};
    // Exit 3 means the text parsed and only the style linter found something. The findings let
    // through are the naming conventions that the published metric names predate (units written
    // "bytes_per_sec" and "ms", a gauge ending in "_total" or "_count"); renaming would break every
    // dashboard and alert built on them. Any other finding fails.
    if (status == 3) {
        static const char* const namingRules[] = {
            " metric names should not contain abbreviated units",
            " non-counter metrics should not have \"_total\" suffix",
            " non-histogram and non-summary metrics should not have \"_count\" suffix",
        };
        std::stringstream lines(said);
        std::string line;
        // With status 3, the text passes only if every nonempty line matches one of the listed
        // naming rules.
        bool onlyNaming = true;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            bool known = false;
            for (const char* rule : namingRules) known = known || contains(line, rule);
            onlyNaming = onlyNaming && known;
        }
        if (onlyNaming) return {};
    }
    // Any other status, or any other finding, is returned with the status for the failure message.
    return "status " + std::to_string(status) + ": " + said;
}

TEST(LANServerWithPrometheus, FleetOfThreeIsScrapedAndTheTextPassesPromtool) {
    const std::string prometheus = findProgram("prometheus");
    const std::string promtool = findProgram("promtool");
    if (prometheus.empty() || promtool.empty()) GTEST_SKIP() << "prometheus is not installed";

    testing::TempDir dir;
    // Three servers on the real engine.
    std::vector<std::uint16_t> ports;
    std::vector<std::unique_ptr<SpawnedProgram>> servers;
    // Each of three server processes gets its own free port and log, and the loop waits up to 15
    // s, polling every 200 ms, until its /metrics holds a health score line before starting the
    // next.
    for (int i = 0; i < 3; ++i) {
        ports.push_back(freeLoopbackPort());
        servers.push_back(std::make_unique<SpawnedProgram>(
            std::vector<std::string>{VEXO_LAN_SERVER_PATH, "--port", std::to_string(ports.back()), "--interval", "0.5"},
            dir.path() / ("server" + std::to_string(i) + ".log")));
        ASSERT_TRUE(servers.back()->started());
        ASSERT_TRUE(test::eventually(
            [&] { return contains(bodyOf(httpGet(ports.back(), "/metrics", 2s)), "\nvexokesra_health_score "); },
            15s, 200ms))
            << readFile(dir.path() / ("server" + std::to_string(i) + ".log"));
    }

    // The text promtool reads: one live server's, and the formatter's on a sample with every source.
    EXPECT_EQ(promtoolComplaints(promtool, bodyOf(httpGet(ports[0], "/metrics")), dir), "");
    EXPECT_EQ(promtoolComplaints(promtool,
                                 LANTelemetryServer::buildPrometheusMetrics(browserProfile(), browserSnapshot()), dir),
              "");
    // A text with an unclosed label quote must be rejected, which shows the check can fail.
    EXPECT_NE(promtoolComplaints(promtool, "# TYPE vexokesra_info gauge\nvexokesra_info{chip=\"x} 1\n", dir), "");

    const std::uint16_t apiPort = freeLoopbackPort();
    std::ofstream config(dir.path() / "prometheus.yml");
    // A 1 s scrape interval and timeout let all three targets appear in query results quickly.
    config << "global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
              "scrape_configs:\n  - job_name: vexokesra\n    static_configs:\n      - targets: [";
    // Targets are joined with commas, with none before the first.
    for (std::size_t i = 0; i < ports.size(); ++i) config << (i ? ", " : "") << "'127.0.0.1:" << ports[i] << "'";
    config << "]\n";
    config.close();
    SpawnedProgram scraper({prometheus, "--config.file=" + (dir.path() / "prometheus.yml").string(),
                   "--storage.tsdb.path=" + (dir.path() / "data").string(),
                   "--web.listen-address=127.0.0.1:" + std::to_string(apiPort), "--log.level=warn"},
                  dir.path() / "prometheus.log");
    ASSERT_TRUE(scraper.started());

    std::set<std::string> instances;
    // Queries the API every 200 ms for up to 60 s until the result holds three distinct instance
    // labels.
    const bool scraped = test::eventually(
        [&] {
            const std::string answer = bodyOf(httpGet(apiPort, "/api/v1/query?query=vexokesra_health_score", 2s));
            // The non-throwing parse turns an empty or partial answer during start-up into a
            // discarded value and another try.
            const auto reply = nlohmann::json::parse(answer, nullptr, false);
            if (reply.is_discarded() || reply.value("status", "") != "success") return false;
            instances.clear();
            for (const auto& series : reply["data"]["result"]) {
                instances.insert(series["metric"].value("instance", ""));
            }
            return instances.size() == 3;
        },
        60s, 200ms);
    EXPECT_TRUE(scraped) << readFile(dir.path() / "prometheus.log");
    // Each server's address appears exactly once.
    for (const std::uint16_t p : ports) EXPECT_EQ(instances.count("127.0.0.1:" + std::to_string(p)), 1u) << p;

    scraper.terminate();
    // Each server must exit with status 0 when terminated.
    for (auto& s : servers) EXPECT_EQ(s->terminate(), 0);
}

}  // namespace
}  // namespace vexo
