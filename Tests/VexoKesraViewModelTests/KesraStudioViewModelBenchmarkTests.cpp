/*
 * Tests the thermal benchmark's countdown, its temperature guard and its stop, the LAN portal
 * address and its QR code, the QR image builder on its own, and the reset of session statistics
 * together with the alert glow. The harness's shape callback sets fields on every sample the fake
 * source produces, and its manual queue runs timers and posted work only when the test advances or
 * drains it, so time moves only where a test says so. The benchmark fake records each start and
 * each stop, and it reports the load as finished only when the test calls finish().
 */
#include <gtest/gtest.h>

#include <net/if.h>

#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"
#include "VexoKesraCore/Readers/NetworkTelemetryReader.hpp"
#include "VexoKesraApp/ViewModels/QRCodeImage.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(KesraStudioViewModelBenchmark, CountsDownOnTheClockAndEndsWithTheLoadSilently) {
    test::ViewModelHarness harness;
    double celsius = 71;
    // The lambda holds celsius by reference, so changing the variable changes every later sample.
    harness.shape = [&](SystemKesraSnapshot& sample) {
        sample.thermal.cpuAverageCelsius = celsius;
        sample.silicon.pCoreMHz = 3200;
    };
    auto& model = harness.make();
    // Runs the first sample, so that the peaks below start from its values.
    harness.queue->drain();

    model.startThermalBenchmark(120);
    EXPECT_TRUE(model.isBenchmarkRunning());
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 120);
    // Peaks are seeded from the current snapshot at the start, before any further sample.
    EXPECT_EQ(model.benchmarkPeakTempC(), 71);
    EXPECT_EQ(model.benchmarkPeakMHz(), 3200);
    EXPECT_EQ(model.toastMessage(), "Thermal Kesra Benchmark started (120s • 102°C safety guard)");
    ASSERT_EQ(harness.benchmark->starts.size(), 1u);
    // The fake records the pair it was started with; a single start is expected.
    EXPECT_EQ(harness.benchmark->starts[0], (std::pair<std::int64_t, double>{8, 120}));

    // A start while running changes nothing.
    model.startThermalBenchmark(15);
    EXPECT_EQ(harness.benchmark->starts.size(), 1u);
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 120);

    // The countdown drops only once a full second has passed: 999 ms leaves 120, one more
    // millisecond gives 119, and 59 s after that give 60.
    harness.queue->advance(999ms);
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 120);
    harness.queue->advance(1ms);
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 119);
    harness.queue->advance(59s);
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 60);

    // The load ends at its own limit, reported from its thread: the countdown is cut to 0.
    harness.queue->advance(KesraStudioViewModel::toastDuration);
    // Completion is reported from the load's thread; the model changes only when the drain runs
    // what was posted, as the next three lines check.
    harness.benchmark->finish();
    EXPECT_TRUE(model.isBenchmarkRunning());
    harness.queue->drain();
    EXPECT_FALSE(model.isBenchmarkRunning());
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 0);
    EXPECT_EQ(model.benchmarkPeakTempC(), 71);
    EXPECT_EQ(model.toastMessage(), std::nullopt);

    // Nothing runs: stopping shows nothing.
    model.stopThermalBenchmark();
    EXPECT_EQ(model.toastMessage(), std::nullopt);
    // Neither a stop nor a toast is sent when no run is active.
    EXPECT_EQ(harness.benchmark->stops, 0);
}

TEST(KesraStudioViewModelBenchmark, TheGuardStopsTheRunWithAnErrorToastAndNothingFollows) {
    test::ViewModelHarness harness;
    double celsius = 95;
    harness.shape = [&](SystemKesraSnapshot& sample) { sample.thermal.cpuAverageCelsius = celsius; };
    auto& model = harness.make();
    // 350 ms brings the first sample, so the run starts from a reading of 95.
    harness.queue->advance(350ms);

    model.startThermalBenchmark(30);
    harness.queue->advance(3s);
    // Three whole seconds of a 30 s run leave 27.
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 27);
    EXPECT_TRUE(model.isBenchmarkRunning());

    // Just below the guard: the run goes on.
    celsius = 101.9;
    model.sampleNow();
    harness.queue->drain();
    EXPECT_TRUE(model.isBenchmarkRunning());
    // The guard trips at 102 itself, not only above it.
    celsius = 102;
    model.sampleNow();
    harness.queue->drain();
    EXPECT_FALSE(model.isBenchmarkRunning());
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 0);
    // The reading that tripped the guard still counts toward the peak.
    EXPECT_EQ(model.benchmarkPeakTempC(), 102);
    EXPECT_EQ(harness.benchmark->stops, 1);
    EXPECT_EQ(model.toastMessage(), "Thermal safety cutoff triggered (≥ 102°C)");
    EXPECT_TRUE(model.toastIsError());

    // The load's completion and a stop that follow show nothing further.
    harness.benchmark->finish();
    model.stopThermalBenchmark();
    harness.queue->drain();
    EXPECT_EQ(model.toastMessage(), "Thermal safety cutoff triggered (≥ 102°C)");
    EXPECT_EQ(harness.benchmark->stops, 1);
}

