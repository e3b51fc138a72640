/*
 * Checks the menu-bar picture renderer. It covers the wide tray picture's layout, the metric cells
 * built from a sample and the settings, and their colours. It also covers scaling, the mini
 * sparkline, the chip drawn for a panel of unknown appearance, and the square per-metric pictures.
 * Each test starts from a calm sample and a configuration whose memory format and temperature unit
 * are fixed, so a case changes only what it names. Cell checks compare buildCells output directly;
 * picture checks render an image and read its alpha through inkOf and alphaAt.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"

using namespace vexo;

namespace {

using Renderer = MenuBarBitmapRenderer;

// Every reading is calm: 10 % CPU, 8 of 16 GB used (50 %), normal pressure, 5 % GPU and 50 °C.
// Clock, fans, power and battery are emptied, so those metrics have no figure unless a case sets
// one, and all byte rates are zero.
SystemKesraSnapshot quietSnapshot() {
    SystemKesraSnapshot snapshot = SystemKesraSnapshot::placeholder(Date{});
    snapshot.cpu.userPercent = 10;
    snapshot.cpu.systemPercent = 0;
    snapshot.cpu.nicePercent = 0;
    snapshot.memory.totalBytes = 16'000'000'000;
    snapshot.memory.usedBytes = 8'000'000'000;
    snapshot.memory.pressureLevel = MemoryPressureLevel::normal;
    snapshot.gpu.deviceUtilizationPercent = 5;
    snapshot.silicon = {};
    snapshot.thermal.cpuAverageCelsius = 50;
    snapshot.thermal.fans = {};
    snapshot.power = {};
    snapshot.battery = {};
    snapshot.disk.readBytesPerSec = 0;
    snapshot.disk.writeBytesPerSec = 0;
    snapshot.network.downloadBytesPerSec = 0;
    snapshot.network.uploadBytesPerSec = 0;
    return snapshot;
}

// Memory shows as a percent and temperature in Celsius, so the expected values in the tables hold
// unless a case overrides these settings.
KesraAppConfiguration configWith(TrayDisplayStyle style, std::vector<KesraMetricKind> metrics, bool brand = true,
                                 bool semantic = true) {
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    config.tray.style = style;
    config.tray.enabledMetrics = std::move(metrics);
    config.tray.showBrandIcon = brand;
    config.tray.useSemanticColors = semantic;
    config.memoryDisplayFormat = MemoryDisplayFormat::percent;
    config.temperatureUnit = TemperatureUnit::celsius;
    return config;
}

std::vector<KesraMetricKind> everyMetric() {
    const auto all = allCases<KesraMetricKind>();
    return {all.begin(), all.end()};
}

/// Where the ink lies (pixels at least a quarter opaque): its first and last row and column.
struct Ink {
    // A value of -1 marks an edge where no pixel met the threshold. top is set by the first ink
    // pixel found, so top alone decides emptiness.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;

    bool isEmpty() const { return top < 0; }
    int rows() const { return isEmpty() ? 0 : bottom - top + 1; }
};

/// The ink of the picture's rows `firstRow` to `lastRow` (every row by default), in the picture's
/// coordinates.
Ink inkOf(const QImage& picture, int firstRow = 0, int lastRow = -1) {
    // Converting to one fixed format lets qAlpha read every source format the same way.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    // A negative lastRow means through the picture's last row. Rows are scanned top to bottom, so
    // the first hit sets top and each later hit moves bottom down.
    for (int y = firstRow; y <= (lastRow < 0 ? image.height() - 1 : lastRow); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // 64 of 255 is the quarter-opaque threshold, so fainter antialiasing does not count as
            // ink.
            if (qAlpha(image.pixel(x, y)) < 64) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            // left starts at -1, so the first hit is taken as it is; after that both side edges
            // only widen.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

/// A sample with a figure for every metric, the widest where it matters ("100" per cent).
SystemKesraSnapshot sampleWithEveryFigure() {
    // Adds a clock, a fan, network rates and a battery so every metric produces a cell. 100 % CPU
    // gives the widest percentage.
    SystemKesraSnapshot snapshot = quietSnapshot();
    snapshot.cpu.userPercent = 100;
    snapshot.silicon.pCoreMHz = 2400;
    snapshot.network.downloadBytesPerSec = 1'250'000;
    snapshot.network.uploadBytesPerSec = 999'600;
    snapshot.battery.hasBattery = true;
    snapshot.battery.chargePercent = 100;
    snapshot.battery.systemLoadWatts = 12;
    snapshot.thermal.fans = {FanReading{.id = 0, .name = "Fan", .currentRPM = 2450}};
    return snapshot;
}

// The fields in order are label, value, colour and minimum width.
Renderer::MetricCell cell(std::string label, std::string value, QColor color, double minWidth) {
    return {std::move(label), std::move(value), std::move(color), minWidth};
}

// Reads the alpha of the stored pixel at pixel, not point, coordinates.
int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

}  // namespace

class MenuBarBitmapRendererTests : public QObject {
    Q_OBJECT
private slots:
    // Fixed-width styles place cells by their minimum widths, 27 + 25 = 52 here. In stackedPro the
    // first cell starts at 22 with the brand and at 3 without, and the second at 22 + 27 + 7 = 56,
    // so cells sit 7 apart. The unbranded width, 65, is the branded 84 less 19.
    void stackedAndSparklineWidthsFollowTheCells() {
        const std::vector<Renderer::MetricCell> cells = {cell("CPU", "42%", Qt::white, 27),
                                                         cell("TMP", "51°", Qt::white, 25)};
        const Renderer::Layout branded = Renderer::layout(TrayDisplayStyle::stackedPro, cells, true);
        QCOMPARE(branded.width, 84.0);  // ceil(19 + 52 + 7 + 6)
        QCOMPARE(branded.cellX, (std::vector<double>{22, 56}));
        const Renderer::Layout plain = Renderer::layout(TrayDisplayStyle::stackedPro, cells, false);
        QCOMPARE(plain.width, 65.0);
        QCOMPARE(plain.cellX.front(), 3.0);

        // sparklinePro puts a 28-point sparkline at 21 (3 unbranded) and the first cell 6 after
        // it, at 21 + 28 + 6 = 55. The second cell follows at 55 + 27 + 7 = 89.
        const Renderer::Layout sparkline = Renderer::layout(TrayDisplayStyle::sparklinePro, cells, true);
        QCOMPARE(sparkline.width, 117.0);  // ceil(18 + 28 + 6 + 52 + 7 + 6)
        QCOMPARE(sparkline.sparklineX, 21.0);
        QCOMPARE(sparkline.cellX, (std::vector<double>{55, 89}));
        QCOMPARE(Renderer::layout(TrayDisplayStyle::sparklinePro, cells, false).sparklineX, 3.0);

        // The inline style measures its texts: whole-point cells, 8 apart, never the fixed widths.
        const Renderer::Layout inlined = Renderer::layout(TrayDisplayStyle::compactInline, cells, true);
        QCOMPARE(inlined.cellX.front(), 22.0);
        QCOMPARE(inlined.cellX[1], 22 + inlined.cellWidth[0] + 8);
        for (double w : inlined.cellWidth) QVERIFY(w > 10 && w == std::ceil(w));
        // The total is the 19-point brand, both measured cells, the 8-point gap and 6 more,
        // rounded up to a whole point.
        QCOMPARE(inlined.width, std::ceil(19 + inlined.cellWidth[0] + inlined.cellWidth[1] + 8 + 6));

        // The rendered picture has the laid-out size, in points and (at scale 1) in pixels.
        const KesraAppConfiguration config =
            configWith(TrayDisplayStyle::stackedPro, {KesraMetricKind::cpu, KesraMetricKind::temperature});
        // At the default scale of 1 the image has as many pixels as the layout has points: 84 × 22
        // for these two cells.
        const Renderer::Image image = Renderer::render(quietSnapshot(), {}, config, {}, false, true);
        QCOMPARE(image.pointSize(), QSizeF(84, 22));
        QCOMPARE(image.image.size(), QSize(84, 22));
    }

    // In every case no cell is left to draw, so with the brand setting on or off the picture
    // shrinks to a 24 × 22 slot holding only the brand mark.
    void brandOnlyPictureWhenNoCellIsDrawn() {
        struct Case {
            const char* name;
            TrayDisplayStyle style;
            std::vector<KesraMetricKind> metrics;
        };
        const std::vector<Case> cases = {
            {"iconOnly with every metric", TrayDisplayStyle::iconOnly, everyMetric()},
            {"no metric enabled", TrayDisplayStyle::stackedPro, {}},
            {"only metrics without a reading", TrayDisplayStyle::sparklinePro,
             {KesraMetricKind::clock, KesraMetricKind::virtualMemory, KesraMetricKind::fan, KesraMetricKind::power,
              KesraMetricKind::battery}},
        };
        for (const Case& c : cases) {
            for (bool brand : {true, false}) {
                const Renderer::Image image =
                    Renderer::render(quietSnapshot(), {}, configWith(c.style, c.metrics, brand), {}, false, true);
                QVERIFY2(image.image.size() == QSize(24, 22), c.name);
                // The mark is drawn even with the brand icon switched off.
                QVERIFY2(alphaAt(image.image, 4, 10) > 128, c.name);
                // Pixel (21, 2) lies to the right of the mark and above it, and must stay clear.
                QVERIFY2(alphaAt(image.image, 21, 2) == 0, c.name);
            }
        }
    }

    void cellsFollowTheTable() {
        // The dark-panel inks, matching the dark flag that buildCells receives below.
        const Renderer::Colors& ink = Renderer::Colors::forAppearance(true);
        using Snapshot = std::function<void(SystemKesraSnapshot&)>;
        using Config = std::function<void(KesraAppConfiguration&)>;
        using Summary = std::function<void(VexoVirtualMemorySummary&)>;
        // Each case edits the quiet sample, and optionally the configuration and the
        // virtual-memory summary, then names the one cell expected or none. memra is passed to
        // buildCells as its fourth argument; false makes the virtual-memory case give no cell.
        struct Case {
            const char* name;
            KesraMetricKind metric;
            Snapshot snapshot;
            std::optional<Renderer::MetricCell> expected;  // absent: no cell
            Config config = {};
            Summary summary = {};
            bool memra = true;
        };
        // Wraps a cell in an optional so a case can equally hold nullopt for no cell.
        auto expect = [](const char* label, const char* value, const QColor& color, double width) {
            return std::optional(cell(label, value, color, width));
        };
        // CPU adds user and system time, so 10 + 60 gives 70 and amber. 69.9 shows rounded as 70%
        // but is coloured by the unrounded value. CPU is held to 100 while GPU shows 104. The
        // clock prefers the P cores: 3412 MHz shows as 3.4G. 88 °C is 88 × 9 / 5 + 32 = 190.4,
        // shown as 190. At 71.9 °C the figure reads 72 yet stays teal, since the colour uses the
        // raw value.
        const std::vector<Case> cases = {
            {"cpu 69.9 % rounds up but stays calm", KesraMetricKind::cpu, [](auto& s) { s.cpu.userPercent = 69.9; },
             expect("CPU", "70%", ink.calmInk, 27)},
            {"cpu 70 % amber", KesraMetricKind::cpu, [](auto& s) { s.cpu.systemPercent = 60; },
             expect("CPU", "70%", ink.warningAmber, 27)},
            {"cpu clamped to 100 %", KesraMetricKind::cpu, [](auto& s) { s.cpu.userPercent = 150; },
             expect("CPU", "100%", ink.dangerRed, 27)},
            {"clock from the P cores", KesraMetricKind::clock,
             [](auto& s) { s.silicon.pCoreMHz = 3412; s.silicon.eCoreMHz = 2100; },
             expect("GHZ", "3.4G", ink.clockTeal, 29)},
            {"clock from the E cores", KesraMetricKind::clock, [](auto& s) { s.silicon.eCoreMHz = 2140; },
             expect("GHZ", "2.1G", ink.clockTeal, 29)},
            {"no clock", KesraMetricKind::clock, [](auto&) {}, std::nullopt},
            {"memory warning", KesraMetricKind::memory,
             [](auto& s) { s.memory.pressureLevel = MemoryPressureLevel::warning; },
             expect("RAM", "50%", ink.warningAmber, 27)},
            {"memory critical in GB", KesraMetricKind::memory,
             [](auto& s) { s.memory.pressureLevel = MemoryPressureLevel::critical; },
             expect("RAM", "8.0G", ink.dangerRed, 33),
             [](auto& c) { c.memoryDisplayFormat = MemoryDisplayFormat::usedGB; }},
            {"memory both", KesraMetricKind::memory, [](auto&) {}, expect("RAM", "8G\u00B750%", ink.calmInk, 46),
             [](auto& c) { c.memoryDisplayFormat = MemoryDisplayFormat::both; }},
            {"virtual memory on swap", KesraMetricKind::virtualMemory, [](auto&) {},
             expect("VRAM", "25%", ink.signalCyan, 28), {},
             [](auto& v) { v.swapTotalBytes = 4'000'000'000; v.swapUsedBytes = 1'000'000'000; }},
            {"virtual memory with nothing allocated", KesraMetricKind::virtualMemory, [](auto&) {},
             expect("VRAM", "0%", ink.signalCyan, 28)},
            {"virtual memory on a pool, both", KesraMetricKind::virtualMemory, [](auto&) {},
             expect("VRAM", "2.5G\u00B731%", ink.poolViolet, 48),
             [](auto& c) { c.memoryDisplayFormat = MemoryDisplayFormat::both; },
             [](auto& v) {
                 // With an active pool the cell turns pool violet and reports actual disk bytes
                 // against virtual bytes: 2.5 / 8 = 31.25 %, shown as 31%.
                 v.activeDiskPoolCount = 1; v.diskPoolVirtualBytes = 8'000'000'000;
                 v.diskPoolActualDiskBytes = 2'500'000'000;
             }},
            {"virtual memory critical", KesraMetricKind::virtualMemory, [](auto&) {},
             expect("VRAM", "1.0G", ink.dangerRed, 34),
             [](auto& c) { c.memoryDisplayFormat = MemoryDisplayFormat::usedGB; },
             [](auto& v) {
                 // A "critical" pressure string turns the cell red. With no swap or pool set, the
                 // 1.0G figure matches the one RAM disk's 1,000,000,000 bytes.
                 v.pressureLevel = "critical"; v.mountedRAMDiskCount = 1; v.ramDiskTotalBytes = 1'000'000'000;
             }},
            {"virtual memory without VexoMemra", KesraMetricKind::virtualMemory, [](auto&) {}, std::nullopt, {}, {},
             false},
            {"no temperature", KesraMetricKind::temperature, [](auto& s) { s.thermal = {}; },
             expect("TMP", "--", ink.calmInk, 25)},
            {"71.9 °C shows 72 in teal", KesraMetricKind::temperature,
             [](auto& s) { s.thermal.cpuAverageCelsius = 71.9; }, expect("TMP", "72°", ink.clockTeal, 25)},
            {"72 °C amber", KesraMetricKind::temperature, [](auto& s) { s.thermal.cpuAverageCelsius = 72; },
             expect("TMP", "72°", ink.warningAmber, 25)},
            {"88 °C red in Fahrenheit", KesraMetricKind::temperature,
             [](auto& s) { s.thermal.cpuAverageCelsius = 88; }, expect("TMP", "190°", ink.dangerRed, 25),
             [](auto& c) { c.temperatureUnit = TemperatureUnit::fahrenheit; }},
            {"gpu 104 % unclamped", KesraMetricKind::gpu, [](auto& s) { s.gpu.deviceUtilizationPercent = 104; },
             expect("GPU", "104%", ink.dangerRed, 27)},
            {"fan 999.4", KesraMetricKind::fan, [](auto& s) { s.thermal.fans = {FanReading{.currentRPM = 999.4}}; },
             expect("FAN", "999", ink.primaryInk, 28)},
            {"fan 999.6", KesraMetricKind::fan,
             [](auto& s) { s.thermal.fans = {FanReading{.currentRPM = 400}, FanReading{.currentRPM = 999.6}}; },
             expect("FAN", "1000", ink.primaryInk, 28)},
            {"fan 1000", KesraMetricKind::fan, [](auto& s) { s.thermal.fans = {FanReading{.currentRPM = 1000}}; },
             expect("FAN", "1.0k", ink.primaryInk, 28)},
            {"no fan", KesraMetricKind::fan, [](auto&) {}, std::nullopt},
            {"power headline", KesraMetricKind::power, [](auto& s) { s.power.systemTotalWatts = 17.6; },
             expect("PWR", "18W", ink.primaryInk, 28)},
            {"power from the battery load", KesraMetricKind::power,
             [](auto& s) { s.battery.systemLoadWatts = 6.4; }, expect("PWR", "6W", ink.primaryInk, 28)},
            {"no power figure", KesraMetricKind::power, [](auto&) {}, std::nullopt},
            {"network 999 up, 1000 down", KesraMetricKind::network,
             [](auto& s) { s.network.uploadBytesPerSec = 999; s.network.downloadBytesPerSec = 1000; },
             expect("\u2191999B", "\u21931K", ink.signalCyan, 42)},
            {"network 999,500 up, 1e6 down", KesraMetricKind::network,
             [](auto& s) { s.network.uploadBytesPerSec = 999'500; s.network.downloadBytesPerSec = 1e6; },
             expect("\u21911000K", "\u21931.0M", ink.signalCyan, 42)},
            {"disk read plus write", KesraMetricKind::disk,
             [](auto& s) { s.disk.readBytesPerSec = 2e9; s.disk.writeBytesPerSec = 5e8; },
             expect("DSK", "2.5G", ink.primaryInk, 36)},
            {"battery 20 % on battery", KesraMetricKind::battery,
             [](auto& s) { s.battery.hasBattery = true; s.battery.chargePercent = 20; },
             expect("BAT", "20%", ink.batteryRed, 29)},
            {"battery 21 % on battery", KesraMetricKind::battery,
             [](auto& s) { s.battery.hasBattery = true; s.battery.chargePercent = 21; },
             expect("BAT", "21%", ink.primaryInk, 29)},
            {"battery 5 % plugged in", KesraMetricKind::battery,
             [](auto& s) { s.battery.hasBattery = true; s.battery.chargePercent = 5; s.battery.isPluggedIn = true; },
             expect("BAT", "5%", ink.primaryInk, 29)},
            {"battery charging at 80 %", KesraMetricKind::battery,
             [](auto& s) {
                 // Charging adds the lightning sign before the percent. A plugged-in battery is
                 // not drawn in battery red, even at 5 %.
                 s.battery.hasBattery = true; s.battery.chargePercent = 80; s.battery.isPluggedIn = true,
                 s.battery.isCharging = true;
             },
             expect("BAT", "\u26A180%", ink.primaryInk, 29)},
            {"no battery", KesraMetricKind::battery, [](auto&) {}, std::nullopt},
        };
        // Each case starts from a fresh quiet sample and a stackedPro configuration holding only
        // its own metric, so at most one cell can come back. The summary's pressure defaults to
        // "normal", so only the critical case is red on that account.
        for (const Case& c : cases) {
            SystemKesraSnapshot snapshot = quietSnapshot();
            // The rows also pin these switches. Fan 999.6 rounds to 1000 yet stays in whole RPM;
            // only 1000 unrounded becomes 1.0k. Network 999,500 B/s shows 1000K because it is
            // below the 1e6 switch to M. Disk adds read and write: 2e9 + 5e8 = 2.5G. Power falls
            // back to the battery load: 6.4 W gives 6W.
            c.snapshot(snapshot);
            KesraAppConfiguration config = configWith(TrayDisplayStyle::stackedPro, {c.metric});
            if (c.config) c.config(config);
            VexoVirtualMemorySummary summary;
            summary.pressureLevel = "normal";
            if (c.summary) c.summary(summary);
            // buildCells gets the dark inks' primaryInk and the dark flag, matching the colours
            // expected from forAppearance(true).
            const std::vector<Renderer::MetricCell> cells =
                Renderer::buildCells(snapshot, config, summary, c.memra, true, ink.primaryInk, true);
            const std::vector<Renderer::MetricCell> expected =
                c.expected ? std::vector{*c.expected} : std::vector<Renderer::MetricCell>{};
            // Comparing whole vectors catches a wrong cell as well as an extra or missing one. The
            // failure message shows the first cell's label, value, ARGB colour and minimum width,
            // or "no cell".
            if (cells != expected) {
                const QString got = cells.empty() ? QString("no cell")
                                                  : QString::fromStdString(cells[0].label + " " + cells[0].value + " ") +
                                                        cells[0].color.name(QColor::HexArgb) + " " +
                                                        QString::number(cells[0].minWidth);
                QFAIL(qPrintable(QString("%1: got %2").arg(c.name, got)));
            }
        }
    }

    // Cells follow the settings' order, not the enum's. The quiet sample has no fan reading, so
    // three of the four metrics give cells.
    void cellsKeepTheOrderOfTheSettings() {
        const std::vector<KesraMetricKind> order = {KesraMetricKind::battery, KesraMetricKind::disk,
                                                    KesraMetricKind::fan, KesraMetricKind::cpu};
        SystemKesraSnapshot snapshot = quietSnapshot();
        snapshot.battery.hasBattery = true;
        const auto cells = Renderer::buildCells(snapshot, configWith(TrayDisplayStyle::stackedPro, order), {}, true,
                                                true, Qt::white, true);
        QCOMPARE(cells.size(), std::size_t(3));  // no fan
        QCOMPARE(cells[0].label, std::string("BAT"));
        QCOMPARE(cells[1].label, std::string("DSK"));
        QCOMPARE(cells[2].label, std::string("CPU"));
    }

    // With semantic colours off, every cell is drawn in primaryInk even at 95 % CPU, 95 °C and 5 %
    // battery, and the picture is marked a template. An iconOnly picture with no metric is not a
    // template.
    void withoutSemanticColoursThePictureIsATemplateInPrimaryInk() {
        SystemKesraSnapshot snapshot = quietSnapshot();
        snapshot.cpu.userPercent = 95;
        snapshot.thermal.cpuAverageCelsius = 95;
        snapshot.battery = {.hasBattery = true, .chargePercent = 5};
        for (bool dark : {true, false}) {
            const Renderer::Colors& ink = Renderer::Colors::forAppearance(dark);
            const KesraAppConfiguration config = configWith(TrayDisplayStyle::stackedPro, everyMetric(), true, false);
            const auto cells = Renderer::buildCells(snapshot, config, {}, true, false, ink.primaryInk, dark);
            QVERIFY(!cells.empty());
            for (const auto& c : cells) QCOMPARE(c.color, ink.primaryInk);
            QVERIFY(Renderer::render(snapshot, {}, config, {}, true, dark).isTemplate);
            QVERIFY(!Renderer::render(snapshot, {}, configWith(TrayDisplayStyle::iconOnly, {}), {}, true, dark)
                         .isTemplate);
        }
    }

    void scaleTwoDoublesThePixels() {
        const KesraAppConfiguration config =
            configWith(TrayDisplayStyle::sparklinePro, {KesraMetricKind::cpu, KesraMetricKind::network});
        // Thirty history points rising 0, 3, … 87 give the sparkline a line to draw at both
        // scales.
        std::vector<TelemetryHistoryPoint> history(30);
        for (std::size_t i = 0; i < history.size(); ++i) history[i].cpuPercent = double(i * 3);
        for (TrayDisplayStyle style : {TrayDisplayStyle::sparklinePro, TrayDisplayStyle::iconOnly}) {
            KesraAppConfiguration styled = config;
            styled.tray.style = style;
            const Renderer::Image one = Renderer::render(quietSnapshot(), history, styled, {}, false, true, 1);
            const Renderer::Image two = Renderer::render(quietSnapshot(), history, styled, {}, false, true, 2);
            // Scale 2 doubles the pixel size and sets devicePixelRatio to 2, so the size in points
            // stays the same.
            QCOMPARE(two.image.size(), one.image.size() * 2);
            QCOMPARE(two.image.devicePixelRatio(), 2.0);
            QCOMPARE(two.pointSize(), one.pointSize());
            // The same drawing: the brand mark's stroke lies where it lies at scale 1.
            QVERIFY(alphaAt(two.image, 9, 21) > 128 && alphaAt(one.image, 4, 10) > 128);
        }
        // A scale that is no finite positive number draws at 1.
        QCOMPARE(Renderer::render(quietSnapshot(), {}, config, {}, false, true, std::nan("")).image.devicePixelRatio(),
                 1.0);
    }

    // Each call draws one sparkline into a 28 × 22 image whose box spans rows 3 to 19. An empty
    // list and a single value both give just the backdrop, faint inside the box (alpha below 60)
    // and clear above it.
    void miniSparklineDrawsItsLineOnlyFromTwoValues() {
        auto draw = [](const std::vector<double>& values) {
            return Renderer::drawImage(28, 22, false, 1, [&](QPainter& painter) {
                       Renderer::drawMiniSparkline(painter, QRectF(0, 3, 28, 16), values, Qt::white);
                   })
                .image;
        };
        const QImage backdrop = draw({});
        QCOMPARE(draw({80}), backdrop);
        QVERIFY(alphaAt(backdrop, 14, 11) > 0 && alphaAt(backdrop, 14, 11) < 60);
        QCOMPARE(alphaAt(backdrop, 14, 1), 0);

        // 0 % lies 1 point above the box's bottom edge, 100 % 2 points below its top edge.
        const QImage rising = draw({0, 100});
        QVERIFY(alphaAt(rising, 2, 17) > 150);   // near (1, 18)
        QVERIFY(alphaAt(rising, 25, 5) > 150);   // near (27, 5)
        QVERIFY(alphaAt(rising, 25, 16) > alphaAt(backdrop, 25, 16));  // the area below the line is filled
        QVERIFY(alphaAt(rising, 2, 6) < 60);     // above the line only the backdrop
        // Values outside the scale or not numbers sit on its ends.
        QCOMPARE(draw({-20, std::nan("")}), draw({0, 0}));
        QCOMPARE(draw({250, 100}), draw({100, 100}));
    }

    // For a panel of unknown appearance the renderer draws the dark panel's picture over a nearly
    // opaque chip. It keeps the same size, scale and template flag, and leaves every fully opaque
    // pixel of the dark picture unchanged.
    void aPanelOfUnknownColourGetsTheDarkPanelsPictureOnADarkChip() {
        SystemKesraSnapshot snapshot = quietSnapshot();
        snapshot.cpu.userPercent = 95;
        for (const TrayDisplayStyle style : {TrayDisplayStyle::stackedPro, TrayDisplayStyle::iconOnly}) {
            for (const bool semantic : {true, false}) {
                const KesraAppConfiguration config =
                    configWith(style, {KesraMetricKind::cpu, KesraMetricKind::temperature}, true, semantic);
                const Renderer::Image dark = Renderer::render(snapshot, {}, config, {}, false, true, 2);
                const Renderer::Image unknown =
                    Renderer::render(snapshot, {}, config, {}, false, TrayAppearance::unknown, 2);
                QCOMPARE(unknown.image.size(), dark.image.size());
                QCOMPARE(unknown.image.devicePixelRatio(), 2.0);
                QCOMPARE(unknown.isTemplate, dark.isTemplate);
                const QImage chipped = unknown.image.convertToFormat(QImage::Format_ARGB32);
                const QImage plain = dark.image.convertToFormat(QImage::Format_ARGB32);
                // The chip's rounded corners leave the picture's corners clear; inside, the chip is
                // all but opaque, and wherever the dark panel's picture is opaque it shows unchanged.
                QCOMPARE(qAlpha(chipped.pixel(0, 0)), 0);
                QCOMPARE(qAlpha(chipped.pixel(chipped.width() - 1, chipped.height() - 1)), 0);
                // Counting the pixels compared ensures the loop did not pass on an empty set; more
                // than 20 must match.
                int opaque = 0;
                // Clear of the rounded ends (5 points, 10 pixels) and the edges.
                for (int y = 4; y < chipped.height() - 4; ++y) {
                    for (int x = 12; x < chipped.width() - 12; ++x) {
                        QVERIFY(qAlpha(chipped.pixel(x, y)) >= 230);
                        if (qAlpha(plain.pixel(x, y)) == 255) {
                            QCOMPARE(chipped.pixel(x, y), plain.pixel(x, y));
                            ++opaque;
                        }
                    }
                }
                QVERIFY(opaque > 20);
            }
        }
        // A known panel gets the picture of its appearance.
        const KesraAppConfiguration config = configWith(TrayDisplayStyle::compactInline, everyMetric());
        // Passing TrayAppearance::dark or ::light yields exactly the same image as passing true or
        // false.
        for (const bool dark : {true, false}) {
            const TrayAppearance appearance = dark ? TrayAppearance::dark : TrayAppearance::light;
            QCOMPARE(Renderer::render(snapshot, {}, config, {}, true, appearance, 2).image,
                     Renderer::render(snapshot, {}, config, {}, true, dark, 2).image);
        }
    }

    // Square pictures at sides 16, 22 and 32 must have ink at least 60 % of the side high and
    // inside the square. For percent and degree figures, the ink's top and bottom must agree
    // within a pixel across metrics of one style and side.
    void squarePicturesFillTheirSlotWithFiguresOfOneSize() {
        SystemKesraSnapshot snapshot = quietSnapshot();
        snapshot.cpu.userPercent = 100;  // the widest percentage
        snapshot.network.downloadBytesPerSec = 1'250'000;
        snapshot.network.uploadBytesPerSec = 999'600;
        snapshot.battery.hasBattery = true;
        snapshot.battery.isCharging = true;
        snapshot.battery.chargePercent = 100;
        snapshot.thermal.fans = {FanReading{.id = 0, .name = "Fan", .currentRPM = 2450}};
        struct Case {
            KesraMetricKind metric;
            /// A figure of digits and a percent or degree sign, whose ink begins and ends where
            /// every such figure's does.
            bool plainFigure;
        };
        const std::vector<Case> cases{
            {KesraMetricKind::cpu, true},          {KesraMetricKind::memory, true},
            {KesraMetricKind::temperature, true},  {KesraMetricKind::gpu, true},
            {KesraMetricKind::fan, false},         {KesraMetricKind::network, false},
            {KesraMetricKind::disk, false},        {KesraMetricKind::battery, false},
        };
        for (const TrayDisplayStyle style : {TrayDisplayStyle::stackedPro, TrayDisplayStyle::compactInline,
                                             TrayDisplayStyle::sparklinePro}) {
            const KesraAppConfiguration config = configWith(style, everyMetric());
            for (const int side : {16, 22, 32}) {
                // Reset for each side, so the first plain figure drawn at that side sets the
                // heights the others must match.
                std::optional<Ink> plain;
                for (const Case& c : cases) {
                    const Renderer::SquarePicture picture =
                        Renderer::squarePicture(c.metric, snapshot, {}, config, {}, false, TrayAppearance::dark, true);
                    QVERIFY(picture.cell.has_value());
                    const QImage image = picture.draw(side);
                    QCOMPARE(image.size(), QSize(side, side));
                    const Ink ink = inkOf(image);
                    const QString what = QStringLiteral("%1 at %2 px, %3")
                                             .arg(QString::fromUtf8(rawValue(c.metric)))
                                             .arg(side)
                                             .arg(QString::fromUtf8(rawValue(style)));
                    // At side 22, 0.6 × 22 = 13.2, so the ink must cover at least 14 rows.
                    QVERIFY2(ink.bottom - ink.top + 1 >= 0.6 * side, qPrintable(what));
                    // Inside the square, clear of its edges.
                    QVERIFY2(ink.left >= 0 && ink.right < side, qPrintable(what));
                    // Other figures, and every sparklinePro picture, are checked only for height
                    // and bounds.
                    if (!c.plainFigure || style == TrayDisplayStyle::sparklinePro) continue;
                    // The label's capitals and the figure stand at the same heights on every item
                    // (round letters overshoot by a pixel).
                    if (!plain) plain = ink;
                    QVERIFY2(std::abs(ink.top - plain->top) <= 1 && std::abs(ink.bottom - plain->bottom) <= 1,
                             qPrintable(what));
                }
            }
        }
        // The brand mark alone, on an item of its own, fills its square like a figure.
        const Renderer::SquarePicture brand =
            Renderer::squareBrandPicture(configWith(TrayDisplayStyle::stackedPro, {}), TrayAppearance::light, true);
        QVERIFY(!brand.cell);
        for (const int side : {16, 22, 32}) {
            const Ink ink = inkOf(brand.draw(side));
            QVERIFY(ink.bottom - ink.top + 1 >= 0.6 * side);
            QVERIFY(ink.right - ink.left + 1 >= 0.8 * side);
            // Its middle on the square's.
            QVERIFY(std::abs((ink.left + ink.right) - (side - 1)) <= 2);
        }
        // A metric without a figure (no fan) shows the brand mark, as the wide picture does.
        snapshot.thermal.fans = {};
        const KesraAppConfiguration config = configWith(TrayDisplayStyle::stackedPro, everyMetric());
        // With the fans emptied, the fan square has no cell.
        QVERIFY(!Renderer::squarePicture(KesraMetricKind::fan, snapshot, {}, config, {}, false, TrayAppearance::dark,
                                         true)
                     .cell);
        // On a panel of unknown colour the square is a dark chip with rounded corners.
        const QImage chip = Renderer::squarePicture(KesraMetricKind::cpu, snapshot, {}, config, {}, false,
                                                    TrayAppearance::unknown, true)
                                .draw(22)
                                .convertToFormat(QImage::Format_ARGB32);
        // The rounded corner leaves (0, 0) clear, while (11, 1), near the middle of the top edge
        // at side 22, lies inside the chip.
        QCOMPARE(qAlpha(chip.pixel(0, 0)), 0);
        QVERIFY(qAlpha(chip.pixel(11, 1)) > 200);
        // Equal inputs, equal pictures; a changed figure, another.
        const auto cpu = [&](double percent) {
            SystemKesraSnapshot changed = snapshot;
            changed.cpu.userPercent = percent;
            return Renderer::squarePicture(KesraMetricKind::cpu, changed, {}, config, {}, false, TrayAppearance::dark,
                                           true);
        };
        // 41.6 and 42.4 both round to 42, so the pictures compare equal; 42.6 rounds to 43 and
        // differs.
        QCOMPARE(cpu(41.6), cpu(42.4));
        QVERIFY(cpu(42.4) != cpu(42.6));
    }

    // At sides 16 and 18 the figure is measured from row 6 down, so at side 16 the required 10
    // rows are exactly rows 6 to 15.
    void smallSquaresShowAPixelLabelOverAFigureAtLeastTenPixelsHigh() {
        const SystemKesraSnapshot snapshot = sampleWithEveryFigure();
        const QColor labelInk = Renderer::Colors::forAppearance(true).labelInk;
        for (const TrayDisplayStyle style : {TrayDisplayStyle::stackedPro, TrayDisplayStyle::compactInline,
                                             TrayDisplayStyle::sparklinePro}) {
            const KesraAppConfiguration config = configWith(style, everyMetric());
            for (const int side : {16, 18}) {
                std::vector<QImage> labels;
                for (const KesraMetricKind metric : everyMetric()) {
                    const Renderer::SquarePicture picture =
                        Renderer::squarePicture(metric, snapshot, {}, config, {}, true, TrayAppearance::dark, true);
                    QVERIFY(picture.cell.has_value());
                    const QImage image = picture.draw(side).convertToFormat(QImage::Format_ARGB32);
                    const QString what = QStringLiteral("%1 at %2 px, %3")
                                             .arg(QString::fromUtf8(rawValue(metric)))
                                             .arg(side)
                                             .arg(QString::fromUtf8(rawValue(style)));
                    QCOMPARE(image.size(), QSize(side, side));
                    // The label in the top five rows; below a clear row, the figure: at least 10
                    // rows high, inside the square and clear of its edges.
                    QVERIFY2(!inkOf(image, 0, 4).isEmpty(), qPrintable(what));
                    const Ink figure = inkOf(image, 6);
                    QVERIFY2(figure.rows() >= 10, qPrintable(what + QStringLiteral(": %1 rows").arg(figure.rows())));
                    QVERIFY2(figure.left >= 1 && figure.right <= side - 2, qPrintable(what));
                    // The top five rows of each picture are kept so that no two metrics can be
                    // found to share a label.
                    labels.push_back(image.copy(0, 0, side, 5));
                    // A label that fits is drawn in whole pixels: each one label ink or clear
                    // (the sparkline's backdrop lies under the others' labels).
                    if (picture.cell->label.size() != 3 || style == TrayDisplayStyle::sparklinePro) continue;
                    for (int y = 0; y < 5; ++y) {
                        for (int x = 0; x < side; ++x) {
                            const int alpha = qAlpha(image.pixel(x, y));
                            QVERIFY2(alpha == 0 || alpha == labelInk.alpha(), qPrintable(what));
                        }
                    }
                }
                // Every metric's label is its own.
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    for (std::size_t j = i + 1; j < labels.size(); ++j) QVERIFY(labels[i] != labels[j]);
                }
            }
        }
        // The brand mark's item draws the mark alone at these sides too.
        for (const int side : {16, 18}) {
            const Ink ink = inkOf(
                Renderer::squareBrandPicture(configWith(TrayDisplayStyle::stackedPro, {}), TrayAppearance::dark, true)
                    .draw(side));
            // 0.6 × 16 = 9.6 and 0.6 × 18 = 10.8, so the mark needs 10 and 11 rows, and 80 % of
            // the width.
            QVERIFY(ink.rows() >= 0.6 * side);
            QVERIFY(ink.right - ink.left + 1 >= 0.8 * side);
        }
    }

    // shortFigure drops a trailing percent or degree sign and a leading down arrow. It keeps the
    // lightning sign, the middle dot and units such as M, k and W, and passes "--" and the empty
    // string through.
    void smallSquaresShowTheFigureWithoutItsUnitSign() {
        const std::vector<std::pair<std::string, std::string>> cases{
            {"42%", "42"},     {"100%", "100"},   {"58\u00B0", "58"},      {"\u21931.3M", "1.3M"},
            {"8G\u00B750%", "8G\u00B750"}, {"\u26A180%", "\u26A180"}, {"2.5k", "2.5k"}, {"12W", "12W"},
            {"--", "--"},      {"", ""},
        };
        for (const auto& [value, figure] : cases) QCOMPARE(Renderer::shortFigure(value), figure);
    }

    // With the last argument false, every square, the brand item included, must be opaque to its
    // corners and use the dark panel's inks, whatever the panel's appearance.
    void withoutTransparencyEverySquareIsOpaqueToItsEdges() {
        const SystemKesraSnapshot snapshot = sampleWithEveryFigure();
        const auto opaque = [](const QImage& picture) {
            const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) != 255) return false;
                }
            }
            return true;
        };
        for (const TrayDisplayStyle style : {TrayDisplayStyle::stackedPro, TrayDisplayStyle::sparklinePro}) {
            const KesraAppConfiguration config = configWith(style, everyMetric());
            for (const TrayAppearance appearance :
                 {TrayAppearance::dark, TrayAppearance::light, TrayAppearance::unknown}) {
                // The brand picture plus a CPU and a network picture cover items both without and
                // with a cell.
                std::vector<Renderer::SquarePicture> pictures{Renderer::squareBrandPicture(config, appearance, false)};
                for (const KesraMetricKind metric : {KesraMetricKind::cpu, KesraMetricKind::network}) {
                    pictures.push_back(
                        Renderer::squarePicture(metric, snapshot, {}, config, {}, false, appearance, false));
                }
                for (const Renderer::SquarePicture& picture : pictures) {
                    // On the dark chip, in the inks of a dark panel, whatever the panel's colour.
                    const Renderer::Colors& dark = Renderer::Colors::forAppearance(true);
                    // A picture with a cell is checked by its label ink; the brand picture, which
                    // has none, by its brand colour.
                    QVERIFY(picture.cell ? picture.labelInk == dark.labelInk : picture.brandColor == dark.brandGreen);
                    for (const int side : {16, 18, 22, 32}) QVERIFY(opaque(picture.draw(side)));
                }
            }
        }
        // A tray that shows transparency keeps the rounded chip of a panel of unknown colour.
        const QImage rounded = Renderer::squarePicture(KesraMetricKind::cpu, snapshot, {},
                                                       configWith(TrayDisplayStyle::stackedPro, everyMetric()), {},
                                                       false, TrayAppearance::unknown, true)
                                   .draw(16)
                                   .convertToFormat(QImage::Format_ARGB32);
        // With transparency allowed, the unknown-appearance chip keeps a clear rounded corner.
        QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
    }

    // The label inks are white at 64 % and black at 56 % opacity. In the dark set brand green and
    // clock teal are one colour; battery red is shared by both sets while danger red differs.
    void coloursOfBothAppearances() {
        const Renderer::Colors& dark = Renderer::Colors::forAppearance(true);
        const Renderer::Colors& light = Renderer::Colors::forAppearance(false);
        QCOMPARE(dark.labelInk, QColor::fromRgbF(1, 1, 1, 0.64f));
        QCOMPARE(light.labelInk, QColor::fromRgbF(0, 0, 0, 0.56f));
        QVERIFY(light.brandGreen != light.clockTeal);
        QCOMPARE(dark.brandGreen, dark.clockTeal);
        QCOMPARE(light.batteryRed, dark.batteryRed);
        QVERIFY(light.dangerRed != dark.dangerRed);
        for (bool isDark : {true, false}) {
            const Renderer::Colors& ink = Renderer::Colors::forAppearance(isDark);
            // The same bands as the CPU cell: below 70 is calm, 70 up to 88 amber, and 88 and up
            // red. NaN falls to calm.
            QCOMPARE(Renderer::semanticNSColor(69.99, isDark), ink.calmInk);
            QCOMPARE(Renderer::semanticNSColor(70, isDark), ink.warningAmber);
            QCOMPARE(Renderer::semanticNSColor(87.99, isDark), ink.warningAmber);
            QCOMPARE(Renderer::semanticNSColor(88, isDark), ink.dangerRed);
            QCOMPARE(Renderer::semanticNSColor(std::nan(""), isDark), ink.calmInk);
        }
    }
};

VEXO_QT_TEST(MenuBarBitmapRendererTests)
#include "MenuBarBitmapRendererTests.moc"
