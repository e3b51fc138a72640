#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QTimer>

#include "VexoKesraApp/MenuBar/Tray/StatusNotifierTray.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHost.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayPanelColorsSource.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// The desktop's system tray: a StatusNotifierItem host where one runs (spoken over D-Bus by
/// `StatusNotifierTray`, so that the host learns each item's id and title and the application
/// the point of each click, and gets the items in its own order), else an XEmbed tray on X11
/// through `QSystemTrayIcon` (whose icon windows all bear the same empty name: a tray that sorts
/// icons by name, such as tint2 as installed, keeps the order they docked in). Items are made for
/// the kind that runs when they are made; a host that appears later has them made again
/// (`onChanged`), and so do items made for a host whose watcher went and stayed away for
/// `kWatcherGrace` while an XEmbed tray is there (a panel that restarts within that time keeps
/// its items), and XEmbed icons made while no tray ran, or docked for a tray of the other order,
/// when a tray starts (a panel that starts after the application, or replaces another), as are
/// all of them when one is still not in the tray `dockCheckDelay` after a tray started. Its
/// appearance is what the desktop says: the colours the XEmbed tray asks its icons to use
/// (`_NET_SYSTEM_TRAY_COLORS`), else the desktop's colour-scheme preference (the freedesktop
/// portal's "org.freedesktop.appearance color-scheme": 1 prefers dark, 2 light), else unknown.
/// Nothing it asks the bus blocks: it is ready once the answers are in (`isReady`, then
/// `onChanged`).
class QtTrayHost final : public TrayHost {
public:
    /// What the tray's appearance is read from.
    struct Environment {
        /// The tray's colours; absent: the X display's tray (none without a display).
        std::unique_ptr<TrayPanelColorsSource> panelColors{};
        /// The portal's colour-scheme value, none without a portal; absent: asked on the
        /// session bus (without waiting for the answer), and taken from its announcements.
        std::function<std::optional<unsigned>()> readColorScheme{};
        /// The bus on which StatusNotifierItem hosts are looked for; absent: the session bus.
        std::optional<std::string> statusNotifierBus{};
        /// The name of the process behind a watcher; absent: "/proc/<pid>/comm".
        StatusNotifierTray::ProcessNameReader watcherProcessName{};
        /// How long the StatusNotifierItem side waits for the bus and the watcher.
        StatusNotifierTrayDeadlines statusNotifierDeadlines{};
        /// The XEmbed tray's program (its process's name, else its window's class), none without
        /// a tray; absent: read from the X display.
        std::function<std::optional<std::string>()> readTrayProgram{};
        /// Whether an XEmbed tray is there; absent: Qt's word (`QSystemTrayIcon`).
        std::function<bool()> hasEmbeddingTray{};
        /// Absent: `SteadyClock::now`.
        std::function<SteadyTime()> clock{};
        /// How often the clock is looked at while a watcher is away.
        std::chrono::milliseconds watcherCheckInterval{1000};
        /// Whether every shown XEmbed icon sits in a tray; absent: asked of the X display (an
        /// icon's window leaves the root window for the tray's as the tray takes it).
        std::function<bool()> iconsDocked{};
        /// How long after a tray started its icons are looked at: well beyond the moment a tray
        /// takes the icons Qt offers it as it starts, even on a busy machine.
        std::chrono::milliseconds dockCheckDelay{3000};
    };

    /// How long a watcher may be away before items made for its host are made for the XEmbed
    /// tray instead: longer than a panel takes to restart (swaybar on a reload and waybar well
    /// under a second, Xfce's panel and Plasma's shell a few seconds on a busy machine), short
    /// enough that a panel replaced by one without a watcher leaves no empty tray for long.
    static constexpr std::chrono::seconds kWatcherGrace{10};

    QtTrayHost();
    explicit QtTrayHost(Environment environment);
    ~QtTrayHost() override;
    QtTrayHost(const QtTrayHost&) = delete;
    QtTrayHost& operator=(const QtTrayHost&) = delete;

