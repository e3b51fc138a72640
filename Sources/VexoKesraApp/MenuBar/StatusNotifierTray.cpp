/*
 * Registers the application's StatusNotifierItems with the bus's StatusNotifierWatcher and follows
 * that watcher and its host. The constructor opens a private named connection and asks, blocking,
 * who owns the watcher and whether a host is registered, then hears owner changes and host
 * registrations through a StatusNotifierListener that also parents every pending call. Items enter
 * through itemPlaced into placed_ and the waiting_ queue; registerNext sends one
 * RegisterStatusNotifierItem at a time from the item's own connection, and the next waits until
 * finishRegistration clears registering_. Under Xfce's panel that waits further for the item's id
 * to show in the panel's known-items setting, or for kStoreLimitMs. A new watcher owner queues
 * every placed item again, in order.
 */
#include "VexoKesraApp/MenuBar/StatusNotifierTray.hpp"

#ifdef VEXO_HAS_QTDBUS

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include "VexoKesraApp/MenuBar/StatusNotifierItem.hpp"
#include "VexoKesraApp/MenuBar/WaybarTraySettings.hpp"

namespace vexo {

namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
/// The longest the start waits for the bus or the watcher to answer.
constexpr int kQuestionLimitMs = 500;
/// The longest a registration holds up the next one.
constexpr int kRegistrationLimitMs = 3000;
/// The longest Xfce's panel is given to store a new item's id before the next registers.
constexpr int kStoreLimitMs = 2000;

/// Connections and item names are numbered through the process, so that two trays (in tests)
/// never share one.
int nextNumber() {
    // Shared by trays and items alike: a tray made first takes 1 for its connection, its first
    // item then 2.
    static int number = 0;
    return ++number;
}

// Without an address the session bus; each name gives its own connection, which others reach later
// by that name.
QDBusConnection openConnection(const std::optional<std::string>& address, const QString& name) {
    return address ? QDBusConnection::connectToBus(QString::fromStdString(*address), name)
                   : QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

/// `IsStatusNotifierHostRegistered` as a reply carries it; a watcher that does not answer it
/// counts as having a host (only a plain "no" says there is none).
bool hostRegisteredIn(const QDBusMessage& reply) {
    // An error, a timeout or a missing argument counts as a host; so does a value that is not a
    // bool. Only a bool false gives false.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return true;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.userType() != QMetaType::Bool || value.toBool();
}

QDBusMessage hostQuestion() {
    QDBusMessage question = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                           "org.freedesktop.DBus.Properties", "Get");
    question << QString(kWatcherInterface) << QString("IsStatusNotifierHostRegistered");
    return question;
}

/// Whether a setting's value, as xfconf sends it (a variant, an array of variants or of
/// strings), is or holds `id`.
bool holdsId(const QVariant& value, const QString& id) {
    // Recursion unwraps each layer: a variant holding an array of variants of strings is read
    // variant, array, variant, string.
    if (value.userType() == qMetaTypeId<QDBusVariant>()) return holdsId(value.value<QDBusVariant>().variant(), id);
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() != QDBusArgument::ArrayType) return false;
        bool found = false;
        argument.beginArray();
        while (!argument.atEnd()) found = holdsId(argument.asVariant(), id) || found;
        argument.endArray();
        return found;
    }
    if (value.userType() == QMetaType::QStringList) return value.toStringList().contains(id);
    if (value.userType() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::any_of(list.begin(), list.end(), [&](const QVariant& element) { return holdsId(element, id); });
    }
    return value.userType() == QMetaType::QString && value.toString() == id;
}

/// Hears the watcher say that a host registered, and xfconf that a setting of Xfce's panel
/// changed.
class StatusNotifierListener final : public QObject {
    Q_OBJECT

public:
    std::function<void()> onHostRegistered;
    std::function<void(const QVariant&)> onStoredIdsChanged;

public slots:
    void hostRegistered() {
        if (onHostRegistered) onHostRegistered();
    }
    void xfconfPropertyChanged(const QString& channel, const QString& property, const QDBusVariant& value) {
        // Only properties of the xfce4-panel channel whose path ends in "/known-items" are passed
        // on.
        if (channel == "xfce4-panel" && property.endsWith("/known-items") && onStoredIdsChanged) {
            onStoredIdsChanged(value.variant());
        }
    }
};

}  // namespace

