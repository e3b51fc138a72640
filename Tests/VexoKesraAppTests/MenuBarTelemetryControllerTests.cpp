// The tray controller over a fake tray: items and their names, pictures, tooltips and the render
// key, clicks and the popover, the quick menu and its actions.
#include <algorithm>
#include <map>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include <gtest/gtest.h>

#include "VexoKesraApp/MenuBar/Tray/FakeTrayHost.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarPopoverWindow.hpp"
#include "VexoKesraApp/MenuBar/MenuBarQuickMenuPresenter.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {
namespace {

using Activation = TrayItem::Activation;

SystemKesraSnapshot sample() {
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder();
    s.healthReport.score = 91;
    s.cpu.userPercent = 30;
    s.cpu.systemPercent = 10;
    s.silicon.pCoreMHz = 3490;
    s.memory.totalBytes = 16'000'000'000;
    s.memory.usedBytes = 8'000'000'000;
    s.thermal.cpuAverageCelsius = 54.34;
    s.gpu.deviceUtilizationPercent = 12;
    return s;
}

class MenuBarControllerTest : public ::testing::Test {
protected:
    void make(bool memraInstalled = false) {
        harness.memraInstalled = memraInstalled;
        viewModel = &harness.make();
        harness.queue->drain();
        MenuBarTelemetryController::Environment environment;
        environment.host = &host;
        environment.suite = suite.access(harness.commandBus);
        environment.quit = [this] { ++quits; };
        environment.availableArea = [](QPoint) { return QRect(0, 0, 1600, 1000); };
        environment.makePopoverContent = [this](QWidget* window) {
            ++contentsMade;
            steadyNow += openingTakes;
            return new QWidget(window);
        };
        environment.logger = harness.logger;
        environment.steadyNow = [this] { return steadyNow; };
        environment.watchShellOverview = [this](std::function<void()> opened) { overviewOpened = std::move(opened); };
        controller = std::make_unique<MenuBarTelemetryController>(*viewModel, std::move(environment));
    }
    void configure(const std::function<void(KesraAppConfiguration&)>& edit) { viewModel->updateConfig(edit); }
    /// One combined item instead of the fresh document's item per metric.
    void useCombinedItem() {
        configure([](auto& config) { config.tray.useSeparateItems = false; });
    }
    /// The names of the placed items as the tray shows them, left to right.
    std::vector<std::string> shownOrder() const {
        std::vector<std::string> names;
        for (const auto* shown : host.leftToRight()) names.push_back(shown->name());
        return names;
    }
    FakeTrayItem& item(const std::string& name) {
        FakeTrayItem* found = host.item(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::vector<std::string> controllerOrder() const {
        std::vector<std::string> names;
        for (const auto& pair : controller->separateItems()) names.push_back(pair.item->name());
        return names;
    }
    void render(const SystemKesraSnapshot& snapshot) {
        controller->renderStatusItem(snapshot, viewModel->history(), viewModel->config());
    }

    test::ViewModelHarness harness;
    KesraStudioViewModel* viewModel = nullptr;
    FakeTrayHost host;
    test::FakeSuiteAccess suite;
    int quits = 0;
    int contentsMade = 0;
    SteadyTime steadyNow{std::chrono::hours(1)};
    /// How far the clock moves while the popover opens.
    std::chrono::milliseconds openingTakes{0};
    /// What the controller runs as the desktop's shell opens its overview.
    std::function<void()> overviewOpened;
    std::unique_ptr<MenuBarTelemetryController> controller;
};

// MARK: Items

TEST_F(MenuBarControllerTest, AFreshStartShowsOneItemPerMetricInMetricOrder) {
    make();
    EXPECT_TRUE(host.items.empty());
    controller->syncWithConfiguration();
    EXPECT_FALSE(controller->combinedItem());
    EXPECT_EQ(shownOrder(), (std::vector<std::string>{"VexoKesra.Tray.Brand", "VexoKesra.Tray.cpu",
                                                      "VexoKesra.Tray.memory", "VexoKesra.Tray.temperature",
                                                      "VexoKesra.Tray.gpu"}));
    // Each its own id and title; the ids sort in the row's order, for hosts that sort by them.
    std::vector<std::string> ids, titles;
    for (const auto* item : host.leftToRight()) {
        ids.push_back(item->identity.id);
        titles.push_back(item->identity.title);
    }
    // The row's key follows each id: the same four hexadecimal digits throughout the row.
    ASSERT_EQ(ids.size(), 5u);
    const std::string row = ids.front().substr(ids.front().rfind('-') + 1);
    EXPECT_EQ(row.size(), 4u);
    EXPECT_EQ(row.find_first_not_of("0123456789abcdef"), std::string::npos) << row;
    EXPECT_EQ(ids, (std::vector<std::string>{"VexoKesra-00-brand-" + row, "VexoKesra-01-cpu-" + row,
                                             "VexoKesra-02-memory-" + row, "VexoKesra-03-temperature-" + row,
                                             "VexoKesra-04-gpu-" + row}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(titles, (std::vector<std::string>{"VexoKesra", "VexoKesra — CPU", "VexoKesra — RAM",
                                                "VexoKesra — Temp", "VexoKesra — GPU"}));
    // Eleven metrics still sort: the positions have two digits.
    EXPECT_EQ(MenuBarTelemetryController::metricIdentity(KesraMetricKind::battery, 11, "0a1b").id,
              "VexoKesra-11-battery-0a1b");
    EXPECT_LT(MenuBarTelemetryController::metricIdentity(KesraMetricKind::disk, 9, row).id,
              MenuBarTelemetryController::metricIdentity(KesraMetricKind::battery, 10, row).id);
    const auto combined = MenuBarTelemetryController::combinedIdentity();
    EXPECT_EQ(combined.name, "VexoKesra.Tray.Combined");
    EXPECT_EQ(combined.id, "VexoKesra");
}

TEST_F(MenuBarControllerTest, ATrayThatChangesKindGetsEveryItemMadeAgain) {
    // A host still waiting for the desktop's answers gets no item: they are made once it says it
    // is ready, for the tray that runs then.
    host.ready = false;
    make();
    controller->syncWithConfiguration();
    render(sample());
    EXPECT_TRUE(host.created.empty());
    host.ready = true;
    ASSERT_TRUE(host.onChanged);
    host.onChanged();
    EXPECT_EQ(shownOrder().front(), "VexoKesra.Tray.Brand");
    item("VexoKesra.Tray.cpu").activate(Activation::trigger);
    ASSERT_TRUE(controller->isPopoverShown());
    const auto before = host.names();
    ASSERT_TRUE(host.onChanged);
    host.onChanged();
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_EQ(host.created.size(), 2 * before.size());
    EXPECT_EQ(host.names(), before);
    EXPECT_EQ(shownOrder().front(), "VexoKesra.Tray.Brand");
    controller.reset();
    EXPECT_FALSE(host.onChanged);  // the host no longer calls a controller that is gone
}

TEST_F(MenuBarControllerTest, ACombinedItemAfterTheFirstSyncWithTheRendererPictureAtTwiceThePixels) {
    make();
    useCombinedItem();
    EXPECT_TRUE(host.items.empty());
    controller->syncWithConfiguration();
    EXPECT_EQ(host.names(), (std::vector<std::string>{"VexoKesra.Tray.Combined"}));
    const FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    EXPECT_DOUBLE_EQ(combined.picture.devicePixelRatio(), 2);
    EXPECT_EQ(combined.picture.height(), 44);
    EXPECT_FALSE(combined.pictureIsTemplate);
    EXPECT_NE(combined.contextMenu, nullptr);
    // Without semantic colours the picture is a template.
    configure([](auto& config) { config.tray.useSemanticColors = false; });
    controller->syncWithConfiguration();
    EXPECT_TRUE(item("VexoKesra.Tray.Combined").pictureIsTemplate);
    EXPECT_EQ(host.created.size(), 1u);  // the combined item is reused
}

TEST_F(MenuBarControllerTest, SeparateItemsPerMetricInOrderWithoutVirtualMemoryUnlessVexoMemraIsInstalled) {
    make();
    configure([](auto& config) {
        config.tray.useSeparateItems = true;
        config.tray.showBrandIcon = false;
        config.tray.enabledMetrics = {KesraMetricKind::cpu, KesraMetricKind::memory, KesraMetricKind::virtualMemory,
                                      KesraMetricKind::temperature};
    });
    controller->syncWithConfiguration();
    const std::vector<std::string> metricOrder{"VexoKesra.Tray.cpu", "VexoKesra.Tray.memory",
                                               "VexoKesra.Tray.temperature"};
    EXPECT_EQ(controllerOrder(), metricOrder);
    EXPECT_EQ(shownOrder(), metricOrder);
    EXPECT_FALSE(controller->combinedItem());

    // An unrelated change keeps the items; a new order makes them all again.
    configure([](auto& config) { config.temperatureUnit = TemperatureUnit::fahrenheit; });
    controller->syncWithConfiguration();
    EXPECT_EQ(host.created.size(), 3u);
    configure([](auto& config) {
        config.tray.enabledMetrics = {KesraMetricKind::temperature, KesraMetricKind::cpu, KesraMetricKind::memory};
    });
    controller->syncWithConfiguration();
    EXPECT_EQ(host.created.size(), 6u);
    const std::vector<std::string> newOrder{"VexoKesra.Tray.temperature", "VexoKesra.Tray.cpu",
                                            "VexoKesra.Tray.memory"};
    EXPECT_EQ(controllerOrder(), newOrder);
    EXPECT_EQ(shownOrder(), newOrder);
    EXPECT_EQ(host.items.size(), 3u);

    // Only virtual memory, without VexoMemra: one item, for the CPU.
    configure([](auto& config) { config.tray.enabledMetrics = {KesraMetricKind::virtualMemory}; });
    controller->syncWithConfiguration();
    EXPECT_EQ(host.names(), (std::vector<std::string>{"VexoKesra.Tray.cpu"}));
}

TEST_F(MenuBarControllerTest, ItemsReadInMetricOrderWhicheverSideTheTrayPlacesNewOnesOn) {
    for (const bool newItemsFirst : {true, false}) {
        FakeTrayHost tray;
        tray.newItemsFirst = newItemsFirst;
        test::ViewModelHarness model;
        KesraStudioViewModel& studio = model.make();
        model.queue->drain();
        MenuBarTelemetryController items(studio, {.host = &tray, .suite = suite.access(model.commandBus)});
        items.syncWithConfiguration();
        studio.updateConfig([](auto& config) {
            config.tray.enabledMetrics = {KesraMetricKind::gpu, KesraMetricKind::cpu, KesraMetricKind::disk};
        });
        items.syncWithConfiguration();
        std::vector<std::string> shown;
        for (const auto* item : tray.leftToRight()) shown.push_back(item->name());
        EXPECT_EQ(shown, (std::vector<std::string>{"VexoKesra.Tray.Brand", "VexoKesra.Tray.gpu", "VexoKesra.Tray.cpu",
                                                   "VexoKesra.Tray.disk"}))
            << "new items first: " << newItemsFirst;
        // Switching the brand mark off or on makes the row again, so it leads on either kind of tray.
        studio.updateConfig([](auto& config) { config.tray.showBrandIcon = false; });
        items.syncWithConfiguration();
        studio.updateConfig([](auto& config) { config.tray.showBrandIcon = true; });
        items.syncWithConfiguration();
        shown.clear();
        for (const auto* item : tray.leftToRight()) shown.push_back(item->name());
        EXPECT_EQ(shown.front(), "VexoKesra.Tray.Brand") << "new items first: " << newItemsFirst;
        EXPECT_EQ(shown.size(), 4u);
    }
}

/// A host that remembers where it put each id, as Xfce's panel does with its "known-items": a
/// new id goes first in the list, a known one keeps its place, and the row shows the list's order.
/// Runs one after another, each with its own row, over what the runs before left in the list
/// (here also the ids an older version registered last first): every run reads in metric order.
TEST_F(MenuBarControllerTest, AHostThatRemembersWhereItPutEachIdShowsEveryRowInMetricOrder) {
    // What an older version left: unkeyed ids, the row reversed.
    std::vector<std::string> known{"VexoKesra-04-gpu", "VexoKesra-03-temperature", "VexoKesra-02-memory",
                                   "VexoKesra-01-cpu", "VexoKesra-00-brand"};
    using Metrics = std::vector<KesraMetricKind>;
    const Metrics fresh{KesraMetricKind::cpu, KesraMetricKind::memory, KesraMetricKind::temperature,
                        KesraMetricKind::gpu};
    const std::vector<std::pair<bool, Metrics>> runs{
        {true, fresh},
        {true, {KesraMetricKind::network, KesraMetricKind::cpu}},
        {true, {KesraMetricKind::cpu, KesraMetricKind::memory}},
        {false, {KesraMetricKind::cpu, KesraMetricKind::memory}},
        {true, fresh},
        {true, {KesraMetricKind::network, KesraMetricKind::cpu}},
    };
    for (const auto& [brand, metrics] : runs) {
        FakeTrayHost tray;  // a panel that puts new items first
        test::ViewModelHarness model;
        KesraStudioViewModel& studio = model.make();
        model.queue->drain();
        studio.updateConfig([&, brand = brand, metrics = metrics](auto& config) {
            config.tray.useSeparateItems = true;
            config.tray.showBrandIcon = brand;
            config.tray.enabledMetrics = metrics;
        });
        MenuBarTelemetryController items(studio, {.host = &tray, .suite = suite.access(model.commandBus)});
        items.syncWithConfiguration();
        for (const auto* item : tray.placed) {
            if (std::find(known.begin(), known.end(), item->identity.id) == known.end()) {
                known.insert(known.begin(), item->identity.id);
            }
        }
        std::vector<std::pair<std::size_t, std::string>> shown;
        for (const auto* item : tray.placed) {
            const auto at = std::find(known.begin(), known.end(), item->identity.id) - known.begin();
            shown.emplace_back(static_cast<std::size_t>(at), item->name());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> row, expected;
        for (const auto& [at, name] : shown) row.push_back(name);
        if (brand) expected.push_back("VexoKesra.Tray.Brand");
        for (const KesraMetricKind metric : metrics) expected.push_back(MenuBarTelemetryController::itemName(metric));
        EXPECT_EQ(row, expected) << "brand " << brand << ", " << metrics.size() << " metrics";
    }
}

TEST_F(MenuBarControllerTest, WithVexoMemraTheVirtualMemoryItemIsThere) {
    make(true);
    configure([](auto& config) {
        config.tray.useSeparateItems = true;
        config.tray.enabledMetrics = {KesraMetricKind::virtualMemory};
    });
    controller->syncWithConfiguration();
    EXPECT_EQ(host.names(), (std::vector<std::string>{"VexoKesra.Tray.Brand", "VexoKesra.Tray.virtualMemory"}));
}

TEST_F(MenuBarControllerTest, TheBrandMarkOnAnItemOfItsOwnAndEachTooltipLedByItsMetric) {
    make();
    configure([](auto& config) {
        config.tray.useSeparateItems = true;
        config.tray.style = TrayDisplayStyle::stackedPro;
        config.tray.enabledMetrics = {KesraMetricKind::cpu, KesraMetricKind::gpu};
    });
    controller->syncWithConfiguration();
    // Square pictures, offered at the usual icon sizes; the brand mark on an item of its own.
    for (const char* name : {"VexoKesra.Tray.Brand", "VexoKesra.Tray.cpu", "VexoKesra.Tray.gpu"}) {
        ASSERT_TRUE(item(name).isSquare()) << name;
        EXPECT_EQ(item(name).squareSides, (std::vector<int>{16, 22, 24, 32})) << name;
        EXPECT_EQ(item(name).pictureAt(26).size(), QSize(26, 26)) << name;
    }
    // The row's first item holds the whole tooltip, the others their figures.
    render(sample());
    EXPECT_TRUE(item("VexoKesra.Tray.Brand").toolTip.startsWith("VexoKesra [Score "));
    EXPECT_EQ(item("VexoKesra.Tray.cpu").toolTip, "CPU 40%");
    EXPECT_EQ(item("VexoKesra.Tray.gpu").toolTip, "GPU 12%");
    // Without the brand mark the first metric's item leads, named by its metric.
    configure([](auto& config) { config.tray.showBrandIcon = false; });
    controller->syncWithConfiguration();
    render(sample());
    EXPECT_TRUE(item("VexoKesra.Tray.cpu").toolTip.startsWith("CPU • VexoKesra [Score "));
    EXPECT_EQ(item("VexoKesra.Tray.gpu").toolTip, "GPU 12%");

    // Icon only: one combined item whatever the metrics, with the whole tooltip.
    configure([](auto& config) { config.tray.style = TrayDisplayStyle::iconOnly; });
    controller->syncWithConfiguration();
    EXPECT_EQ(host.names(), (std::vector<std::string>{"VexoKesra.Tray.Combined"}));
    EXPECT_TRUE(item("VexoKesra.Tray.Combined").toolTip.startsWith("VexoKesra [Score "));
    EXPECT_EQ(item("VexoKesra.Tray.Combined").picture.width(), 48);
}

TEST_F(MenuBarControllerTest, TheTraySwitchedOffTakesEveryItemAndClosesThePopover) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    item("VexoKesra.Tray.Combined").activate(Activation::trigger);
    ASSERT_TRUE(controller->isPopoverShown());
    configure([](auto& config) { config.tray.isEnabled = false; });
    controller->syncWithConfiguration();
    EXPECT_TRUE(host.items.empty());
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_FALSE(viewModel->isPopoverVisible());
}

TEST_F(MenuBarControllerTest, ADesktopWithoutATrayOrATrayThatDropsItemsIsNamedOnceInTheLog) {
    host.available = false;
    make();
    controller->syncWithConfiguration();
    useCombinedItem();
    controller->syncWithConfiguration();
    // The host drops one item, then every other.
    ASSERT_TRUE(host.onItemDropped);
    host.onItemDropped(MenuBarTelemetryController::combinedIdentity());
    host.onItemDropped(MenuBarTelemetryController::brandIdentity("0a1b"));
    const auto count = [&](const std::string& text) {
        int lines = 0;
        for (const auto& line : harness.logLines()) lines += line.find(text) != std::string::npos;
        return lines;
    };
    EXPECT_EQ(count("No system tray"), 1);
    EXPECT_EQ(count("The desktop's tray dropped the tray item \"VexoKesra\""), 1);
    controller.reset();
    EXPECT_FALSE(host.onItemDropped);
}

// MARK: Tooltip and render key

TEST_F(MenuBarControllerTest, TheTooltipIsEnglishWithTheFiguresOfTheSample) {
    make();
    const auto config = KesraAppConfiguration::makeDefault();
    VexoVirtualMemorySummary vm;
    EXPECT_EQ(MenuBarTelemetryController::buildTooltip(sample(), config, vm, false),
              "VexoKesra [Score 91] • CPU 40% @ 3.49GHz • RAM 50% (8.00 GB) • 54.3°C • GPU 12%");
    auto s = sample();
    s.silicon.pCoreMHz.reset();
    s.silicon.eCoreMHz = 2064;
    s.thermal.cpuAverageCelsius.reset();
    vm.swapTotalBytes = 4'000'000'000;
    vm.swapUsedBytes = 1'000'000'000;
    auto fahrenheit = config;
    fahrenheit.temperatureUnit = TemperatureUnit::fahrenheit;
    EXPECT_EQ(MenuBarTelemetryController::buildTooltip(s, fahrenheit, vm, true),
              "VexoKesra [Score 91] • CPU 40% @ 2.06GHz • RAM 50% (8.00 GB) • Virtual RAM 1.00 GB / 4.00 GB (25%) "
              "• -- • GPU 12%");
    s.thermal.cpuAverageCelsius = 54.34;
    EXPECT_NE(MenuBarTelemetryController::buildTooltip(s, fahrenheit, vm, true).find("• 129.8°F •"), std::string::npos);
}

TEST_F(MenuBarControllerTest, AnUnchangedRenderKeyDrawsNothingAndTheTooltipLags) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    auto s = sample();
    s.cpu.userPercent = 41.6;
    s.cpu.systemPercent = 0;
    render(s);
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    const int pictures = combined.pictureUpdates;
    const QString tooltip = combined.toolTip;
    EXPECT_NE(tooltip.indexOf("CPU 42%"), -1);
    // 41.6 and 42.4 both round to 42; the score is no key field.
    s.cpu.userPercent = 42.4;
    s.healthReport.score = 60;
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures);
    EXPECT_EQ(combined.toolTip, tooltip);
    s.cpu.userPercent = 42.6;
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures + 1);
    EXPECT_NE(combined.toolTip.indexOf("[Score 60]"), -1);
    // The unit shown is a key field: it redraws at once, same temperature or not.
    configure([](auto& config) { config.temperatureUnit = TemperatureUnit::fahrenheit; });
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures + 2);
    // The appearance too, also when the desktop stops saying it.
    host.panelAppearance = TrayAppearance::light;
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures + 3);
    host.panelAppearance = TrayAppearance::unknown;
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures + 4);
    render(s);
    EXPECT_EQ(combined.pictureUpdates, pictures + 4);
}

