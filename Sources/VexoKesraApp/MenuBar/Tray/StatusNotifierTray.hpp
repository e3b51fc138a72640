#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "VexoKesraApp/MenuBar/Tray/StatusNotifierItemOwner.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayItem.hpp"

namespace vexo {

/// How long a `StatusNotifierTray` waits for the bus and the watcher.
struct StatusNotifierTrayDeadlines {
    /// One question to the bus or the watcher.
    std::chrono::milliseconds question{500};
    /// A registration, before the next one goes ahead.
    std::chrono::milliseconds registration{3000};
    /// Xfce's panel storing a new item's id, before the next one registers.
    std::chrono::milliseconds store{2000};
};

/// The application's side of the StatusNotifierItem protocol on one D-Bus session bus: whether a
/// host runs (the watcher "org.kde.StatusNotifierWatcher" owns its name and says a host is
/// registered), new items (`StatusNotifierItem`), and their registration with the watcher by each
/// item's unique name. The items read left to right in the order they got their first pictures
/// (the row's): they register one after another, each once the watcher has answered for the one
/// before, first to last where the host adds items at the end of its row, last first where it
/// puts each new one first (`TrayHostPrograms::placesNewItemsFirst` of the watcher's program).
/// No item registers before the program behind today's watcher is known, so a host that comes
/// after the items (a panel that starts after the application, an extension turned on later)
/// gets them in its own order; when a watcher starts (the panel that holds it restarted, or
/// another took its place) every item registers again, in that watcher's order, and whatever is
/// still to come of a registration sent to the one before (its answer, the wait for Xfce's stored
/// list) is let go. Every question to the bus is asynchronous: the tray is settled once the first
/// answers are in (who owns the watcher's name, whether a host is registered, which program runs
/// the watcher), each within a deadline. Main thread.
class StatusNotifierTray final : private StatusNotifierItemOwner {
public:
    /// The name of the process `pid` (its "/proc/<pid>/comm"); none when it cannot be read.
    using ProcessNameReader = std::function<std::optional<std::string>(unsigned pid)>;

    /// On the session bus, or on the bus at `busAddress`. Asks the bus whether a host runs and
    /// hears of hosts that come and go from then on. `processName` names the process behind a
    /// watcher; absent: "/proc/<pid>/comm".
    explicit StatusNotifierTray(std::optional<std::string> busAddress = std::nullopt,
                                ProcessNameReader processName = {}, StatusNotifierTrayDeadlines deadlines = {});
    ~StatusNotifierTray() override;
    StatusNotifierTray(const StatusNotifierTray&) = delete;
    StatusNotifierTray& operator=(const StatusNotifierTray&) = delete;

    /// The first answers are in (or their deadlines passed): `isHostPresent` is known.
    bool isSettled() const { return settled_; }
    /// A watcher runs and says a host shows its items.
    bool isHostPresent() const { return !watcherOwner_.isEmpty() && hostRegistered_; }
    /// A new item, on a connection of its own; it registers once it has a picture.
    std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity);
    /// The program that runs the watcher (the name of its process; none when the bus does not
    /// say or has not answered yet): the bar itself for swaybar and waybar. Asked of the bus
    /// once per watcher; items register only once it is known.
    std::optional<std::string> watcherProgram() const;
    /// The side a host shows every item's picture at when it scales whatever it is sent to its
    /// icon size: waybar takes the largest picture and shrinks it, so its items are sent one
    /// picture drawn at the size its settings give its tray's icons (`waybarTrayIconSide`). None
    /// for a host that picks among the sides offered. Known with the watcher's program.
    std::optional<int> hostIconSide() const override;

    /// Called once the tray is settled.
    std::function<void()> onSettled;
    /// Called when a host appears where there was none, and when the one there was goes.
    std::function<void()> onHostAppeared;
    std::function<void()> onHostGone;
    /// Called when today's watcher drops a live item (unregisters it, or refuses its
    /// registration with an error of its own): the host does not show it. With the item's
    /// identity.
    std::function<void(const TrayItem::Identity&)> onItemDropped;

private:
    void itemPlaced(StatusNotifierItem& item) override;
    void itemRemoved(StatusNotifierItem& item) override;
    void watcherOwnerChanged(const QString& newOwner);
    /// Asks the watcher whether a host is registered, and the bus which process runs it.
    void askForHost();
    void askForProcess();
    void setHostRegistered(bool registered);
    void hostPresenceChanged(bool wasPresent);
    void settleOnceAnswered();
    /// Registers the next item from the next turn of the event loop on, once the items pictured
    /// together (a row made at once) are all placed.
    void registerSoon();
    void registerNext();
    /// Today's watcher answered the registration of the item `id`: the next may register. Xfce's
    /// panel first stores a new item's id in its "known-items" (through xfconf), and a second id
    /// stored before xfconf has answered for the first loses the first (xfconf puts the list back
    /// as it was when that write is cancelled, and the item shows nowhere): there the next waits
    /// until the stored list holds the id (it may hold it already), at most the store deadline.
    void registered(const QString& id);
    void storedIdsChanged(const QVariant& ids);
    /// The registration in flight is over (or let go, for a new watcher): what is still to come
    /// of it (the watcher's answer, the stored list, the deadline) counts no more.
    void endRegistration();
    /// Ends it, and the next registers.
    void finishRegistration();
    /// The watcher says it dropped the item it knows as `id` (a bus name, with a path or not).
    void itemUnregistered(const QString& id);

    std::optional<std::string> busAddress_;
    ProcessNameReader processName_;
    StatusNotifierTrayDeadlines deadlines_;
    QString connectionName_;
    QString watcherOwner_;
    bool hostRegistered_ = false;
    /// The bus said who owns the watcher's name (or that no one does), at the start.
    bool ownerAnswered_ = false;
    /// The host question for the watcher of today is answered.
    bool hostAnswered_ = false;
    bool settled_ = false;
    /// What is known of the process behind the watcher, once the bus answered, with the owner it
    /// was asked for.
    struct WatcherProcess {
        QString owner;
        std::optional<std::string> program;
        std::optional<int> iconSide;
    };
    std::optional<WatcherProcess> watcherProcess_;
    bool knowsWatcherProcess() const;
    /// The items that have pictures, in the order they got their first ones.
    std::vector<StatusNotifierItem*> placed_;
    /// Those not registered with today's watcher yet, in that order; one registration is in
    /// flight at a time, sent to today's watcher's connection.
    std::vector<StatusNotifierItem*> unregistered_;
    bool registering_ = false;
    bool registrationQueued_ = false;
    /// The number of the registration in flight, which its answer, its wait for Xfce's stored list
    /// and that wait's deadline carry; it changes as the registration ends and as a new watcher
    /// comes, so that what a watcher that is no longer the one answers, or stores, is let go.
    int registration_ = 0;
    /// The id Xfce's panel is to store before the next registers.
    std::optional<QString> storing_;
    /// xfconf's changes are heard (from the first registration with Xfce's panel on), from the
    /// connection that answered for the stored list.
    bool hearsXfconf_ = false;
    QString xfconfOwner_;
    /// Hears the watcher's name change hands, its hosts register and its items go; the context
    /// of every pending answer.
    std::unique_ptr<QObject> listener_;
};

}  // namespace vexo
