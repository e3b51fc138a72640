// vexokesra-tray-render --style S --out FILE.png [--live] [--light|--unknown] [--scale N] [--no-semantic]
//                       [--no-brand] [--metrics all|m1,m2,…] [--memory percent|usedGB|both]
//                       [--backdrop [--on dark|light]] [--zoom Z] [--fixture FILE]
//
// Draws the tray item's picture with the menu-bar bitmap renderer into a PNG: from the fixture
// sample (snapshot and history, Tests/Fixtures/tray-render/sample.json) or, with --live, from this
// machine sampled a few times through the tool's own machine and engine. Dark menu bar unless
// --light, or a panel of unknown colour with --unknown; all eleven metrics unless --metrics;
// --backdrop paints a menu-bar colour behind the picture (that of the appearance, or the one --on
// names) and --zoom enlarges the pixels Z times (both for looking at it; the tray itself gets
// the picture clear and as drawn). Built with the tests; not installed.
// Run --live only inside a private network namespace, like every test.

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteTelemetryBus.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace {

using namespace vexo;

int usage() {
    std::cerr << "usage: vexokesra-tray-render --style stackedPro|compactInline|sparklinePro|iconOnly --out FILE.png\n"
                 "       [--live] [--light|--unknown] [--scale N] [--no-semantic] [--no-brand] [--metrics all|m1,...]\n"
                 "       [--memory percent|usedGB|both] [--backdrop [--on dark|light]] [--zoom Z] [--fixture FILE]\n";
    return 2;
}

struct Sample {
    SystemKesraSnapshot snapshot;
    std::vector<TelemetryHistoryPoint> history;
    VexoVirtualMemorySummary virtualMemory;
    bool isVexoMemraInstalled;
};

/// The fixture sample, with a swap-backed VexoMemra disk pool so the virtual-memory cell shows.
Sample fixtureSample(const std::string& path) {
    std::ifstream file(path);
    const Json document = Json::parse(file);
    Sample sample{JSONCoder<SystemKesraSnapshot>::decode(document.at("snapshot")), {}, {}, true};
    for (const Json& point : document.at("history")) sample.history.push_back(JSONCoder<TelemetryHistoryPoint>::decode(point));
    sample.virtualMemory.pressureLevel = "normal";
    sample.virtualMemory.swapTotalBytes = 4'000'000'000;
    sample.virtualMemory.swapUsedBytes = 1'200'000'000;
    sample.virtualMemory.activeDiskPoolCount = 1;
    sample.virtualMemory.diskPoolVirtualBytes = 8'000'000'000;
    sample.virtualMemory.diskPoolActualDiskBytes = 2'100'000'000;
    return sample;
}

/// This machine, sampled through the tool's own machine and engine: the first sample primes the
/// rates, the next ones make a short history.
Sample liveSample() {
    const VexoKesraCLIMain::Environment env = VexoKesraCLIMain::Environment::system();
    const HardwareProfile profile = env.readHardwareProfile();
    const std::unique_ptr<SystemKesraEngine> engine = env.makeEngine(profile);
    SystemKesraEngine::SampleOptions options = VexoKesraCLIMain::sampleOptions(true);
    options.includeLatencyAndVPN = false;
    options.pingEnabled = false;
    Sample sample{engine->sample(options, TemperatureUnit::celsius), {}, {}, isInstalled(VexoSuiteApp::vexoMemra)};
    for (int i = 0; i < 8; ++i) {
        env.sleep(0.25);
        sample.snapshot = engine->sample(options, TemperatureUnit::celsius);
        sample.history.push_back(TelemetryHistoryPoint::fromSnapshot(sample.snapshot));
    }
    sample.virtualMemory = VexoSuiteTelemetryBus::shared().readVirtualMemorySummary(sample.snapshot.timestamp);
    return sample;
}

std::optional<std::vector<KesraMetricKind>> parseMetrics(std::string_view text) {
    std::vector<KesraMetricKind> out;
    if (text == "all") {
        for (KesraMetricKind metric : allCases<KesraMetricKind>()) out.push_back(metric);
        return out;
    }
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<KesraMetricKind> metric = enumFromRaw<KesraMetricKind>(text.substr(0, comma));
        if (!metric) return std::nullopt;
        out.push_back(*metric);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<TrayDisplayStyle> style;
    std::string out, fixture = std::string(VEXO_FIXTURES_DIR) + "/tray-render/sample.json";
    bool live = false, semantic = true, brand = true, backdrop = false;
    TrayAppearance appearance = TrayAppearance::dark;
    std::optional<bool> darkBackdrop;
    double scale = 1;
    int zoom = 1;
    std::optional<std::vector<KesraMetricKind>> metrics = parseMetrics("all");
    MemoryDisplayFormat memory = MemoryDisplayFormat::percent;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--live") {
            live = true;
        } else if (arg == "--light") {
            appearance = TrayAppearance::light;
        } else if (arg == "--unknown") {
            appearance = TrayAppearance::unknown;
        } else if (arg == "--on" && hasValue) {
            const std::string_view panel = argv[++i];
            if (panel != "dark" && panel != "light") return usage();
            darkBackdrop = panel == "dark";
        } else if (arg == "--no-semantic") {
            semantic = false;
        } else if (arg == "--no-brand") {
            brand = false;
        } else if (arg == "--backdrop") {
            backdrop = true;
        } else if (arg == "--style" && hasValue) {
            style = enumFromRaw<TrayDisplayStyle>(argv[++i]);
            if (!style) return usage();
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--fixture" && hasValue) {
            fixture = argv[++i];
        } else if (arg == "--scale" && hasValue) {
            const std::optional<double> value = CLocaleFormat::parseDouble(argv[++i]);
            if (!value || !(*value >= 1 && *value <= 8)) return usage();
            scale = *value;
        } else if (arg == "--zoom" && hasValue) {
            const std::optional<double> value = CLocaleFormat::parseDouble(argv[++i]);
            if (!value || !(*value >= 1 && *value <= 16) || *value != static_cast<int>(*value)) return usage();
            zoom = static_cast<int>(*value);
        } else if (arg == "--metrics" && hasValue) {
            metrics = parseMetrics(argv[++i]);
            if (!metrics) return usage();
        } else if (arg == "--memory" && hasValue) {
            const std::optional<MemoryDisplayFormat> format = enumFromRaw<MemoryDisplayFormat>(argv[++i]);
            if (!format) return usage();
            memory = *format;
        } else {
            return usage();
        }
    }
    if (!style || out.empty()) return usage();

    // Qt reads options of its own ("-style" among them) from the arguments: give it none.
    int qtArgc = 1;
    // Only a PNG file comes out: draw offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(qtArgc, argv);
    Sample sample;
    try {
        sample = live ? liveSample() : fixtureSample(fixture);
    } catch (const std::exception& error) {
        std::cerr << "vexokesra-tray-render: " << error.what() << "\n";
        return 1;
    }
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    config.memoryDisplayFormat = memory;
    config.tray.style = *style;
    config.tray.useSemanticColors = semantic;
    config.tray.showBrandIcon = brand;
    config.tray.enabledMetrics = *metrics;

    const MenuBarBitmapRenderer::Image picture = MenuBarBitmapRenderer::render(
        sample.snapshot, sample.history, config, sample.virtualMemory, sample.isVexoMemraInstalled, appearance, scale);
    QImage image = picture.image;
    if (backdrop) {
        image = QImage(picture.image.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(picture.image.devicePixelRatio());
        const bool dark = darkBackdrop.value_or(appearance != TrayAppearance::light);
        image.fill(dark ? QColor(40, 40, 44) : QColor(236, 236, 238));
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), picture.image);
    }
    if (zoom > 1) image = image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "vexokesra-tray-render: cannot write " << out << "\n";
        return 1;
    }
    std::cout << picture.pointSize().width() << " x " << picture.pointSize().height() << " points, "
              << picture.image.width() << " x " << picture.image.height() << " pixels"
              << (picture.isTemplate ? ", template" : "") << "\n";
    return 0;
}