TEST_F(MenuBarControllerTest, ASeparateItemWhosePictureIsUnchangedIsNeitherDrawnNorSentAgain) {
    make();
    controller->syncWithConfiguration();
    auto s = sample();
    render(s);
    const std::vector<std::string> names{"VexoKesra.Tray.Brand", "VexoKesra.Tray.cpu", "VexoKesra.Tray.memory",
                                         "VexoKesra.Tray.temperature", "VexoKesra.Tray.gpu"};
    std::map<std::string, int> pictures;
    for (const auto& name : names) pictures[name] = item(name).pictureUpdates;
    // Only the CPU's figure changes: only its item gets a new picture and tooltip, and the
    // leading item's whole tooltip names it.
    std::map<std::string, int> toolTips;
    for (const auto& name : names) toolTips[name] = item(name).toolTipUpdates;
    s.cpu.userPercent += 5;
    render(s);
    for (const auto& name : names) {
        const bool changes = name == "VexoKesra.Tray.cpu" || name == "VexoKesra.Tray.Brand";
        EXPECT_EQ(item(name).pictureUpdates, pictures[name] + (name == "VexoKesra.Tray.cpu")) << name;
        EXPECT_EQ(item(name).toolTipUpdates, toolTips[name] + changes) << name;
    }
    EXPECT_NE(item("VexoKesra.Tray.Brand").toolTip.indexOf("CPU 45%"), -1);
    EXPECT_EQ(item("VexoKesra.Tray.cpu").toolTip, "CPU 45%");
    // A change the pictures do not show (the clock: no clock item) sends no picture.
    s.silicon.pCoreMHz = 1200;
    render(s);
    EXPECT_EQ(item("VexoKesra.Tray.cpu").pictureUpdates, pictures["VexoKesra.Tray.cpu"] + 1);
    // The panel's appearance changes every picture.
    host.panelAppearance = TrayAppearance::light;
    render(s);
    for (const auto& name : names) {
        EXPECT_EQ(item(name).pictureUpdates, pictures[name] + 1 + (name == "VexoKesra.Tray.cpu")) << name;
    }
    // So does a tray that shows no transparency: every picture then covers its whole slot.
    host.transparency = false;
    render(s);
    for (const auto& name : names) {
        EXPECT_EQ(item(name).pictureUpdates, pictures[name] + 2 + (name == "VexoKesra.Tray.cpu")) << name;
        const QImage picture = item(name).pictureAt(16).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 255) << name;
        EXPECT_EQ(qAlpha(picture.pixel(15, 15)), 255) << name;
    }
}

