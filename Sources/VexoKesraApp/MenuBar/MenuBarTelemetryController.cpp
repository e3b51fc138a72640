/*
 * Owns the tray side of the app. It keeps one combined tray item or a row of square items (an
 * optional brand mark plus one per metric), and remakes them when the host changes or the
 * configuration calls for it. It redraws them from snapshots, skipping any redraw whose rounded
 * figures are unchanged. It also owns the popover, which opens and closes on a trigger with guards
 * for double clicks and for clicks that close the popup, and the quick menu, which is built from
 * `MenuBarQuickMenuPresenter` rows and turned back into view-model calls or suite bus commands.
 * Host callbacks point at this object and are cleared in the destructor.
 */
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarPopoverWindow.hpp"
#include "VexoKesraApp/MenuBar/Tray/ShellOverviewWatcher.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

/// Pixels per point of the tray's pictures: sharp on every screen the tray scales them to.
constexpr double kPictureScale = 2;

/// Rounded half away from zero; 0 for a value that is not a finite number.
std::int64_t rounded(double value) {
    // The clamp keeps `llround` within the range of `int64_t`. For example 2.5 becomes 3, -2.5
    // becomes -3, 1e20 becomes 9e15, and NaN becomes 0.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::llround(std::clamp(value, -9e15, 9e15)));
}

/// The quick menu where the application draws it (an embedded tray): the dark glass of the
/// popover, with clear separators.
constexpr const char* kQuickMenuStyle =
    "QMenu { background: rgb(30, 31, 35); border: 1px solid rgba(255, 255, 255, 72); padding: 4px 0; }"
    "QMenu::item { color: rgba(255, 255, 255, 245); padding: 4px 22px 4px 24px; }"
    "QMenu::item:selected { background: rgba(255, 255, 255, 41); }"
    "QMenu::item:disabled { color: rgba(255, 255, 255, 110); }"
    "QMenu::separator { height: 1px; background: rgba(255, 255, 255, 36); margin: 4px 10px; }"
    "QMenu::indicator { width: 12px; height: 12px; left: 7px; }"
    "QMenu::right-arrow { width: 8px; height: 8px; right: 8px; }";

/// Without the desktop's word on each monitor: the screen's available geometry.
QRect screenAreaAt(QPoint point) { return MonitorWorkAreas::usableGeometryAt(nullptr, point); }

std::vector<QRect> screenAreas() { return MonitorWorkAreas::usableGeometries(nullptr, QGuiApplication::screens()); }

}  // namespace

// Rounds each figure to the precision the pictures show, so that two snapshots which would draw
// alike give equal keys and the redraw is skipped. Clock is in tenths of a GHz (3228 MHz gives
// 32), used memory in units of 100 MB (8.6e9 bytes gives 86), fan speed in hundreds of RPM (1234
// gives 12), and network and disk in KiB/s. A value of -1 marks a missing temperature, wattage or
// battery, so it is never confused with a real zero.
MenuBarTelemetryController::TrayRenderKey MenuBarTelemetryController::TrayRenderKey::make(
    const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
    const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled, TrayAppearance appearance,
    bool trayShowsTransparency) {
    const auto& tray = config.tray;
    const auto& silicon = snapshot.silicon;
    // The performance-core clock is used when known, otherwise the efficiency-core clock; the same
    // choice is made in `buildTooltip`.
    const auto clock = silicon.pCoreMHz ? silicon.pCoreMHz : silicon.eCoreMHz;
    const auto temperature = snapshot.thermal.headlineCelsius();
    const auto fan = snapshot.thermal.maxFanRPM();
    const auto watts = snapshot.systemPowerWatts();
    return TrayRenderKey{
        tray.style,
        tray.useSemanticColors,
        tray.showBrandIcon,
        tray.useSeparateItems,
        appearance,
        trayShowsTransparency,
        config.memoryDisplayFormat,
        config.temperatureUnit,
        tray.enabledMetrics,
        isVexoMemraInstalled,
        rounded(snapshot.cpu.totalPercent()),
        clock ? rounded(*clock / 1000 * 10) : 0,
        rounded(snapshot.memory.usedPercent()),
        rounded(static_cast<double>(snapshot.memory.usedBytes) / 100'000'000),
        snapshot.memory.pressureLevel,
        virtualMemory.compactVirtualUsedToken(),
        rounded(virtualMemory.virtualUsedPercent()),
        virtualMemory.activeDiskPoolCount > 0 || virtualMemory.mountedSparseDiskCount > 0 ||
            virtualMemory.mountedRAMDiskCount > 0,
        temperature ? rounded(*temperature) : -1,
        rounded(snapshot.gpu.deviceUtilizationPercent),
        fan ? rounded(*fan / 100) : 0,
        watts ? rounded(*watts) : -1,
        rounded(snapshot.network.downloadBytesPerSec / 1024),
        rounded(snapshot.network.uploadBytesPerSec / 1024),
        rounded((snapshot.disk.readBytesPerSec + snapshot.disk.writeBytesPerSec) / 1024),
        snapshot.battery.hasBattery ? snapshot.battery.chargePercent : -1,
        snapshot.battery.isCharging,
    };
}