TEST(KesraStudioViewModelBenchmark, StoppingEndsTheRunAndTheCountdown) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // The start and stop toasts are checked in Turkish.
    model.setLanguage(VexoLanguage::tr);
    model.startThermalBenchmark(15);
    EXPECT_EQ(model.toastMessage(), "Termal Velin Testi başladı (15sn • 102°C güvenlik koruması)");
    // The default sample has no CPU temperature, so no peak is set.
    EXPECT_EQ(model.benchmarkPeakTempC(), std::nullopt);
    model.stopThermalBenchmark();
    EXPECT_EQ(harness.benchmark->stops, 1);
    EXPECT_FALSE(model.isBenchmarkRunning());
    EXPECT_EQ(model.toastMessage(), "Termal Velin Testi durduruldu");
    // After a stop, time passing leaves the countdown at 0.
    harness.queue->advance(5s);
    EXPECT_EQ(model.benchmarkRemainingSeconds(), 0);
}

TEST(KesraStudioViewModelLANPortal, TheAddressIsThePhysicalInterfacesOne) {
    using Entry = platform::NetworkInterfaceSource::Entry;
    using Kind = platform::NetworkInterfaceSource::Kind;
    using Family = platform::NetworkInterfaceSource::Family;
    auto interfaces = std::make_shared<platform::FakeNetworkInterfaceSource>();
    // Every entry gets IFF_UP and IFF_RUNNING on top of its own flags, so only the loopback flag
    // and the kind tell them apart.
    auto entry = [](const char* name, unsigned flags, Family family, std::optional<std::string> address, Kind kind) {
        Entry item;
        item.name = name;
        item.flags = flags | IFF_UP | IFF_RUNNING;
        item.family = family;
        item.address = std::move(address);
        item.kind = kind;
        return item;
    };
    // The link entry for the wireless interface carries its counters and marks it primary; its
    // inet entry below holds the address expected later.
    auto wireless = entry("wlp2s0", 0, Family::link, std::nullopt, Kind::wiredOrWireless);
    wireless.counters = platform::NetworkInterfaceSource::LinkCounters{5000, 700};
    wireless.isPrimary = true;
    // Loopback and docker addresses are present as well, but the portal must use the wireless
    // interface's 192.168.1.23.
    interfaces->next = std::vector<Entry>{
        entry("lo", IFF_LOOPBACK, Family::inet, "127.0.0.1", Kind::other),
        entry("docker0", 0, Family::inet, "172.17.0.1", Kind::other),
        entry("wlp2s0", 0, Family::inet, "192.168.1.23", Kind::wiredOrWireless),
        entry("docker0", 0, Family::link, std::nullopt, Kind::other),
        wireless,
    };
    NetworkTelemetryReader reader(interfaces);

    test::ViewModelHarness harness;
    bool connected = false;
    harness.shape = [&](SystemKesraSnapshot& sample) {
        if (connected) sample.network = reader.sample(std::chrono::steady_clock::now());
    };
    auto& model = harness.make();
    harness.queue->drain();
    EXPECT_EQ(model.lanPortalURLString(), "http://127.0.0.1:48620");
    EXPECT_EQ(model.prometheusMetricsURLString(), "http://127.0.0.1:48620/metrics");

    connected = true;
    model.sampleNow();
    harness.queue->drain();
    // Changing the port in the configuration shows up in both URLs at once.
    model.updateConfig([](KesraAppConfiguration& config) { config.lanPortalPort = 9100; });
    EXPECT_EQ(model.lanPortalURLString(), "http://192.168.1.23:9100");
    EXPECT_EQ(model.prometheusMetricsURLString(), "http://192.168.1.23:9100/metrics");
}

TEST(KesraStudioViewModelLANPortal, TheQRCodeReadsBackAsTheAddress) {
    // Skipped rather than failed when the decoder the check needs is not installed.
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    test::ViewModelHarness harness;
    harness.shape = [](SystemKesraSnapshot& sample) { sample.network.localIPAddress = "10.20.30.40"; };
    auto& model = harness.make();
    harness.queue->drain();

    const auto image = model.lanPortalQRImage(112);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(112, 112));
    const auto file = harness.dir / "qr.png";
    ASSERT_TRUE(image->save(QString::fromStdString(file.string()), "PNG"));

    const std::string command = "zbarimg --quiet --raw '" + file.string() + "'";
    // pclose is the deleter, so the pipe is closed on every path out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    ASSERT_TRUE(pipe);
    std::string decoded;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) decoded += buffer;
    // With --raw the decoder prints the encoded text and a newline, nothing else.
    EXPECT_EQ(decoded, "http://10.20.30.40:48620\n");
}