TEST_F(MenuBarControllerTest, TheSparklineStyleDrawsOnEveryCall) {
    make();
    configure([](auto& config) {
        config.tray.style = TrayDisplayStyle::sparklinePro;
        config.tray.useSeparateItems = false;
    });
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    const int pictures = combined.pictureUpdates;
    render(sample());
    render(sample());
    EXPECT_EQ(combined.pictureUpdates, pictures + 2);
    EXPECT_FALSE(controller->lastRenderKey());
}

TEST(MenuBarTrayRenderKey, RoundsTheShownFiguresAndMarksWhatIsMissing) {
    const auto config = KesraAppConfiguration::makeDefault();
    VexoVirtualMemorySummary vm;
    auto s = sample();
    s.network.downloadBytesPerSec = 1536;
    s.network.uploadBytesPerSec = 511;
    s.disk.readBytesPerSec = 1000;
    s.disk.writeBytesPerSec = 1048;
    s.memory.usedBytes = 8'049'999'999;
    s.thermal.fans = {FanReading{0, 0, "", 2449}};
    auto key = MenuBarTelemetryController::TrayRenderKey::make(s, config, vm, false, TrayAppearance::dark, true);
    EXPECT_EQ(key.cpuInt, 40);
    EXPECT_EQ(key.clockTenth, 35);
    EXPECT_EQ(key.ramTenthGB, 80);
    EXPECT_EQ(key.tempInt, 54);
    EXPECT_EQ(key.fanHundred, 24);
    EXPECT_EQ(key.netDownKB, 2);
    EXPECT_EQ(key.netUpKB, 0);
    EXPECT_EQ(key.diskKB, 2);
    EXPECT_EQ(key.batPct, -1);
    EXPECT_EQ(key.wattsInt, -1);
    EXPECT_EQ(key.vramToken, vm.compactVirtualUsedToken());
    s.silicon.pCoreMHz.reset();
    s.thermal.cpuAverageCelsius.reset();
    s.thermal.fans.clear();
    s.battery.hasBattery = true;
    s.battery.chargePercent = 64;
    s.battery.systemLoadWatts = 9.5;
    s.gpu.deviceUtilizationPercent = std::numeric_limits<double>::quiet_NaN();
    key = MenuBarTelemetryController::TrayRenderKey::make(s, config, vm, false, TrayAppearance::dark, true);
    EXPECT_EQ(key.clockTenth, 0);
    EXPECT_EQ(key.tempInt, -1);
    EXPECT_EQ(key.fanHundred, 0);
    EXPECT_EQ(key.batPct, 64);
    EXPECT_EQ(key.wattsInt, 10);
    EXPECT_EQ(key.gpuInt, 0);
}