// Each hook missing from `environment` falls back to the system version: the suite, quitting the
// application, screen areas, the view model's logger and the steady clock. `environment.host` is
// dereferenced unconditionally, so it must be set.
MenuBarTelemetryController::MenuBarTelemetryController(KesraStudioViewModel& viewModel, Environment environment,
                                                       QObject* parent)
    : QObject(parent),
      viewModel_(viewModel),
      host_(*environment.host),
      suite_(environment.suite ? std::move(*environment.suite) : KesraSuiteAccess::system()),
      quit_(environment.quit ? std::move(environment.quit) : [] { QCoreApplication::quit(); }),
      availableArea_(environment.availableArea ? std::move(environment.availableArea) : screenAreaAt),
      availableAreas_(environment.availableAreas ? std::move(environment.availableAreas) : screenAreas),
      logger_(environment.logger ? std::move(environment.logger) : viewModel.logger()),
      steadyNow_(environment.steadyNow ? std::move(environment.steadyNow) : [] { return SteadyClock::now(); }) {
    // The default content is the Kesra popover view, built fresh for each opening as a child of
    // the popover window. Its Studio and Quit callbacks route back through this controller.
    auto makeContent = environment.makePopoverContent;
    if (!makeContent) {
        makeContent = [this](QWidget* window) -> QWidget* {
            MenuBarKesraPopoverView::Environment content;
            content.onOpenStudio = [this] { openStudio(); };
            content.suite = suite_;
            content.quit = [this] { quit_(); };
            return new MenuBarKesraPopoverView(viewModel_, std::move(content), window);
        };
    }
    popover_ = std::make_unique<MenuBarPopoverWindow>(std::move(makeContent));
    // A left press outside the popup that is the second half of the click which opened it leaves
    // the popover open instead of closing it (see `isSecondPressOfOpening`).
    popover_->keepsOpenOnPress = [this](QPoint position, Qt::MouseButton button) {
        return button == Qt::LeftButton && isSecondPressOfOpening(position);
    };
    // The shell's overview hides the popover, and would show it again as it closes: it closes.
    auto closeOnOverview = [this] { closePopover(); };
    if (environment.watchShellOverview) {
        environment.watchShellOverview(std::move(closeOnOverview));
    } else {
        // The watcher is parented to this controller and is destroyed with it.
        new ShellOverviewWatcher(std::move(closeOnOverview), this);
    }
    // A popover closed by the window system must also clear the view model's flag. The check
    // avoids a redundant set when `closePopover` has already cleared it.
    connect(popover_.get(), &MenuBarPopoverWindow::closed, this, [this] {
        if (viewModel_.isPopoverVisible()) viewModel_.setPopoverVisible(false);
    });
    quickMenu_.setObjectName("VexoKesra.QuickMenu");
    quickMenu_.setStyleSheet(kQuickMenuStyle);
    // The popup takes every click while it is open and closes on one elsewhere, and that click
    // reaches nothing else: a right click or Ctrl+click on an item still brings up the quick menu.
    connect(popover_.get(), &MenuBarPopoverWindow::pressedOutside, this,
            [this](QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                // The press is tested against the tray items' geometries, so a right click or
                // Ctrl+click elsewhere only closes the popup.
                const bool asksForMenu = button == Qt::RightButton ||
                                         (button == Qt::LeftButton && modifiers.testFlag(Qt::ControlModifier));
                if (asksForMenu && itemAt(position)) showQuickContextMenu();
            },
            Qt::QueuedConnection);
    // Filled when about to show: an embedded tray (which pops the menu up itself), a
    // StatusNotifierItem host that asks for it over D-Bus and one that draws it see the current
    // state.
    connect(&quickMenu_, &QMenu::aboutToShow, this, [this] {
        // A menu and the popover are never open together; refilling here means every host sees
        // current rows.
        closePopover();
        rebuildQuickMenu();
    });
    // An initial fill, so that a host which reads the menu before it ever shows finds rows in it.
    rebuildQuickMenu();
    // And in between, so that a host that keeps the menu it drew last hears of a change.
    connect(&viewModel_, &KesraStudioViewModel::stateChanged, this, [this] {
        // Coalesces a burst of `stateChanged` signals in one event-loop turn into a single queued
        // `followState`. The flag is cleared just before that call, so a change made during it
        // queues another one.
        if (stateFollowQueued_) return;
        stateFollowQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                stateFollowQueued_ = false;
                followState();
            },
            Qt::QueuedConnection);
    });
    // Both callbacks capture `this`, which is why the destructor clears them first.
    host_.onChanged = [this] { remakeItems(); };
    host_.onItemDropped = [this](const TrayItem::Identity& identity) { reportDroppedItem(identity); };
}

