#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMenu>
#include <QObject>
#include <QRect>

#include "VexoKesraApp/MenuBar/MenuBarQuickMenuPresenter.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHost.hpp"
#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"
#include "VexoKesraApp/Views/MenuBarBitmapRenderer.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

class KesraStudioViewModel;
class MenuBarPopoverWindow;

/// The application's place in the desktop's system tray: one combined item, or one item per
/// enabled metric; each item's live picture and tooltip; the popover a click opens; the quick
/// menu of a right click (or Ctrl+click), which the items also hand to hosts that draw it
/// themselves, and which follows what it shows as the state changes. The application delegate
/// makes one for the whole run, calls `syncWithConfiguration` after every settings change and
/// `renderStatusItem` after every applied sample. Main thread.
class MenuBarTelemetryController : public QObject {
    Q_OBJECT

public:
    /// The rounded figures and settings a picture is drawn from: equal keys draw equal pictures,
    /// so an equal key is not drawn again (the sparkline style excepted). Rates in units of 1024
    /// bytes, the temperature in whole degrees Celsius whatever unit is shown.
    struct TrayRenderKey {
        TrayDisplayStyle style;
        bool useSemanticColors;
        bool showBrandIcon;
        bool useSeparateItems;
        /// The panel's appearance; on Linux it may be unknown, which draws a picture of its own.
        TrayAppearance appearance;
        /// Whether the tray shows a picture's transparent pixels as the panel (`TrayHost`).
        bool trayShowsTransparency;
        MemoryDisplayFormat memFormat;
        TemperatureUnit tempUnit;
        std::vector<KesraMetricKind> enabledMetrics;
        bool isVexoMemraInstalled;
        std::int64_t cpuInt;
        std::int64_t clockTenth;
        std::int64_t ramInt;
        std::int64_t ramTenthGB;
        MemoryPressureLevel pressure;
        std::string vramToken;
        std::int64_t vramPct;
        bool vramExpanded;
        std::int64_t tempInt;
        std::int64_t gpuInt;
        std::int64_t fanHundred;
        std::int64_t wattsInt;
        std::int64_t netDownKB;
        std::int64_t netUpKB;
        std::int64_t diskKB;
        std::int64_t batPct;
        bool batCharging;

        bool operator==(const TrayRenderKey&) const = default;

        static TrayRenderKey make(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
                                  const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled,
                                  TrayAppearance appearance, bool trayShowsTransparency);
    };

    /// What the controller reaches outside the view model.
    struct Environment {
        /// The system tray; required.
        TrayHost* host = nullptr;
        /// Absent: the suite catalogue and bus.
        std::optional<KesraSuiteAccess> suite{};
        /// Ends the application; absent: the application object's quit.
        std::function<void()> quit{};
        /// The usable area of the screen showing a point (global coordinates); absent: the
        /// screen's available geometry.
        std::function<QRect(QPoint)> availableArea{};
        /// The usable area of every screen; absent: the screens' available geometries.
        std::function<std::vector<QRect>()> availableAreas{};
        /// Makes the popover's content (a child of the window); absent: the dashboard.
        std::function<QWidget*(QWidget* window)> makePopoverContent{};
        /// Absent: the view model's runtime log.
        std::shared_ptr<VexoAppLogger> logger{};
        /// What the time between two clicks is measured on; absent: the steady clock.
        std::function<SteadyTime()> steadyNow{};
        /// Hands a handler to call when the desktop's shell covers everything with a view of its
        /// own (GNOME's overview); absent: GNOME Shell's, as it says on the session bus.
        std::function<void(std::function<void()>)> watchShellOverview{};
    };

    /// An item of the separate mode, with what it shows now: an unchanged picture or tooltip is
    /// not handed to the tray again.
    struct SquareItem {
        std::unique_ptr<TrayItem> item;
        std::optional<MenuBarBitmapRenderer::SquarePicture> shownPicture{};
        QString shownToolTip{};
    };

    /// One item per metric in the separate mode.
    struct SeparateItem : SquareItem {
        KesraMetricKind metric;
    };