// MARK: Clicks and the popover

TEST_F(MenuBarControllerTest, AClickOpensThePopoverOnAFreshSampleAndASecondClosesIt) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    combined.scriptedGeometry = QRect(1500, 2, 22, 22);
    const std::size_t samples = harness.source->requests.size();
    combined.activate(Activation::trigger);
    EXPECT_TRUE(controller->isPopoverShown());
    EXPECT_TRUE(viewModel->isPopoverVisible());
    EXPECT_EQ(harness.source->requests.size(), samples + 1);
    ASSERT_NE(controller->popover().content(), nullptr);
    EXPECT_EQ(controller->popover().size(), QSize(420, 590));
    // Centred under the item, kept on the screen.
    EXPECT_EQ(controller->popover().pos(), QPoint(1180, 28));

    // (Clicks further apart than a double click's.)
    const auto later = [this] { steadyNow += std::chrono::seconds(1); };
    later();
    combined.activate(Activation::trigger);
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_FALSE(viewModel->isPopoverVisible());
    EXPECT_EQ(controller->popover().content(), nullptr);  // released on close, made anew next time
    combined.activate(Activation::trigger);
    EXPECT_EQ(contentsMade, 2);
    later();
    combined.activate(Activation::trigger);

    // Paused: no extra sample.
    viewModel->togglePause();
    const std::size_t paused = harness.source->requests.size();
    combined.activate(Activation::trigger);
    EXPECT_TRUE(viewModel->isPopoverVisible());
    EXPECT_EQ(harness.source->requests.size(), paused);
}