MenuBarTelemetryController::~MenuBarTelemetryController() {
    host_.onChanged = nullptr;
    host_.onItemDropped = nullptr;
    // The items point at the quick menu: they go first.
    statusItem_.reset();
    // The separate items are cleared last; the destructor destroys every item before its
    // `quickMenu_` member.
    removeSeparateStatusItems();
}

const std::string MenuBarTelemetryController::brandItemName = "VexoKesra.Tray.Brand";

bool MenuBarTelemetryController::isSeparateMode(const TraySettings& tray) {
    // The icon-only style always uses the single combined item, whatever `useSeparateItems` says.
    return tray.useSeparateItems && tray.style != TrayDisplayStyle::iconOnly;
}

std::vector<KesraMetricKind> MenuBarTelemetryController::wantedSeparateMetrics(const TraySettings& tray,
                                                                               bool isVexoMemraInstalled) {
    // Keeps the configured order and drops virtual memory when VexoMemra is absent. If nothing is
    // left, CPU alone is used, so separate mode always has at least one item. For example,
    // {virtualMemory} without VexoMemra gives {cpu}.
    std::vector<KesraMetricKind> wanted;
    for (const KesraMetricKind metric : tray.enabledMetrics) {
        if (metric == KesraMetricKind::virtualMemory && !isVexoMemraInstalled) continue;
        wanted.push_back(metric);
    }
    if (wanted.empty()) wanted.push_back(KesraMetricKind::cpu);
    return wanted;
}

std::string MenuBarTelemetryController::itemName(std::optional<KesraMetricKind> metric) {
    return metric ? "VexoKesra.Tray." + std::string(rawValue(*metric)) : "VexoKesra.Tray.Combined";
}

TrayItem::Identity MenuBarTelemetryController::combinedIdentity() {
    return {itemName(std::nullopt), "VexoKesra", "VexoKesra"};
}

TrayItem::Identity MenuBarTelemetryController::brandIdentity(const std::string& row) {
    // The "00" position sorts the brand item's id before every metric, whose positions start at
    // "01".
    return {brandItemName, "VexoKesra-00-brand-" + row, "VexoKesra"};
}

TrayItem::Identity MenuBarTelemetryController::metricIdentity(KesraMetricKind metric, std::size_t position,
                                                              const std::string& row) {
    // Two digits: a row holds at most the eleven metrics.
    const std::string order = (position < 10 ? "0" : "") + std::to_string(position);
    return {itemName(metric), "VexoKesra-" + order + "-" + std::string(rawValue(metric)) + "-" + row,
            "VexoKesra — " + std::string(titleEN(metric))};
}

// The 32-bit FNV-1a hash is folded to 16 bits by XOR-ing its halves and printed as four hex
// digits. A changed row almost always gives a different key, which changes every id in that row. A
// comma after each word keeps "ab","c" distinct from "a","bc".
std::string MenuBarTelemetryController::rowKey(bool showBrandIcon, const std::vector<KesraMetricKind>& metrics) {
    // FNV-1a over the row's words; the same row gives the same key on every run.
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](std::string_view word) {
        for (const char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        hash = (hash ^ ',') * 16777619u;
    };
    if (showBrandIcon) add("brand");
    for (const KesraMetricKind metric : metrics) add(rawValue(metric));
    return CLocaleFormat::printf("%04x", static_cast<unsigned>((hash ^ (hash >> 16)) & 0xffffu));
}