    /// No item exists until the first sync.
    MenuBarTelemetryController(KesraStudioViewModel& viewModel, Environment environment, QObject* parent = nullptr);
    ~MenuBarTelemetryController() override;

    /// Brings the items in line with the settings and draws them at once.
    void syncWithConfiguration();
    /// Draws the items again when their key changed (always in the sparkline style).
    void renderStatusItem(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                          const KesraAppConfiguration& config);

    /// The English tooltip: "VexoKesra [Score N] • CPU … • RAM … • temperature • GPU …".
    static std::string buildTooltip(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
                                    const VexoVirtualMemorySummary& virtualMemory, bool isVexoMemraInstalled);
    /// The tooltip of a separate item that does not lead the row: the metric's English title and
    /// its figure as `picture` shows it ("CPU 42%"; the title alone for a metric without a
    /// figure). It changes only with the picture: a StatusNotifierItem host (waybar, Plasma) reads
    /// every property of an item again on each "NewToolTip", so a whole summary on every item,
    /// new with every sample, cost it one such read per item and sample. The row's first item
    /// (the brand mark's, else the first metric's) keeps the whole summary.
    static std::string metricTooltip(KesraMetricKind metric, const MenuBarBitmapRenderer::SquarePicture& picture);
    /// The separate mode: separate items wanted and a style with cells.
    static bool isSeparateMode(const TraySettings& tray);
    /// The metrics of the separate items: the enabled ones, without virtual memory unless
    /// VexoMemra is installed; the CPU alone when none is left.
    static std::vector<KesraMetricKind> wantedSeparateMetrics(const TraySettings& tray, bool isVexoMemraInstalled);
    /// "VexoKesra.Tray.Combined", or "VexoKesra.Tray." and the metric's raw value.
    static std::string itemName(std::optional<KesraMetricKind> metric);
    /// "VexoKesra.Tray.Brand": the separate mode's item of the brand mark.
    static const std::string brandItemName;
    /// How the tray knows each item. Ids sort in the row's order, so that hosts that sort items
    /// by id keep it: "VexoKesra-00-brand" for the brand mark's, then "VexoKesra-", the metric's
    /// position in the row (from 01) and its raw value, each followed by "-" and the row's key
    /// (`rowKey`); the combined item is "VexoKesra". Titles read "VexoKesra", or "VexoKesra — "
    /// and the metric's English title.
    static TrayItem::Identity combinedIdentity();
    static TrayItem::Identity brandIdentity(const std::string& row);
    static TrayItem::Identity metricIdentity(KesraMetricKind metric, std::size_t position, const std::string& row);
    /// Four hexadecimal digits naming the row of separate items: whether the brand mark leads it
    /// and its metrics in order. A host that remembers where it put each id (Xfce's panel keeps
    /// them in its "known-items", each new one first, and shows the items in that order for good)
    /// meets a row's items either all new or all in the order it saw them last, never a row
    /// mixed from two (known ids kept where an earlier row left them, new ones put before them).
    static std::string rowKey(bool showBrandIcon, const std::vector<KesraMetricKind>& metrics);

    /// What the user does to an item, at the point the host names (if it does). A click on the
    /// item that opened the popover, within Qt's double-click interval of the one that opened
    /// it, leaves it open: GNOME's tray calls `Activate` for a double click, at times twice,
    /// and swaybar once for each click of it. (Where the tray hands the clicks to the item's own
    /// window, or the popover has the pointer, the second click of a double click reaches the
    /// popover: see `isSecondPressOfOpening`.)
    void handleActivation(TrayItem& item, TrayItem::Activation activation, std::optional<QPoint> at = std::nullopt);
    void togglePopover(TrayItem& item, std::optional<QPoint> at = std::nullopt);
    void closePopover();
    /// Fills the quick menu from the current state, where it shows something else (it runs
    /// whenever the menu is about to show, here or in a host that draws it).
    void rebuildQuickMenu();