    bool isReady() const override;
    bool isAvailable() const override;
    TrayAppearance appearance() const override;
    /// True for a StatusNotifierItem host; else what the XEmbed tray says of its icons' alpha
    /// channel, true without one.
    bool offersTransparency() const override;
    std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity) override;
    /// False for a StatusNotifierItem host, which gets the items in its own order whatever order
    /// they were pictured in; else whether the XEmbed tray's program puts each new icon first
    /// (`TrayHostPrograms::placesNewItemsFirst`), false without a tray.
    bool wantsNewItemsPicturedLastFirst() const override;
    QPoint pointerPosition() const override;
    Qt::KeyboardModifiers keyboardModifiers() const override;

    /// The desktop announced a new colour scheme: the portal is asked again at the next use.
    void forgetColorScheme() { colorScheme_.reset(); }

    /// Items are made for a StatusNotifierItem host now: one is there, or items made for one
    /// wait for its watcher's return (within the grace time, or for good where no XEmbed tray
    /// could show them).
    bool usesStatusNotifier() const;
    /// The watcher of the host the items were made for went, and the grace time runs.
    bool isWatcherAway() const { return watcherGoneAt_.has_value(); }
    /// An XEmbed tray took the selection. Icons that wait for a tray (pictured while none ran,
    /// they are not shown) and icons docked for a tray of the other order (the one it replaces)
    /// are made again, pictured in its order: Qt docks the icons shown in a tray that starts in
    /// the order they were shown, and keeps that order at each restart of the tray. Once
    /// `dockCheckDelay` is over, the icons are all made again if one is not in the tray: Qt's
    /// offer of it can miss a tray that restarts (seen with polybar, one icon in a few dozen
    /// restarts, left unshown).
    void embeddingTrayStarted();

private:
    /// What the XEmbed icons were pictured for: no tray (they wait for one, not shown), or a
    /// tray that puts each new item first or last.
    enum class IconsPicturedFor { noTray, newItemsFirst, newItemsLast };
    /// The XEmbed tray that runs now, as icons pictured now are docked for it.
    IconsPicturedFor embeddingTray() const;
    /// An XEmbed icon got its first picture, and docked (or waits for a tray): the tray is
    /// recorded.
    void iconPictured();
    /// Tells the controller to make its items (again), once the current call is over.
    void changed();
    void watcherGone();
    void watcherBack();
    /// Looks at the clock while a watcher is away.
    void checkWatcherAway();
    /// Makes the XEmbed icons again when one is not in the tray that started.
    void checkIconsDocked();
    void askPortalForColorScheme();

    std::unique_ptr<TrayPanelColorsSource> panelColors_;
    std::function<std::optional<unsigned>()> readColorScheme_;
    /// The portal's last word (asked, or announced); none until it answered.
    mutable std::optional<std::optional<unsigned>> colorScheme_;
    std::unique_ptr<QObject> watcher_;
    std::function<std::optional<std::string>()> readTrayProgram_;
    std::function<bool()> hasEmbeddingTray_;
    std::function<SteadyTime()> clock_;
    std::function<bool()> iconsDocked_;
    std::unique_ptr<StatusNotifierTray> statusNotifier_;
    /// The context of the host's queued calls and pending answers.
    std::unique_ptr<QObject> context_;
    /// The kind the last item was made for: a StatusNotifierItem host, or not.
    std::optional<bool> madeForStatusNotifier_;
    /// When the watcher of the items' host went (none while it is there, or once the grace time
    /// is over).
    std::optional<SteadyTime> watcherGoneAt_;
    /// The watcher stayed away past the grace time and an embedding tray shows the items.
    bool handedToEmbeddingTray_ = false;
    /// What the XEmbed icons were last pictured for, as the last of them got its first picture;
    /// none before any was pictured.
    std::optional<IconsPicturedFor> iconsPicturedFor_;
    QTimer watcherCheck_;
    /// Runs once from each tray start.
    QTimer dockCheck_;
};

}  // namespace vexo