/// The shell's overview covers the desktop, and the popover with it: it closes rather than show
/// again as the overview ends.
TEST_F(MenuBarControllerTest, TheShellsOverviewClosesThePopover) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    ASSERT_TRUE(overviewOpened);
    overviewOpened();
    EXPECT_FALSE(controller->isPopoverShown());
    item("VexoKesra.Tray.Combined").activate(Activation::trigger);
    ASSERT_TRUE(controller->isPopoverShown());
    overviewOpened();
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_FALSE(viewModel->isPopoverVisible());
}

/// A StatusNotifierItem host says where the click was: the popover and the quick menu open beside
/// that point; a host that names none leaves the menu at the pointer.
TEST_F(MenuBarControllerTest, AHostsPointPlacesThePopoverAndTheQuickMenu) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    combined.activate(Activation::trigger, QPoint(800, 15));
    ASSERT_TRUE(controller->isPopoverShown());
    EXPECT_EQ(controller->popover().pos(), QPoint(590, 19));
    EXPECT_TRUE(viewModel->isPopoverVisible());

    // The host asks for the menu: the popover closes and the menu stands under the point (the
    // test's screen is 800 × 600, which the menu keeps to).
    combined.activate(Activation::menuRequested, QPoint(300, 15));
    EXPECT_FALSE(controller->isPopoverShown());
    ASSERT_TRUE(controller->quickMenu().isVisible());
    const QSize menu = controller->quickMenu().size();
    EXPECT_EQ(controller->quickMenu().pos(),
              MenuBarPopoverWindow::placement(std::nullopt, QPoint(300, 15), {}, QRect(0, 0, 1600, 1000), menu));
    controller->quickMenu().hide();
    host.pointer = QPoint(120, 40);
    combined.activate(Activation::menuRequested);
    ASSERT_TRUE(controller->quickMenu().isVisible());
    EXPECT_EQ(controller->quickMenu().pos(), QPoint(120, 40));
    controller->quickMenu().hide();
}

/// GNOME's tray calls `Activate` for a double click, the first time twice in a row: the calls that
/// follow the one that opened the popover within the desktop's double-click interval leave it open.
TEST_F(MenuBarControllerTest, ActivateCallsWithinTheDoubleClickIntervalOfTheOpeningOneLeaveThePopoverOpen) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    const std::chrono::milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    combined.activate(Activation::trigger, QPoint(800, 15));
    ASSERT_TRUE(controller->isPopoverShown());
    steadyNow += interval / 4;
    combined.activate(Activation::trigger, QPoint(800, 15));
    steadyNow += interval / 2;
    combined.activate(Activation::trigger, QPoint(800, 15));
    EXPECT_TRUE(controller->isPopoverShown());
    // A click once the interval is over closes it; the next opens it again at once.
    steadyNow += interval / 4;
    combined.activate(Activation::trigger, QPoint(800, 15));
    EXPECT_FALSE(controller->isPopoverShown());
    combined.activate(Activation::trigger, QPoint(800, 15));
    EXPECT_TRUE(controller->isPopoverShown());
    // A right click within the interval still brings the quick menu.
    combined.activate(Activation::menuRequested, QPoint(800, 15));
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_TRUE(controller->quickMenu().isVisible());
    controller->quickMenu().hide();
}

/// On a busy machine the popover takes a while to open, and the second click of a double click
/// waits meanwhile: the interval counts from when the popover is open, for the item's second
/// call as for the press the popover gets.
TEST_F(MenuBarControllerTest, TheDoubleClickIntervalCountsFromWhenThePopoverIsOpen) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    combined.scriptedGeometry = QRect(1500, 2, 22, 22);
    const std::chrono::milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    openingTakes = interval * 3;
    combined.activate(Activation::trigger);
    ASSERT_TRUE(controller->isPopoverShown());
    steadyNow += interval / 2;
    combined.activate(Activation::trigger);
    EXPECT_TRUE(controller->isPopoverShown()) << "the item's second call";

    controller->closePopover();
    steadyNow += std::chrono::seconds(10);
    combined.activate(Activation::trigger);
    steadyNow += interval / 2;
    QWidget& popover = controller->popover();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(popover.mapFromGlobal(QPoint(1511, 13))), QPointF(1511, 13), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&popover, &event);
    }
    EXPECT_TRUE(controller->isPopoverShown()) << "the popover's press";

    // Once the interval is over, a click closes it.
    steadyNow += interval;
    combined.activate(Activation::trigger);
    EXPECT_FALSE(controller->isPopoverShown());
}

/// Where the tray hands the clicks to the item's own window (polybar, tint2, trayer, Xfce's XEmbed
/// tray), or a host calls `Activate` as a click ends (Xfce's StatusNotifierItems), the popover has
/// the pointer once open, and the second press of a double click reaches it: on the item, or
/// within the double-click distance of the click that opened it, and within the double-click
/// interval, that press leaves it open; any other press closes it, as its button comes up (closed
/// at the press, the window would hand the pointer back and the release would reach the item,
/// where Xfce's panel calls `Activate` and so opens it again).
TEST_F(MenuBarControllerTest, TheSecondPressOfADoubleClickOnTheItemLeavesThePopoverOpen) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    const std::chrono::milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const auto send = [this](QEvent::Type type, QPoint global, Qt::MouseButton button) {
        QWidget& popover = controller->popover();
        QMouseEvent event(type, QPointF(popover.mapFromGlobal(global)), QPointF(global), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&popover, &event);
    };
    const auto press = [&](QPoint global, Qt::MouseButton button) { send(QEvent::MouseButtonPress, global, button); };
    struct Case {
        const char* what;
        /// Where the tray says the item is (an embedding tray), or where the host says the click
        /// was (none: the item's area holds the pointer).
        std::optional<QRect> area;
        std::optional<QPoint> hostPoint;
        QPoint pressAt;
        std::chrono::milliseconds after;
        Qt::MouseButton button;
        bool staysOpen;
    };
    const QRect slot(1500, 2, 22, 22);
    const std::vector<Case> cases{
        {"on the item, where the first click was", slot, std::nullopt, QPoint(1511, 13), interval / 2, Qt::LeftButton,
         true},
        {"on the item, away from the first click", slot, std::nullopt, QPoint(1519, 3), interval / 2, Qt::LeftButton,
         true},
        {"on the item, past the interval", slot, std::nullopt, QPoint(1511, 13), interval, Qt::LeftButton, false},
        {"beside the item", slot, std::nullopt, QPoint(1490, 13), interval / 2, Qt::LeftButton, false},
        {"a right press on the item", slot, std::nullopt, QPoint(1511, 13), interval / 2, Qt::RightButton, false},
        {"at the host's point", std::nullopt, QPoint(800, 15), QPoint(800 + distance, 15 - distance), interval / 2,
         Qt::LeftButton, true},
        {"past the double-click distance", std::nullopt, QPoint(800, 15), QPoint(801 + distance, 15), interval / 2,
         Qt::LeftButton, false},
        {"at the pointer, for a host with no point", std::nullopt, std::nullopt, QPoint(1511, 13), interval / 4,
         Qt::LeftButton, true},
    };
    host.pointer = QPoint(1511, 13);
    for (const auto& c : cases) {
        combined.scriptedGeometry = c.area;
        controller->closePopover();
        steadyNow += std::chrono::seconds(10);
        combined.activate(Activation::trigger, c.hostPoint);
        ASSERT_TRUE(controller->isPopoverShown()) << c.what;
        steadyNow += c.after;
        press(c.pressAt, c.button);
        EXPECT_TRUE(controller->isPopoverShown()) << c.what << ", the button still down";
        send(QEvent::MouseButtonRelease, c.pressAt, c.button);
        EXPECT_EQ(controller->isPopoverShown(), c.staysOpen) << c.what;
        controller->quickMenu().hide();
    }
    // The double click that Qt makes of the second press is handed to the popover as a press too.
    controller->closePopover();
    steadyNow += std::chrono::seconds(10);
    combined.scriptedGeometry = slot;
    combined.activate(Activation::trigger);
    steadyNow += interval / 4;
    press(QPoint(1511, 13), Qt::LeftButton);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(controller->popover().mapFromGlobal(QPoint(1511, 13))),
                            QPointF(1511, 13), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&controller->popover(), &doubleClick);
    EXPECT_TRUE(controller->isPopoverShown());
    controller->closePopover();
}