TEST(QRCodeImage, IsExactlyTheSideAskedForOrEmpty) {
    const std::string address = "http://192.168.1.23:48620";  // 25 modules, 33 with the quiet zone
    struct Case {
        double side;
        int pixels;  // 0: an empty image
    };
    // Sides are rounded down to whole pixels (112.4 gives 112); any side that rounds to no pixels,
    // is not a number, or is too large gives an empty image, not a missing one.
    const Case cases[] = {
        {112, 112}, {112.4, 112}, {66, 66}, {33, 33}, {20, 20}, {1, 1},  // below a pixel per module: merged
        {0.4, 0},   {0, 0},       {-5, 0},  {std::nan(""), 0},
        {3e8, 0},   // a valid side whose image can't be made
        {1e12, 0},  // beyond any image
    };
    for (const Case& c : cases) {
        const auto image = QRCodeImage::make(address, c.side);
        ASSERT_TRUE(image.has_value()) << c.side;
        if (c.pixels == 0) {
            EXPECT_TRUE(image->isNull()) << c.side;
            continue;
        }
        EXPECT_EQ(image->size(), QSize(c.pixels, c.pixels)) << c.side;
        // White quiet zone at the corner; the finder pattern's dark ring just inside it.
        EXPECT_EQ(qGray(image->pixel(0, 0)), 255) << c.side;
        // The rounded-up value of 4 × pixels / 33, the first pixel of module 4 when 33 modules
        // share the side; for 112 that is 480 / 33 = 14.
        const int finder = (4 * c.pixels + 32) / 33;  // the first pixel of module 4
        // Below 33 pixels modules merge, so no pixel surely lies on the finder ring.
        if (c.pixels >= 33) {
            EXPECT_EQ(qGray(image->pixel(finder, finder)), 0) << c.side;
        }
    }
    // At two pixels per module every module is a 2 × 2 block.
    const auto doubled = QRCodeImage::make(address, 66);
    for (int y = 0; y < 66; y += 2) {
        for (int x = 0; x < 66; x += 2) {
            const QRgb module = doubled->pixel(x, y);
            ASSERT_EQ(doubled->pixel(x + 1, y), module);
            ASSERT_EQ(doubled->pixel(x, y + 1), module);
            ASSERT_EQ(doubled->pixel(x + 1, y + 1), module);
        }
    }
}

TEST(KesraStudioViewModelStatistics, ResetAndClearAndTheGlow) {
    test::ViewModelHarness harness;
    double celsius = 91;
    harness.shape = [&](SystemKesraSnapshot& sample) { sample.thermal.cpuAverageCelsius = celsius; };
    auto config = KesraAppConfiguration::makeDefault();
    // Samples at 91 °C exceed this threshold, so an alert fires.
    config.alerts.highCPUTempCelsius = 90;
    auto& model = harness.make();
    model.setConfig(config);
    // The first sample at 350 ms and more in the next 1.5 s, enough for history and an alert.
    harness.queue->advance(350ms + 1500ms);
    ASSERT_FALSE(model.history().empty());
    ASSERT_FALSE(model.alerts().empty());
    const auto alertCount = model.alerts().size();
    EXPECT_TRUE(model.isAlertGlowActive());

    // The reset clears history, sensor statistics and the session summary but keeps the alerts.
    model.resetSessionStats();
    EXPECT_TRUE(model.history().empty());
    EXPECT_TRUE(model.sensorStats().empty());
    EXPECT_EQ(model.sessionSummary(), SessionTelemetrySummary{});
    EXPECT_EQ(model.alerts().size(), alertCount);
    EXPECT_EQ(model.toastMessage(), "Session telemetry statistics reset");

    // Cleared, the same alert fires again at the next sample, cooldown or not.
    model.clearAlerts();
    EXPECT_TRUE(model.alerts().empty());
    model.sampleNow();
    harness.queue->drain();
    EXPECT_EQ(model.alerts().size(), alertCount);

    struct Case {
        std::optional<double> celsius;
        SystemThermalState state;
        MemoryPressureLevel pressure;
        bool glows;
    };
    // 90 glows because the threshold is reached at equality, 89.9 does not even with a fair
    // thermal state and warning pressure, and with no temperature a serious or critical thermal
    // state or critical memory pressure glows on its own.
    const Case cases[] = {
        {90, SystemThermalState::nominal, MemoryPressureLevel::normal, true},
        {89.9, SystemThermalState::fair, MemoryPressureLevel::warning, false},
        {std::nullopt, SystemThermalState::nominal, MemoryPressureLevel::normal, false},
        {std::nullopt, SystemThermalState::serious, MemoryPressureLevel::normal, true},
        {std::nullopt, SystemThermalState::critical, MemoryPressureLevel::normal, true},
        {std::nullopt, SystemThermalState::nominal, MemoryPressureLevel::critical, true},
    };
    for (const auto& item : cases) {
        harness.shape = [&](SystemKesraSnapshot& sample) {
            sample.thermal.cpuAverageCelsius = item.celsius;
            sample.thermal.systemState = item.state;
            sample.memory.pressureLevel = item.pressure;
        };
        // Each case needs a fresh sample taken under its own shape.
        model.sampleNow();
        harness.queue->drain();
        EXPECT_EQ(model.isAlertGlowActive(), item.glows) << (item.celsius ? *item.celsius : -1);
    }
}

}  // namespace
}  // namespace vexo