std::unique_ptr<TrayItem> MenuBarTelemetryController::makeItem(const TrayItem::Identity& identity) {
    // A warning is logged, once, before the first item is added to a host that has no tray.
    reportMissingTray();
    auto item = host_.addItem(identity);
    TrayItem* raw = item.get();
    // `raw` stays valid for as long as the callback can run, because the callback is stored in the
    // item that the returned pointer owns.
    item->onActivated = [this, raw](TrayItem::Activation activation, std::optional<QPoint> at) {
        handleActivation(*raw, activation, at);
    };
    item->setContextMenu(&quickMenu_);
    return item;
}

void MenuBarTelemetryController::reportDroppedItem(const TrayItem::Identity& identity) {
    // A warning is logged once per controller, however many items are dropped.
    if (droppedItemReported_) return;
    droppedItemReported_ = true;
    logger_->warn("The desktop's tray dropped the tray item \"" + identity.title +
                      "\" (its host does not show it); the Studio window and the HUD stay available",
                  "lifecycle");
}

void MenuBarTelemetryController::reportMissingTray() {
    // A warning is logged at most once, and only while the host reports no tray.
    if (missingTrayReported_ || host_.isAvailable()) return;
    missingTrayReported_ = true;
    logger_->warn("No system tray on this desktop: the tray items are not shown; the Studio window and the HUD "
                  "stay available",
                  "lifecycle");
}

void MenuBarTelemetryController::removeSeparateStatusItems() {
    separateStatusItems_.clear();
    brandStatusItem_.reset();
}

void MenuBarTelemetryController::removeEverything() {
    closePopover();
    statusItem_.reset();
    removeSeparateStatusItems();
}

void MenuBarTelemetryController::syncStatusItemsForMode(const TraySettings& tray) {
    // The host says when it is ready (`onChanged`): the items are made for the tray that runs.
    if (!host_.isReady()) return;
    // In combined mode an existing item is kept, so its picture and tooltip are not sent again.
    if (!isSeparateMode(tray)) {
        removeSeparateStatusItems();
        if (!statusItem_) statusItem_ = makeItem(combinedIdentity());
        return;
    }
    statusItem_.reset();
    const auto wanted = wantedSeparateMetrics(tray, viewModel_.isVexoMemraInstalled());
    std::vector<KesraMetricKind> current;
    for (const auto& pair : separateStatusItems_) current.push_back(pair.metric);
    // Separate items are kept when the metric list and the presence of the brand mark both match;
    // any other difference rebuilds the whole row, because the row key and every position may
    // change.
    if (current == wanted && brandStatusItem_.has_value() == tray.showBrandIcon) return;
    removeSeparateStatusItems();
    // A tray slot is square: the brand mark takes one of its own, leading the row, rather than
    // the room of the first metric's figure. In metric order; the tray places them as they get
    // their first pictures (see the render).
    const std::string row = rowKey(tray.showBrandIcon, wanted);
    // The brand item is added before the metrics, and each metric is numbered by its place in
    // `wanted`.
    if (tray.showBrandIcon) brandStatusItem_.emplace(SquareItem{makeItem(brandIdentity(row))});
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        separateStatusItems_.push_back(
            SeparateItem{{makeItem(metricIdentity(wanted[index], index + 1, row))}, wanted[index]});
    }
}

void MenuBarTelemetryController::remakeItems() {
    // Used when the host changes: every item goes and is made again for the current host.
    removeEverything();
    syncWithConfiguration();
}

void MenuBarTelemetryController::syncWithConfiguration() {
    const KesraAppConfiguration config = viewModel_.config();
    if (!config.tray.isEnabled) {
        removeEverything();
        return;
    }
    syncStatusItemsForMode(config.tray);
    // Forgetting the key forces a redraw, since new items have no picture even when the figures
    // have not changed.
    lastRenderKey_.reset();
    renderStatusItem(viewModel_.snapshot(), viewModel_.history(), config);
}