TEST_F(MenuBarControllerTest, ARightOrControlClickClosesThePopoverForTheQuickMenu) {
    make();
    useCombinedItem();
    controller->syncWithConfiguration();
    FakeTrayItem& combined = item("VexoKesra.Tray.Combined");
    combined.activate(Activation::trigger);
    ASSERT_TRUE(controller->isPopoverShown());
    // The tray shows the menu on a right click; as it is about to show, the popover closes.
    combined.activate(Activation::context);
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_FALSE(viewModel->isPopoverVisible());

    combined.activate(Activation::trigger);
    host.modifiers = Qt::ControlModifier;
    combined.activate(Activation::trigger);
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_TRUE(controller->quickMenu().isVisible());
    controller->quickMenu().hide();
    // The next plain click opens the popover again.
    host.modifiers = Qt::NoModifier;
    combined.activate(Activation::trigger);
    EXPECT_TRUE(controller->isPopoverShown());

    // A right click that lands on the item while the popover holds the pointer.
    combined.scriptedGeometry = QRect(1500, 2, 22, 22);
    controller->closePopover();
    combined.activate(Activation::trigger);
    emit controller->popover().pressedOutside(QPoint(1510, 10), Qt::RightButton, Qt::NoModifier);
    controller->popover().hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->quickMenu().isVisible());
    controller->quickMenu().hide();
    emit controller->popover().pressedOutside(QPoint(200, 600), Qt::RightButton, Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->quickMenu().isVisible());
}

TEST(MenuBarPopoverWindowPlacement, UnderTheItemBesideTheHostsPointOrInTheCornerNearestThePointer) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(420, 590);
    struct Case {
        std::optional<QRect> anchor;
        std::optional<QPoint> hostPoint;
        QPoint pointer;
        QRect area;
        QPoint expected;
    };
    // A second screen right of the first, a panel along its top (available area from y 32).
    const QRect second(1600, 32, 1920, 1048);
    const std::vector<Case> cases{
        {QRect(700, 0, 22, 24), {}, {}, screen, QPoint(500, 28)},        // centred under the item
        {QRect(1577, 1, 22, 22), {}, {}, screen, QPoint(1180, 27)},      // kept inside on the right
        {QRect(5, 1, 22, 22), {}, {}, screen, QPoint(0, 27)},            // and on the left
        {QRect(700, 976, 22, 24), {}, {}, screen, QPoint(500, 382)},     // a tray at the bottom: above it
        // The item's rectangle wins over the host's point.
        {QRect(700, 0, 22, 24), QPoint(100, 990), {}, screen, QPoint(500, 28)},
        // The host's point: away from the nearest edge, 4 from the point, centred along the panel.
        {std::nullopt, QPoint(800, 15), QPoint(5, 900), screen, QPoint(590, 19)},     // a top bar
        {std::nullopt, QPoint(800, 985), QPoint(5, 5), screen, QPoint(590, 391)},     // a bottom bar
        {std::nullopt, QPoint(12, 500), {}, screen, QPoint(16, 205)},                 // a panel on the left
        {std::nullopt, QPoint(1588, 500), {}, screen, QPoint(1164, 205)},             // and on the right
        // Near a corner a top or bottom panel is taken unless the side is less than half as far.
        {std::nullopt, QPoint(1590, 14), {}, screen, QPoint(1180, 18)},
        {std::nullopt, QPoint(10, 990), {}, screen, QPoint(0, 396)},
        {std::nullopt, QPoint(10, 40), {}, screen, QPoint(14, 0)},                    // a left panel's first item
        {std::nullopt, QPoint(3500, 15), {}, second, QPoint(3100, 32)},  // on a panel outside the area: under it
        {std::nullopt, QPoint(1700, 1079), {}, second, QPoint(1600, 485)},
        // No rectangle and no point: the corner nearest the pointer, 8 from both edges.
        {std::nullopt, {}, QPoint(1590, 12), screen, QPoint(1172, 8)},   // top right
        {std::nullopt, {}, QPoint(10, 12), screen, QPoint(8, 8)},        // top left
        {std::nullopt, {}, QPoint(1590, 990), screen, QPoint(1172, 402)},  // bottom right
        {std::nullopt, {}, QPoint(12, 995), screen, QPoint(8, 402)},     // bottom left
        {QRect(), {}, QPoint(799, 499), screen, QPoint(8, 8)},           // an empty one counts as none
        {std::nullopt, {}, QPoint(800, 500), screen, QPoint(1172, 402)},  // the middle counts as bottom right
        {std::nullopt, {}, QPoint(3500, 40), second, QPoint(3092, 40)},  // the pointer's screen, under its panel
        {std::nullopt, {}, QPoint(1700, 1070), second, QPoint(1608, 482)},
        // A screen smaller than the window: its top-left corner stays on it.
        {std::nullopt, {}, QPoint(630, 470), QRect(0, 0, 640, 480), QPoint(212, 0)},
        {std::nullopt, QPoint(630, 470), {}, QRect(0, 0, 640, 480), QPoint(220, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuBarPopoverWindow::placement(c.anchor, c.hostPoint, c.pointer, c.area, size), c.expected)
            << c.expected.x() << "," << c.expected.y();
    }
}

