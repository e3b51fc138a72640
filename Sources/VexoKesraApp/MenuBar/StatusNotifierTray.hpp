#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "VexoKesraApp/MenuBar/TrayItem.hpp"

namespace vexo {

class StatusNotifierItem;

/// The application's side of the StatusNotifierItem protocol on one D-Bus session bus: whether a
/// host runs (the watcher "org.kde.StatusNotifierWatcher" owns its name and says a host is
/// registered), new items (`StatusNotifierItem`), and their registration with the watcher. Items
/// register one after another, each once the watcher has answered for the one before, in the
/// order they got their first pictures, so that a host that adds items as they register shows
/// them in that order; when a watcher starts (the panel that holds it restarted) every item
/// registers again, in the same order. Main thread.
class StatusNotifierTray final {
public:
    /// On the session bus, or on the bus at `busAddress`. Asks the bus at once (a blocking call)
    /// whether a host runs; hears of hosts that come and go from then on.
    explicit StatusNotifierTray(std::optional<std::string> busAddress = std::nullopt);
    ~StatusNotifierTray();
    StatusNotifierTray(const StatusNotifierTray&) = delete;
    StatusNotifierTray& operator=(const StatusNotifierTray&) = delete;

    /// A watcher runs and says a host shows its items.
    bool isHostPresent() const { return !watcherOwner_.isEmpty() && hostRegistered_; }
    /// A new item, on a connection of its own; it registers once it has a picture.
    std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity);
    /// The program that runs the watcher (the name of its process; none when the bus does not
    /// say): the bar itself for swaybar and waybar. Asked of the bus (a blocking call) once per
    /// watcher.
    std::optional<std::string> watcherProgram();
    /// The side a host shows every item's picture at when it scales whatever it is sent to its
    /// icon size: waybar takes the largest picture and shrinks it, so its items are sent one
    /// picture drawn at the size its settings give its tray's icons (`waybarTrayIconSide`). None
    /// for a host that picks among the sides offered. Asked once per watcher.
    std::optional<int> hostIconSide();

    /// Whether `program` (the watcher's) is Xfce's panel: its tray plugin runs in a process named
    /// "panel-<panel>-systray" (cut to the kernel's 15 characters from the tenth panel on), or in
    /// the panel's own.
    static bool isXfcePanel(const std::optional<std::string>& program) {
        if (!program) return false;
        return *program == "xfce4-panel" ||
               (program->starts_with("panel-") && program->find("-systra") != std::string::npos);
    }

    /// Called when a host appears where there was none.
    std::function<void()> onHostAppeared;

    /// From the items: the first picture (the item queues for registration), and the end.
    void itemPlaced(StatusNotifierItem& item);
    void itemRemoved(StatusNotifierItem& item);

private:
    void watcherOwnerChanged(const QString& newOwner);
    /// Asks the watcher whether a host is registered (asynchronously).
    void askForHost();
    void setHostRegistered(bool registered);
    void registerNext();
    /// The registration of the item `id` is over: the next may register. Xfce's panel first
    /// stores a new item's id in its "known-items" (through xfconf), and a second id stored before
    /// xfconf has answered for the first loses the first (xfconf puts the list back as it was
    /// when that write is cancelled, and the item shows nowhere): there the next waits until the
    /// stored list holds the id (it may hold it already), at most `kStoreLimitMs`.
    void registered(const QString& id);
    void storedIdsChanged(const QVariant& ids);
    void finishRegistration();

    std::optional<std::string> busAddress_;
    QString connectionName_;
    QString watcherOwner_;
    bool hostRegistered_ = false;
    /// What is known of the process behind the watcher, once asked, with the owner it was asked for.
    struct WatcherProcess {
        QString owner;
        std::optional<unsigned> pid;
        std::optional<std::string> program;
        std::optional<std::optional<int>> iconSide;
    };
    std::optional<WatcherProcess> watcherProcess_;
    /// Asks the bus for the watcher's process, unless known for the owner of today.
    WatcherProcess* watcherProcess();
    /// The items that have pictures, in the order they got their first ones.
    std::vector<StatusNotifierItem*> placed_;
    /// Those still to register, in that order; one registration is in flight at a time.
    std::deque<StatusNotifierItem*> waiting_;
    bool registering_ = false;
    /// The id Xfce's panel is to store before the next registers, and the number of that wait.
    std::optional<QString> storing_;
    int storingNumber_ = 0;
    /// xfconf's changes are heard (from the first registration with Xfce's panel on).
    bool hearsXfconf_ = false;
    /// Hears the watcher's name change hands and its hosts register.
    std::unique_ptr<QObject> listener_;
};

}  // namespace vexo