std::string MenuBarTelemetryController::buildTooltip(const SystemKesraSnapshot& snapshot,
                                                     const KesraAppConfiguration& config,
                                                     const VexoVirtualMemorySummary& virtualMemory,
                                                     bool isVexoMemraInstalled) {
    // Gives, for example, "CPU 12%"; a 3228 MHz clock adds " @ 3.23GHz". The C-locale formatter
    // keeps the decimal point a dot.
    std::string cpu = CLocaleFormat::printf("CPU %.0f%%", snapshot.cpu.totalPercent());
    const auto clock = snapshot.silicon.pCoreMHz ? snapshot.silicon.pCoreMHz : snapshot.silicon.eCoreMHz;
    if (clock) cpu += CLocaleFormat::printf(" @ %.2fGHz", *clock / 1000);
    std::string ram = CLocaleFormat::printf("RAM %.0f%% (", snapshot.memory.usedPercent()) +
                      VexoByteFormatter::format(snapshot.memory.usedBytes) + ")";
    if (isVexoMemraInstalled) {
        ram += " • Virtual RAM " + virtualMemory.virtualSpaceUsageText() + " (" +
               CLocaleFormat::roundedInteger(virtualMemory.virtualUsedPercent()) + "%)";
    }
    const auto headline = snapshot.thermal.headlineCelsius();
    // The temperature reads "--" when the thermal snapshot has no headline value.
    const std::string temperature = headline ? format(config.temperatureUnit, *headline, 1) : "--";
    const std::string gpu = CLocaleFormat::printf("GPU %.0f%%", snapshot.gpu.deviceUtilizationPercent);
    return "VexoKesra [Score " + std::to_string(snapshot.healthReport.score) + "] • " + cpu + " • " + ram + " • " +
           temperature + " • " + gpu;
}

std::string MenuBarTelemetryController::metricTooltip(KesraMetricKind metric,
                                                      const MenuBarBitmapRenderer::SquarePicture& picture) {
    std::string text(titleEN(metric));
    // A picture without a cell gives the metric's title alone.
    if (picture.cell) text += " " + picture.cell->value;
    return text;
}

void MenuBarTelemetryController::renderStatusItem(const SystemKesraSnapshot& snapshot,
                                                  const std::vector<TelemetryHistoryPoint>& history,
                                                  const KesraAppConfiguration& config) {
    // Disabling the tray removes the items on every render, not only on configuration changes.
    if (!config.tray.isEnabled) {
        removeEverything();
        return;
    }
    syncStatusItemsForMode(config.tray);
    const bool separate = isSeparateMode(config.tray);
    // Nothing is drawn while the items are missing, for example before the host is ready; their
    // creation triggers the next render through `syncWithConfiguration`.
    if (separate ? separateStatusItems_.empty() : !statusItem_) return;
    const TrayAppearance appearance = host_.appearance();
    const bool transparency = host_.offersTransparency();
    const VexoVirtualMemorySummary& virtualMemory = viewModel_.virtualMemorySummary();
    const bool memraInstalled = viewModel_.isVexoMemraInstalled();
    // The sparkline style redraws on every call, because the key holds no history. For the other
    // styles an equal key returns before the tooltip is even built.
    if (config.tray.style != TrayDisplayStyle::sparklinePro) {
        auto key = TrayRenderKey::make(snapshot, config, virtualMemory, memraInstalled, appearance, transparency);
        if (lastRenderKey_ == key) return;
        lastRenderKey_ = std::move(key);
    }
    const std::string tooltip = buildTooltip(snapshot, config, virtualMemory, memraInstalled);
    if (separate) {
        renderSeparateItems(snapshot, history, config, virtualMemory, memraInstalled, appearance, transparency,
                            tooltip);
        return;
    }
    const auto picture =
        MenuBarBitmapRenderer::render(snapshot, history, config, virtualMemory, memraInstalled, appearance, kPictureScale);
    statusItem_->setPicture(picture.image, picture.isTemplate);
    statusItem_->setToolTip(QString::fromStdString(tooltip));
}

// The update lambdas capture the arguments and members by reference. They run before this returns,
// so those references stay valid.
void MenuBarTelemetryController::renderSeparateItems(const SystemKesraSnapshot& snapshot,
                                                     const std::vector<TelemetryHistoryPoint>& history,
                                                     const KesraAppConfiguration& config,
                                                     const VexoVirtualMemorySummary& virtualMemory,
                                                     bool isVexoMemraInstalled, TrayAppearance appearance,
                                                     bool trayShowsTransparency, const std::string& toolTip) {
    // Left to right: the brand mark's item, then one per metric. The row's first item holds the
    // whole tooltip; every other one its metric's figure as its picture shows it (see
    // `metricTooltip`).
    std::vector<std::function<void()>> updates;
    if (brandStatusItem_) {
        updates.push_back([&] {
            show(*brandStatusItem_,
                 MenuBarBitmapRenderer::squareBrandPicture(config, appearance, trayShowsTransparency),
                 QString::fromStdString(toolTip));
        });
    }
    for (auto& separate : separateStatusItems_) {
        // The first metric item carries the full tooltip only when there is no brand item to lead
        // the row.
        const bool leads = !brandStatusItem_ && &separate == &separateStatusItems_.front();
        updates.push_back([&, leads] {
            auto picture =
                MenuBarBitmapRenderer::squarePicture(separate.metric, snapshot, history, config, virtualMemory,
                                                     isVexoMemraInstalled, appearance, trayShowsTransparency);
            const std::string text = leads ? std::string(titleEN(separate.metric)) + " • " + toolTip
                                           : metricTooltip(separate.metric, picture);
            show(separate, std::move(picture), QString::fromStdString(text));
        });
    }
    // A new item takes its place in the tray with its first picture: the pictures go out in the
    // order the host wants for the items to read left to right (asked only when it matters).
    const bool placesSome = (brandStatusItem_ && !brandStatusItem_->shownPicture) ||
                            std::any_of(separateStatusItems_.begin(), separateStatusItems_.end(),
                                        [](const SeparateItem& item) { return !item.shownPicture; });
    if (placesSome && host_.wantsNewItemsPicturedLastFirst()) std::reverse(updates.begin(), updates.end());
    for (const auto& update : updates) update();
}