StatusNotifierTray::StatusNotifierTray(std::optional<std::string> busAddress)
    : busAddress_(std::move(busAddress)),
      connectionName_(QStringLiteral("vexokesra-status-notifier-%1").arg(nextNumber())) {
    // Without a bus no listener is made and watcherOwner_ stays empty, so no item is ever
    // registered.
    QDBusConnection bus = openConnection(busAddress_, connectionName_);
    if (!bus.isConnected()) return;
    auto* listener = new StatusNotifierListener;
    listener_.reset(listener);
    listener->onHostRegistered = [this] { setHostRegistered(true); };
    listener->onStoredIdsChanged = [this](const QVariant& ids) { storedIdsChanged(ids); };
    // Parented to the listener: it goes when listener_ is reset.
    auto* names = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, listener);
    QObject::connect(names, &QDBusServiceWatcher::serviceOwnerChanged, listener,
                     [this](const QString&, const QString&, const QString& newOwner) { watcherOwnerChanged(newOwner); });
    bus.connect(kWatcherService, kWatcherPath, kWatcherInterface, "StatusNotifierHostRegistered", listener,
                SLOT(hostRegistered()));

    // Once at the start, waiting for the answers: the first items are made for what runs now.
    QDBusMessage ownerQuestion = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                                "org.freedesktop.DBus", "GetNameOwner");
    ownerQuestion << QString(kWatcherService);
    const QDBusMessage owner = bus.call(ownerQuestion, QDBus::Block, kQuestionLimitMs);
    // No owner (the name is not on the bus) or no answer within kQuestionLimitMs leaves
    // watcherOwner_ empty, and the host is not asked.
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty()) return;
    watcherOwner_ = owner.arguments().constFirst().toString();
    if (watcherOwner_.isEmpty()) return;
    hostRegistered_ = hostRegisteredIn(bus.call(hostQuestion(), QDBus::Block, kQuestionLimitMs));
}

StatusNotifierTray::~StatusNotifierTray() {
    // Pending answers go with the listener; the items are gone already.
    listener_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
}

std::unique_ptr<TrayItem> StatusNotifierTray::addItem(const TrayItem::Identity& identity) {
    const int number = nextNumber();
    const QString connectionName = QStringLiteral("vexokesra-status-notifier-item-%1").arg(number);
    // Opened under the item's name for StatusNotifierItem to reach through connectionName; the
    // returned handle is not kept.
    openConnection(busAddress_, connectionName);
    // The protocol's form of a name: the process and the item's number in it.
    const QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(number);
    return std::make_unique<StatusNotifierItem>(*this, identity, connectionName, service);
}

StatusNotifierTray::WatcherProcess* StatusNotifierTray::watcherProcess() {
    if (watcherOwner_.isEmpty()) return nullptr;
    // Kept per owner: a changed watcherOwner_ makes it ask again.
    if (watcherProcess_ && watcherProcess_->owner == watcherOwner_) return &*watcherProcess_;
    WatcherProcess process{watcherOwner_, std::nullopt, std::nullopt, std::nullopt};
    QDBusMessage question = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    question << watcherOwner_;
    const QDBusMessage answer = QDBusConnection(connectionName_).call(question, QDBus::Block, kQuestionLimitMs);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
        std::string name;
        process.pid = answer.arguments().constFirst().toUInt();
        // The first line of /proc/<pid>/comm; an unreadable or empty one leaves program empty
        // while pid is set.
        if (std::getline(std::ifstream("/proc/" + std::to_string(*process.pid) + "/comm"), name) && !name.empty()) {
            process.program = name;
        }
    }
    // Replaces any earlier owner's entry; the pointer holds until the next replacement.
    return &watcherProcess_.emplace(std::move(process));
}

std::optional<std::string> StatusNotifierTray::watcherProgram() {
    const WatcherProcess* process = watcherProcess();
    return process ? process->program : std::nullopt;
}

std::optional<int> StatusNotifierTray::hostIconSide() {
    WatcherProcess* process = watcherProcess();
    if (!process) return std::nullopt;
    if (!process->iconSide) {
        // An empty inner value is stored first, so a program other than waybar is remembered as
        // having no side and never looked up again.
        process->iconSide.emplace();
        if (process->program == "waybar" && process->pid) {
            *process->iconSide = waybarTrayIconSide("/proc/" + std::to_string(*process->pid));
        }
    }
    return *process->iconSide;
}

void StatusNotifierTray::itemPlaced(StatusNotifierItem& item) {
    // placed_ keeps every item in placement order for a later watcher; waiting_ is the queue still
    // to register.
    placed_.push_back(&item);
    waiting_.push_back(&item);
    registerNext();
}

void StatusNotifierTray::itemRemoved(StatusNotifierItem& item) {
    // Dropped from both lists; a registration already sent still finishes, as its answer carries
    // the id, not the item.
    std::erase(placed_, &item);
    std::erase(waiting_, &item);
}