/// Where the whole popover fits on the side its placement chooses, it keeps its 590 points; where
/// not, it is as high as the room on that side, off the panel and the item, or, where even that
/// is lower than its least height, as high as the area at most.
TEST(MenuBarPopoverWindowPlacement, AsHighAsTheRoomBesideTheItemWhereTheWholeDoesNotFit) {
    const QSize size(420, 590);
    struct Case {
        const char* what;
        std::optional<QRect> anchor;
        std::optional<QPoint> hostPoint;
        QPoint pointer;
        QRect area;
        QRect expected;
    };
    const QRect full(0, 0, 1920, 1080), wide(0, 0, 1280, 800), low(0, 0, 1280, 720);
    const QRect small(0, 0, 960, 540);  // 1920 × 1080 at scale 2, no work area (sway)
    const std::vector<Case> cases{
        {"1080 high, a top bar's point", std::nullopt, QPoint(800, 15), {}, full, QRect(590, 19, 420, 590)},
        {"800 high, a top bar's point", std::nullopt, QPoint(1200, 12), {}, wide, QRect(860, 16, 420, 590)},
        {"800 high, under the item", QRect(1000, 0, 24, 24), {}, {}, QRect(0, 24, 1280, 776), QRect(801, 28, 420, 590)},
        {"720 high, a top bar's point", std::nullopt, QPoint(1200, 15), {}, low, QRect(860, 19, 420, 590)},
        {"720 high, a bottom bar's point", std::nullopt, QPoint(640, 705), {}, low, QRect(430, 111, 420, 590)},
        {"720 high, under the item", QRect(1200, 0, 24, 24), {}, {}, QRect(0, 24, 1280, 696), QRect(860, 28, 420, 590)},
        {"720 high, the pointer's corner", std::nullopt, {}, QPoint(1270, 10), low, QRect(852, 8, 420, 590)},
        {"540 high, a top bar's point", std::nullopt, QPoint(860, 15), {}, small, QRect(540, 19, 420, 521)},
        {"540 high, a bottom bar's point", std::nullopt, QPoint(500, 525), {}, small, QRect(290, 0, 420, 521)},
        {"540 high, under the item", QRect(900, 0, 24, 24), {}, {}, QRect(0, 24, 960, 516), QRect(540, 28, 420, 512)},
        {"540 high, above the item", QRect(900, 516, 24, 24), {}, {}, QRect(0, 0, 960, 516), QRect(540, 0, 420, 512)},
        {"540 high, the pointer's corner", std::nullopt, {}, QPoint(900, 10), small, QRect(532, 8, 420, 524)},
        {"540 high, a left panel's point", std::nullopt, QPoint(12, 270), {}, small, QRect(16, 0, 420, 540)},
        // An item with less than the least height on either side: the whole area, over the item.
        {"300 high, an item midway", QRect(470, 130, 20, 40), {}, {}, QRect(0, 0, 960, 300), QRect(269, 0, 420, 300)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuBarPopoverWindow::frame(c.anchor, c.hostPoint, c.pointer, c.area, size), c.expected) << c.what;
    }
}

// MARK: Quick menu

std::vector<std::string> titles(const std::vector<MenuBarQuickMenuPresenter::Row>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line = row.kind == MenuBarQuickMenuPresenter::Row::Kind::separator ? "--" : row.title;
        if (row.isChecked) line = (*row.isChecked ? "[x] " : "[ ] ") + line;
        if (row.kind == MenuBarQuickMenuPresenter::Row::Kind::submenu) line += " >";
        lines.push_back(line);
    }
    return lines;
}

TEST(MenuBarQuickMenuPresenter, RowsFollowTheHUDTheSamplingAndTheSiblings) {
    MenuBarQuickMenuPresenter::Input input;
    EXPECT_EQ(titles(MenuBarQuickMenuPresenter::rows(input)),
              (std::vector<std::string>{"Hide Floating HUD (Ctrl+Alt+H)", "Quick HUD Presets >", "HUD Position >",
                                        "HUD Layout >", "[ ] Lock HUD Position", "[ ] Click-Through Ghost Mode (Ctrl+Alt+L)",
                                        "[ ] Auto-Fade HUD on Hover", "--", "Pause Live Sampling",
                                        "Open VexoKesra Studio (Ctrl+Alt+P)", "--", "Quit VexoKesra"}));
    input.hud.isEnabled = false;
    input.hud.isPositionLocked = true;
    input.isPaused = true;
    input.isVexoMemraInstalled = true;
    input.isVexoHaltInstalled = true;
    input.frozenAppCount = 3;
    auto rows = MenuBarQuickMenuPresenter::rows(input);
    EXPECT_EQ(titles(rows),
              (std::vector<std::string>{"Show Floating HUD (Ctrl+Alt+H)", "Quick HUD Presets >", "HUD Position >",
                                        "HUD Layout >", "[x] Lock HUD Position", "[ ] Click-Through Ghost Mode (Ctrl+Alt+L)",
                                        "[ ] Auto-Fade HUD on Hover", "--", "Resume Live Sampling",
                                        "Open VexoKesra Studio (Ctrl+Alt+P)", "--", "VexoMemra: Smart RAM Offload",
                                        "VexoMemra: Thaw Frozen Apps (3)", "VexoMemra: Virtual Disk Lab",
                                        "VexoHalt: Kill All Frozen Apps", "VexoHalt: Target Window (Ctrl+Alt+X)", "--",
                                        "Quit VexoKesra"}));
    EXPECT_EQ(rows.back().keyEquivalent, "Ctrl+Q");
    // No frozen applications: no thaw item; a VexoHalt status counts its problem applications.
    input.frozenAppCount = 0;
    input.haltProblematicCount = 0;
    rows = MenuBarQuickMenuPresenter::rows(input);
    EXPECT_EQ(rows[11].title, "VexoMemra: Smart RAM Offload");
    EXPECT_EQ(rows[12].title, "VexoMemra: Virtual Disk Lab");
    EXPECT_EQ(rows[13].title, "VexoHalt: Kill All Frozen Apps");
    input.haltProblematicCount = 2;
    EXPECT_EQ(MenuBarQuickMenuPresenter::rows(input)[13].title, "VexoHalt: Kill 2 Frozen App(s)");
    // Only VexoHalt: its separator and items.
    input.isVexoMemraInstalled = false;
    EXPECT_EQ(titles(MenuBarQuickMenuPresenter::rows(input))[11], "VexoHalt: Kill 2 Frozen App(s)");
}