void MenuBarTelemetryController::show(SquareItem& slot, MenuBarBitmapRenderer::SquarePicture picture,
                                      const QString& toolTip) {
    // A picture equal to the last one shown is not sent again, and the same holds for the tooltip,
    // which keeps the host's traffic down when only one metric changes. `isTemplate` is read
    // before `picture` is moved into the drawing callback, which draws on demand at each side
    // listed in `squareSides`.
    if (slot.shownPicture != picture) {
        const bool isTemplate = picture.isTemplate;
        slot.shownPicture = picture;
        slot.item->setSquarePicture([picture = std::move(picture)](int side) { return picture.draw(side); },
                                    std::vector<int>(std::begin(MenuBarBitmapRenderer::squareSides),
                                                     std::end(MenuBarBitmapRenderer::squareSides)),
                                    isTemplate);
    }
    if (slot.shownToolTip != toolTip) {
        slot.shownToolTip = toolTip;
        slot.item->setToolTip(toolTip);
    }
}

TrayItem* MenuBarTelemetryController::itemAt(QPoint position) const {
    // Items that report no geometry never match. The lookup tries the combined item, then the
    // brand item, then the metrics in order.
    const auto contains = [position](const TrayItem& item) {
        const auto area = item.geometry();
        return area && area->contains(position);
    };
    if (statusItem_ && contains(*statusItem_)) return statusItem_.get();
    if (brandStatusItem_ && contains(*brandStatusItem_->item)) return brandStatusItem_->item.get();
    for (const auto& pair : separateStatusItems_) {
        if (contains(*pair.item)) return pair.item.get();
    }
    return nullptr;
}

bool MenuBarTelemetryController::isPopoverShown() const { return popover_->isVisible(); }