void StatusNotifierTray::watcherOwnerChanged(const QString& newOwner) {
    const bool wasPresent = isHostPresent();
    watcherOwner_ = newOwner;
    // The old watcher's queue means nothing to the new one; with no new owner the host is gone as
    // well.
    waiting_.clear();
    if (newOwner.isEmpty()) {
        hostRegistered_ = false;
        return;
    }
    // A new watcher knows no item: all of them again, in their order.
    waiting_.assign(placed_.begin(), placed_.end());
    // A registration still in flight keeps registering_ set, so this waits for its answer before
    // the requeued items go.
    registerNext();
    askForHost();
    if (!wasPresent && isHostPresent() && onHostAppeared) onHostAppeared();
}

void StatusNotifierTray::askForHost() {
    QDBusConnection bus(connectionName_);
    // Asynchronous, unlike the start; parented to the listener, so an answer after the tray is
    // destroyed is never handled.
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(hostQuestion(), kQuestionLimitMs), listener_.get());
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, listener_.get(), [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        setHostRegistered(hostRegisteredIn(call->reply()));
    });
}

void StatusNotifierTray::setHostRegistered(bool registered) {
    const bool wasPresent = isHostPresent();
    hostRegistered_ = registered;
    if (!wasPresent && isHostPresent() && onHostAppeared) onHostAppeared();
}

void StatusNotifierTray::registerNext() {
    // Nothing is sent while a registration is in flight, without a watcher, or with an empty
    // queue.
    if (registering_ || watcherOwner_.isEmpty() || waiting_.empty()) return;
    StatusNotifierItem* item = waiting_.front();
    waiting_.pop_front();
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherInterface,
                                                       "RegisterStatusNotifierItem");
    call << item->serviceName();
    // Sent from the item's own connection, the owner of the name it gives.
    QDBusConnection connection(item->connectionName());
    registering_ = true;
    auto* pending = new QDBusPendingCallWatcher(connection.asyncCall(call, kRegistrationLimitMs), listener_.get());
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, listener_.get(),
                     [this, id = QString::fromStdString(item->identity().id)](QDBusPendingCallWatcher* answer) {
                         answer->deleteLater();
                         // Any answer counts as done, an error or a timeout after
                         // kRegistrationLimitMs included.
                         registered(id);
                     });
}

void StatusNotifierTray::registered(const QString& id) {
    // Only Xfce's panel is waited on; every other watcher lets the next item go at once.
    if (!isXfcePanel(watcherProgram())) {
        finishRegistration();
        return;
    }
    if (!hearsXfconf_) {
        // Heard from now on; the stored list asked for below answers for what came before.
        hearsXfconf_ = QDBusConnection(connectionName_)
                           .connect("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "PropertyChanged",
                                    listener_.get(), SLOT(xfconfPropertyChanged(QString, QString, QDBusVariant)));
    }
    storing_ = id;
    // Numbers this wait: finishRegistration raises storingNumber_, so a timer from an earlier wait
    // finds a different number and does nothing. A wait numbered 5 that xfconf ends leaves 6, and
    // its timer then fires without effect.
    const int number = ++storingNumber_;
    QTimer::singleShot(kStoreLimitMs, listener_.get(), [this, number] {
        if (storingNumber_ == number) finishRegistration();
    });
    // The list as stored now: a known id is there already (a restarted panel stores nothing).
    QDBusMessage question = QDBusMessage::createMethodCall("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf",
                                                           "GetAllProperties");
    // Every property under the panel's /plugins, demarshalled below into a map of path to value.
    question << QString("xfce4-panel") << QString("/plugins");
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection(connectionName_).asyncCall(question, kStoreLimitMs),
                                                listener_.get());
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, listener_.get(), [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        QVariantMap properties;
        reply.arguments().constFirst().value<QDBusArgument>() >> properties;
        for (auto entry = properties.cbegin(); entry != properties.cend(); ++entry) {
            // Each plugin's known-items list is checked; any one holding the id ends the wait.
            if (entry.key().endsWith("/known-items")) storedIdsChanged(entry.value());
        }
    });
}

void StatusNotifierTray::storedIdsChanged(const QVariant& ids) {
    // Only while a wait is open; later changes find storing_ empty and are ignored.
    if (storing_ && holdsId(ids, *storing_)) finishRegistration();
}

void StatusNotifierTray::finishRegistration() {
    // Clears the wait and voids its timer before releasing the queue, so the next item's
    // registration starts from a clean state.
    storing_.reset();
    ++storingNumber_;
    registering_ = false;
    registerNext();
}

}  // namespace vexo

#include "StatusNotifierTray.moc"

#endif