    TrayItem* combinedItem() const { return statusItem_.get(); }
    const std::vector<SeparateItem>& separateItems() const { return separateStatusItems_; }
    const std::optional<TrayRenderKey>& lastRenderKey() const { return lastRenderKey_; }
    QMenu& quickMenu() { return quickMenu_; }
    MenuBarPopoverWindow& popover() { return *popover_; }
    /// The item whose area (as the tray reports it) holds the global `position`.
    TrayItem* itemAt(QPoint position) const;
    bool isPopoverShown() const;
    /// Whether a press at the global `position` is the second of a double click whose first
    /// opened the popover: within Qt's double-click interval of it, on the item (where the tray
    /// says where it is) or within Qt's double-click distance of the first click (the host's
    /// point, else the pointer's). Qt's are GTK's where Qt's GTK platform theme runs, else Qt's
    /// own (400 ms and 5 pixels unless set in Qt). The popover, which has the pointer while
    /// open, then stays open.
    bool isSecondPressOfOpening(QPoint position) const;

private:
    void removeEverything();
    void syncStatusItemsForMode(const TraySettings& tray);
    void removeSeparateStatusItems();
    std::unique_ptr<TrayItem> makeItem(const TrayItem::Identity& identity);
    /// The tray changed kind: every item is made anew.
    void remakeItems();
    void renderSeparateItems(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                             const KesraAppConfiguration& config, const VexoVirtualMemorySummary& virtualMemory,
                             bool isVexoMemraInstalled, TrayAppearance appearance, bool trayShowsTransparency,
                             const std::string& toolTip);
    /// Hands the item its picture and tooltip where they differ from what it shows.
    static void show(SquareItem& slot, MenuBarBitmapRenderer::SquarePicture picture, const QString& toolTip);
    /// The quick menu beside the host's point, else at the pointer.
    void showQuickContextMenu(std::optional<QPoint> at = std::nullopt);
    /// What the quick menu shows now; whether VexoHalt is installed as given.
    MenuBarQuickMenuPresenter::Input quickMenuInput(bool isVexoHaltInstalled) const;
    /// Fills the quick menu for `input`, unless it shows that already.
    void fillQuickMenu(const MenuBarQuickMenuPresenter::Input& input);
    /// After a change of the state (at most once per turn of the event loop): the quick menu
    /// follows what it would show, while it is not open; whether VexoHalt is installed is asked
    /// only as the menu is about to show.
    void followState();
    void perform(MenuBarQuickMenuPresenter::Action action, const std::string& representedValue);
    void openStudio();
    void reportMissingTray();
    /// Says once in the log that the tray dropped an item.
    void reportDroppedItem(const TrayItem::Identity& identity);

    KesraStudioViewModel& viewModel_;
    TrayHost& host_;
    KesraSuiteAccess suite_;
    std::function<void()> quit_;
    std::function<QRect(QPoint)> availableArea_;
    std::function<std::vector<QRect>()> availableAreas_;
    std::shared_ptr<VexoAppLogger> logger_;
    std::function<SteadyTime()> steadyNow_;
    std::unique_ptr<TrayItem> statusItem_;
    std::vector<SeparateItem> separateStatusItems_;
    std::optional<SquareItem> brandStatusItem_;
    std::optional<TrayRenderKey> lastRenderKey_;
    QMenu quickMenu_;
    /// What the quick menu shows.
    std::optional<MenuBarQuickMenuPresenter::Input> quickMenuInput_;
    bool stateFollowQueued_ = false;
    std::unique_ptr<MenuBarPopoverWindow> popover_;
    /// The click that last opened the popover: when, on which item (its name), where the item
    /// was and where the click was.
    struct PopoverOpening {
        SteadyTime at;
        std::string itemName;
        std::optional<QRect> itemArea;
        QPoint point;
    };
    std::optional<PopoverOpening> popoverOpening_;
    /// The popover is open, since no longer ago than Qt's double-click interval.
    bool isWithinDoubleClickOfOpening() const;
    bool missingTrayReported_ = false;
    bool droppedItemReported_ = false;
};

}  // namespace vexo