TEST(MenuBarQuickMenuPresenter, EveryTitleTurkishAndTheSubmenus) {
    MenuBarQuickMenuPresenter::Input input;
    input.language = VexoLanguage::tr;
    input.isVexoMemraInstalled = true;
    input.isVexoHaltInstalled = true;
    input.frozenAppCount = 1;
    input.haltProblematicCount = 4;
    input.hud.anchor = HUDPositionAnchor::bottomLeft;
    input.hud.layout = HUDLayoutMode::notchIsland;
    const auto rows = MenuBarQuickMenuPresenter::rows(input);
    EXPECT_EQ(titles(rows),
              (std::vector<std::string>{"Yüzen HUD'ı Gizle (Ctrl+Alt+H)", "Hızlı HUD Profilleri >", "HUD Konumu >",
                                        "HUD Düzeni >", "[ ] HUD Konumunu Kilitle",
                                        "[ ] Tıklama Geçirgenliği Modu (Ctrl+Alt+L)", "[ ] Üzerine Gelince HUD'ı Saydamlaştır",
                                        "--", "Canlı İzlemeyi Duraklat", "VexoKesra Stüdyo'yu Aç (Ctrl+Alt+P)", "--",
                                        "VexoMemra: Akıllı RAM Aç", "VexoMemra: Donukları Uyandır (1)",
                                        "VexoMemra: Sanal Disk Lab", "VexoHalt: 4 Donmuş Uygulamayı Öldür",
                                        "VexoHalt: Pencere Hedefle (Ctrl+Alt+X)", "--", "VexoKesra'tan Çık"}));
    EXPECT_EQ(titles(rows[1].children), (std::vector<std::string>{"Geliştirici Pro", "Minimal Üst Bar", "AI / GPU Render",
                                                                  "Çentik Kanatları", "Hayalet Hap"}));
    EXPECT_EQ(titles(rows[2].children),
              (std::vector<std::string>{"[ ] Sağ Üst (Sabit)", "[ ] Sol Üst", "[ ] Üst Orta", "[ ] Sağ Alt",
                                        "[x] Sol Alt", "[ ] Serbest (Sürüklenebilir)"}));
    EXPECT_EQ(titles(rows[3].children),
              (std::vector<std::string>{"[ ] Kompakt Kart", "[ ] Yatay Hap (Pill)", "[ ] Dikey Şerit",
                                        "[ ] Pro Telemetri", "[ ] İnce Üst Bar", "[x] Çentik Adası (Notch)"}));
    EXPECT_EQ(rows[1].children[2].representedValue, "gpuRenderWatch");
    EXPECT_EQ(rows[2].children[5].representedValue, "free");
    EXPECT_EQ(rows[3].children[0].representedValue, "compactCard");
}

QAction* findAction(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
        if (action->menu()) {
            if (QAction* inner = findAction(*action->menu(), title)) return inner;
        }
    }
    return nullptr;
}

/// Hosts that draw the quick menu themselves keep what they drew last: the menu follows the state
/// as it changes, not the samples, and leaves alone a menu that is open.
TEST_F(MenuBarControllerTest, TheQuickMenuFollowsTheStateAsItChangesNotEverySample) {
    make();
    QMenu& menu = controller->quickMenu();
    bool filledAgain = false;
    QObject witness;
    QObject::connect(findAction(menu, "Quit VexoKesra"), &QObject::destroyed, &witness, [&] { filledAgain = true; });
    harness.queue->advance(std::chrono::seconds(10));
    ASSERT_GT(harness.source->requests.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_FALSE(filledAgain);

    viewModel->togglePause();
    viewModel->setLanguage(VexoLanguage::tr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(filledAgain);
    EXPECT_NE(findAction(menu, "Canlı İzlemeye Devam Et"), nullptr);
    // Each filling leaves the three submenus it made, not more.
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 3);

    // An open menu stays as it is until it shows again.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.isVisible());
    viewModel->togglePause();
    QCoreApplication::processEvents();
    EXPECT_NE(findAction(menu, "Canlı İzlemeye Devam Et"), nullptr);
    menu.hide();
    // Whether VexoHalt is installed is asked as the menu is about to show, not as the state changes.
    suite.installed = {VexoSuiteApp::vexoHalt};
    viewModel->setLanguage(VexoLanguage::en);
    QCoreApplication::processEvents();
    EXPECT_NE(findAction(menu, "Pause Live Sampling"), nullptr);
    EXPECT_EQ(findAction(menu, "VexoHalt: Kill All Frozen Apps"), nullptr);
    emit menu.aboutToShow();
    EXPECT_NE(findAction(menu, "VexoHalt: Kill All Frozen Apps"), nullptr);
}

TEST_F(MenuBarControllerTest, QuickMenuRowsPerInstalledSiblingAndTheirActions) {
    make(true);
    suite.installed = {VexoSuiteApp::vexoHalt};
    bool studioRequested = false;
    viewModel->onOpenStudioRequested = [&] { studioRequested = true; };
    QMenu& menu = controller->quickMenu();
    emit menu.aboutToShow();
    ASSERT_NE(findAction(menu, "VexoHalt: Kill All Frozen Apps"), nullptr);
    ASSERT_NE(findAction(menu, "VexoMemra: Smart RAM Offload"), nullptr);
    EXPECT_EQ(findAction(menu, "VexoMemra: Thaw Frozen Apps (0)"), nullptr);

    findAction(menu, "Hide Floating HUD (Ctrl+Alt+H)")->trigger();
    EXPECT_FALSE(viewModel->config().hud.isEnabled);
    emit menu.aboutToShow();
    findAction(menu, "Show Floating HUD (Ctrl+Alt+H)")->trigger();
    EXPECT_TRUE(viewModel->config().hud.isEnabled);
    findAction(menu, "Bottom-Left")->trigger();
    EXPECT_EQ(viewModel->config().hud.anchor, HUDPositionAnchor::bottomLeft);
    findAction(menu, "Vertical Strip")->trigger();
    EXPECT_EQ(viewModel->config().hud.layout, HUDLayoutMode::verticalStrip);
    findAction(menu, "Ghost Pill")->trigger();
    EXPECT_EQ(viewModel->config().hud.layout, HUDLayoutMode::horizontalPill);
    findAction(menu, "Auto-Fade HUD on Hover")->trigger();
    EXPECT_TRUE(viewModel->config().hud.autoFadeOnHover);
    findAction(menu, "Lock HUD Position")->trigger();
    EXPECT_FALSE(viewModel->config().hud.isPositionLocked);  // the preset locked it; the item flips it
    findAction(menu, "Pause Live Sampling")->trigger();
    EXPECT_TRUE(viewModel->isPaused());
    findAction(menu, "Open VexoKesra Studio (Ctrl+Alt+P)")->trigger();
    EXPECT_TRUE(studioRequested);
    findAction(menu, "Quit VexoKesra")->trigger();
    EXPECT_EQ(quits, 1);

    // Suite commands go from this application to the sibling.
    harness.workspace.running.push_back({4321, std::string("com.morvane.vexomemra"), std::string("VexoMemra")});
    findAction(menu, "VexoMemra: Virtual Disk Lab")->trigger();
    const auto command =
        harness.commandBus.peekPendingCommand(VexoSuiteApp::vexoMemra, std::chrono::system_clock::now(), 600);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, VexoSuiteCommandKind::memraOpenDiskLab);
    EXPECT_EQ(command->sourceApp, VexoSuiteApp::vexoKesra);
    EXPECT_FALSE(command->targetPID);
}

}  // namespace
}  // namespace vexo