bool MenuBarTelemetryController::isWithinDoubleClickOfOpening() const {
    // The interval runs from `popoverOpening_->at`, which `togglePopover` sets again once the
    // window has opened.
    return isPopoverShown() && popoverOpening_ &&
           steadyNow_() - popoverOpening_->at <
               std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

bool MenuBarTelemetryController::isSecondPressOfOpening(QPoint position) const {
    if (!isWithinDoubleClickOfOpening()) return false;
    // A press inside the item that opened the popover always counts. Otherwise it must lie within
    // the double-click distance on each axis, a square around the opening point: with a distance
    // of 5, an offset of (4, -5) counts and (6, 0) does not.
    if (popoverOpening_->itemArea && popoverOpening_->itemArea->contains(position)) return true;
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const QPoint offset = position - popoverOpening_->point;
    return std::abs(offset.x()) <= distance && std::abs(offset.y()) <= distance;
}

void MenuBarTelemetryController::handleActivation(TrayItem& item, TrayItem::Activation activation,
                                                  std::optional<QPoint> at) {
    switch (activation) {
        case TrayItem::Activation::trigger:
            // A Ctrl+trigger is treated as a request for the menu, for hosts that deliver it as a
            // plain trigger.
            if (host_.keyboardModifiers().testFlag(Qt::ControlModifier)) {
                closePopover();
                showQuickContextMenu(at);
                return;
            }
            // The second call of a double click leaves the popover the first one opened.
            if (isWithinDoubleClickOfOpening() && popoverOpening_->itemName == item.name()) return;
            togglePopover(item, at);
            return;
        case TrayItem::Activation::context:
            // The tray shows the quick menu itself; it closes the popover as it is about to show.
            closePopover();
            return;
        case TrayItem::Activation::menuRequested:
            closePopover();
            showQuickContextMenu(at);
            return;
        // Double and middle clicks are ignored; a double click's first trigger has already opened
        // the popover.
        case TrayItem::Activation::doubleClick:
        case TrayItem::Activation::middleClick: return;
    }
}

void MenuBarTelemetryController::togglePopover(TrayItem& item, std::optional<QPoint> at) {
    if (isPopoverShown()) {
        closePopover();
        return;
    }
    // Visible first, so the dashboard opens on a fresh sample (unless sampling is paused).
    if (!viewModel_.isPopoverVisible()) viewModel_.setPopoverVisible(true);
    const QPoint pointer = host_.pointerPosition();
    const auto anchor = item.geometry();
    // `at` is the point the host reported, or the pointer when it gave none. The geometry is kept
    // so that a second press anywhere on the item is recognised.
    popoverOpening_ = PopoverOpening{steadyNow_(), item.name(), anchor, at.value_or(pointer)};
    // The work area comes from the monitor under the item's centre, or under the reported point
    // when the item has no geometry.
    popover_->open(anchor, at, pointer, availableArea_(anchor ? anchor->center() : at.value_or(pointer)),
                   item.activationToken(), availableAreas_());
    // The double-click interval runs from here: the second click of a double click waits in the
    // queue while the popover opens, which takes a while on a busy machine.
    popoverOpening_->at = steadyNow_();
}

void MenuBarTelemetryController::closePopover() {
    // Safe to call repeatedly: it hides only a visible window and clears only a set flag.
    if (popover_->isVisible()) popover_->hide();
    if (viewModel_.isPopoverVisible()) viewModel_.setPopoverVisible(false);
}

void MenuBarTelemetryController::openStudio() {
    closePopover();
    if (viewModel_.onOpenStudioRequested) viewModel_.onOpenStudioRequested();
}

void MenuBarTelemetryController::showQuickContextMenu(std::optional<QPoint> at) {
    if (!at) {
        // Without a point the menu is filled by `aboutToShow` as it pops up at the pointer.
        quickMenu_.popup(host_.pointerPosition());
        return;
    }
    // Filled now, so that its size is known where it is placed (and again as it shows).
    rebuildQuickMenu();
    const QSize size = quickMenu_.sizeHint();
    // With no anchor, the host point places the menu beside the panel edge nearest to it, sized to
    // the rows just filled.
    quickMenu_.popup(MenuBarPopoverWindow::placement(std::nullopt, at, *at, availableArea_(*at), size));
}

void MenuBarTelemetryController::rebuildQuickMenu() {
    // The suite is asked about VexoHalt on each full rebuild; a suite without an `isInstalled`
    // hook counts it as absent.
    fillQuickMenu(quickMenuInput(suite_.isInstalled && suite_.isInstalled(VexoSuiteApp::vexoHalt)));
}

void MenuBarTelemetryController::followState() {
    // An open menu is left as it is; it is filled again as it next shows.
    if (quickMenu_.isVisible() || !quickMenuInput_) return;
    fillQuickMenu(quickMenuInput(quickMenuInput_->isVexoHaltInstalled));
}

MenuBarQuickMenuPresenter::Input MenuBarTelemetryController::quickMenuInput(bool isVexoHaltInstalled) const {
    MenuBarQuickMenuPresenter::Input input;
    input.hud = viewModel_.config().hud;
    input.isPaused = viewModel_.isPaused();
    input.isVexoMemraInstalled = viewModel_.isVexoMemraInstalled();
    input.isVexoHaltInstalled = isVexoHaltInstalled;
    input.frozenAppCount = viewModel_.virtualMemorySummary().frozenAppCount;
    if (const auto& halt = viewModel_.suiteHaltStatus()) input.haltProblematicCount = halt->problematicCount;
    input.language = viewModel_.language();
    return input;
}

void MenuBarTelemetryController::fillQuickMenu(const MenuBarQuickMenuPresenter::Input& input) {
    // Equal input leaves the existing actions in place, so a host holding the menu sees no change.
    if (quickMenuInput_ == input) return;
    quickMenuInput_ = input;
    quickMenu_.clear();
    // The submenus stay the menu's children after `clear`: they go too.
    for (QMenu* submenu : quickMenu_.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete submenu;

    // The lambda calls itself through the `std::function` it is being assigned to, which lets
    // submenus of any depth be filled.
    const std::function<void(QMenu&, const std::vector<MenuBarQuickMenuPresenter::Row>&)> fill =
        [this, &fill](QMenu& menu, const std::vector<MenuBarQuickMenuPresenter::Row>& rows) {
            for (const auto& row : rows) {
                switch (row.kind) {
                    case MenuBarQuickMenuPresenter::Row::Kind::separator: menu.addSeparator(); break;
                    case MenuBarQuickMenuPresenter::Row::Kind::submenu: {
                        QMenu* submenu = menu.addMenu(QString::fromStdString(row.title));
                        fill(*submenu, row.children);
                        break;
                    }
                    case MenuBarQuickMenuPresenter::Row::Kind::item: {
                        QAction* action = menu.addAction(QString::fromStdString(row.title));
                        if (row.isChecked) {
                            action->setCheckable(true);
                            action->setChecked(*row.isChecked);
                        }
                        if (!row.keyEquivalent.empty()) {
                            action->setShortcut(QKeySequence(QString::fromStdString(row.keyEquivalent)));
                        }
                        // The represented value is also kept on the action; the `triggered`
                        // handler uses its own copy.
                        action->setData(QString::fromStdString(row.representedValue));
                        connect(action, &QAction::triggered, this,
                                [this, kind = row.action, value = row.representedValue] { perform(kind, value); });
                        break;
                    }
                }
            }
        };
    fill(quickMenu_, MenuBarQuickMenuPresenter::rows(input));
}

void MenuBarTelemetryController::perform(MenuBarQuickMenuPresenter::Action action,
                                         const std::string& representedValue) {
    using Action = MenuBarQuickMenuPresenter::Action;
    const auto sendSuite = [this](VexoSuiteCommandKind kind, VexoSuiteApp target, bool bringToFront) {
        // Without a bus the command is dropped silently. Only the disk lab asks the target app to
        // come to the front.
        if (suite_.bus) {
            suite_.bus->send(kind, VexoSuiteApp::vexoKesra, target, std::nullopt, std::nullopt, std::nullopt, true,
                             bringToFront);
        }
    };
    switch (action) {
        case Action::none: return;
        case Action::toggleHUD: viewModel_.toggleHUDVisible(); return;
        case Action::applyPreset:
            // A raw value that names no case does nothing; the same holds for the anchor and the
            // layout.
            if (const auto preset = enumFromRaw<HUDPreset>(representedValue)) viewModel_.applyHUDPreset(*preset);
            return;
        case Action::selectAnchor:
            if (const auto anchor = enumFromRaw<HUDPositionAnchor>(representedValue)) viewModel_.setHUDAnchor(*anchor);
            return;
        case Action::selectLayout:
            if (const auto layout = enumFromRaw<HUDLayoutMode>(representedValue)) viewModel_.setHUDLayout(*layout);
            return;
        case Action::toggleLock: viewModel_.toggleHUDPositionLock(); return;
        case Action::toggleClickThrough: viewModel_.toggleHUDClickThrough(); return;
        case Action::toggleHoverFade:
            // Hover fade has no view-model toggle of its own, so the configuration is flipped
            // directly through `updateConfig`.
            viewModel_.updateConfig([](KesraAppConfiguration& config) {
                config.hud.autoFadeOnHover = !config.hud.autoFadeOnHover;
            });
            return;
        case Action::togglePause: viewModel_.togglePause(); return;
        case Action::openStudio:
            // Unlike `openStudio`, this does not close the popover; the quick menu already closed
            // it as it showed.
            if (viewModel_.onOpenStudioRequested) viewModel_.onOpenStudioRequested();
            return;
        case Action::memraOffload: sendSuite(VexoSuiteCommandKind::memraSmartOffload, VexoSuiteApp::vexoMemra, false); return;
        case Action::memraThaw: sendSuite(VexoSuiteCommandKind::memraThawAll, VexoSuiteApp::vexoMemra, false); return;
        case Action::memraDiskLab: sendSuite(VexoSuiteCommandKind::memraOpenDiskLab, VexoSuiteApp::vexoMemra, true); return;
        case Action::haltFrozen: sendSuite(VexoSuiteCommandKind::haltAllFrozen, VexoSuiteApp::vexoHalt, false); return;
        case Action::haltCrosshair: sendSuite(VexoSuiteCommandKind::haltOpenCrosshair, VexoSuiteApp::vexoHalt, false); return;
        case Action::quit: quit_(); return;
    }
}

}  // namespace vexo
