#include "VexoKesraApp/MenuBar/Tray/StatusNotifierTray.hpp"

#ifdef VEXO_HAS_QTDBUS

#include <algorithm>
#include <fstream>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include "VexoKesraApp/MenuBar/Tray/StatusNotifierItem.hpp"
#include "VexoKesraApp/MenuBar/Tray/TrayHostPrograms.hpp"
#include "VexoKesraApp/MenuBar/Tray/WaybarTraySettings.hpp"

namespace vexo {

namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
/// A deadline as QtDBus takes it.
int milliseconds(std::chrono::milliseconds deadline) {
    return static_cast<int>(deadline.count());
}

/// Connections are numbered through the process, so that two trays (in tests) never share one.
int nextNumber() {
    static int number = 0;
    return ++number;
}

QDBusConnection openConnection(const std::optional<std::string>& address, const QString& name) {
    return address ? QDBusConnection::connectToBus(QString::fromStdString(*address), name)
                   : QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

/// `IsStatusNotifierHostRegistered` as a reply carries it; a watcher that does not answer it
/// counts as having a host (only a plain "no" says there is none).
bool hostRegisteredIn(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return true;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.userType() != QMetaType::Bool || value.toBool();
}

QDBusMessage busQuestion(const char* method, const QString& name) {
    QDBusMessage question =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
    question << name;
    return question;
}

QDBusMessage hostQuestion(const QString& watcher) {
    QDBusMessage question =
        QDBusMessage::createMethodCall(watcher, kWatcherPath, "org.freedesktop.DBus.Properties", "Get");
    question << QString(kWatcherInterface) << QString("IsStatusNotifierHostRegistered");
    return question;
}

/// Whether a setting's value, as xfconf sends it (a variant, an array of variants or of
/// strings), is or holds `id`.
bool holdsId(const QVariant& value, const QString& id) {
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

/// The name of the process `pid` ("/proc/<pid>/comm"); none when it cannot be read.
std::optional<std::string> processNameOf(unsigned pid) {
    std::string name;
    if (std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name) && !name.empty()) return name;
    return std::nullopt;
}

/// Hears the watcher say that a host registered or an item went, with the sender's name, and
/// xfconf that a setting of Xfce's panel changed.
class StatusNotifierListener final : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    std::function<void(const QString& sender)> onHostRegistered;
    std::function<void(const QString& sender, const QString& id)> onItemUnregistered;
    std::function<void(const QString& sender, const QVariant&)> onStoredIdsChanged;

public slots:
    void hostRegistered() {
        if (onHostRegistered) onHostRegistered(message().service());
    }
    void itemUnregistered(const QString& id) {
        if (onItemUnregistered) onItemUnregistered(message().service(), id);
    }
    void xfconfPropertyChanged(const QString& channel, const QString& property, const QDBusVariant& value) {
        if (channel == "xfce4-panel" && property.endsWith("/known-items") && onStoredIdsChanged) {
            onStoredIdsChanged(message().service(), value.variant());
        }
    }
};

/// Calls `answered` with the reply to `call` once it arrives (or its deadline passes), unless
/// `context` goes first.
void whenAnswered(QObject* context, const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> answered) {
    auto* pending = new QDBusPendingCallWatcher(call, context);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         answered(done->reply());
                     });
}

}  // namespace

StatusNotifierTray::StatusNotifierTray(std::optional<std::string> busAddress, ProcessNameReader processName,
                                       StatusNotifierTrayDeadlines deadlines)
    : busAddress_(std::move(busAddress)),
      processName_(processName ? std::move(processName) : processNameOf),
      deadlines_(deadlines),
      connectionName_(QStringLiteral("vexokesra-status-notifier-%1").arg(nextNumber())) {
    QDBusConnection bus = openConnection(busAddress_, connectionName_);
    if (!bus.isConnected()) {
        settled_ = true;
        return;
    }
    auto* listener = new StatusNotifierListener;
    listener_.reset(listener);
    // Only the watcher of today is heard.
    listener->onHostRegistered = [this](const QString& sender) {
        if (!sender.isEmpty() && sender == watcherOwner_) setHostRegistered(true);
    };
    listener->onItemUnregistered = [this](const QString& sender, const QString& id) {
        if (!sender.isEmpty() && sender == watcherOwner_) itemUnregistered(id);
    };
    // Only from the settings service that answered for the stored list: its answer came before
    // any change it announces later, and holds the changes it announced before.
    listener->onStoredIdsChanged = [this](const QString& sender, const QVariant& ids) {
        if (!sender.isEmpty() && sender == xfconfOwner_) storedIdsChanged(ids);
    };
    auto* names = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, listener);
    QObject::connect(
        names, &QDBusServiceWatcher::serviceOwnerChanged, listener,
        [this](const QString&, const QString&, const QString& newOwner) { watcherOwnerChanged(newOwner); });
    // From any sender, told apart by the listener: a named one would have Qt ask the bus for its
    // owner and wait for the answer.
    bus.connect(QString(), kWatcherPath, kWatcherInterface, "StatusNotifierHostRegistered", listener,
                SLOT(hostRegistered()));
    bus.connect(QString(), kWatcherPath, kWatcherInterface, "StatusNotifierItemUnregistered", listener,
                SLOT(itemUnregistered(QString)));

    // The answers arrive in the event loop: the start goes on meanwhile, and the first items are
    // made once the tray is settled, for what runs then.
    whenAnswered(listener,
                 bus.asyncCall(busQuestion("GetNameOwner", kWatcherService), milliseconds(deadlines_.question)),
                 [this](const QDBusMessage& owner) {
                     ownerAnswered_ = true;
                     if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()) {
                         watcherOwnerChanged(owner.arguments().constFirst().toString());
                     }
                     settleOnceAnswered();
                 });
}

StatusNotifierTray::~StatusNotifierTray() {
    // Pending answers go with the listener; the items are gone already.
    listener_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
}

std::unique_ptr<TrayItem> StatusNotifierTray::addItem(const TrayItem::Identity& identity) {
    const int number = nextNumber();
    const QString connectionName = QStringLiteral("vexokesra-status-notifier-item-%1").arg(number);
    openConnection(busAddress_, connectionName);
    return std::make_unique<StatusNotifierItem>(static_cast<StatusNotifierItemOwner&>(*this), identity, connectionName);
}

bool StatusNotifierTray::knowsWatcherProcess() const {
    return watcherProcess_ && watcherProcess_->owner == watcherOwner_;
}

std::optional<std::string> StatusNotifierTray::watcherProgram() const {
    return knowsWatcherProcess() ? watcherProcess_->program : std::nullopt;
}

std::optional<int> StatusNotifierTray::hostIconSide() const {
    return knowsWatcherProcess() ? watcherProcess_->iconSide : std::nullopt;
}

void StatusNotifierTray::itemPlaced(StatusNotifierItem& item) {
    placed_.push_back(&item);
    unregistered_.push_back(&item);
    registerSoon();
}

void StatusNotifierTray::itemRemoved(StatusNotifierItem& item) {
    std::erase(placed_, &item);
    std::erase(unregistered_, &item);
}

void StatusNotifierTray::watcherOwnerChanged(const QString& newOwner) {
    if (newOwner == watcherOwner_) return;
    const bool wasPresent = isHostPresent();
    watcherOwner_ = newOwner;
    // A new watcher knows no item: all of them again, in its order, once its program is known.
    // The registration the one before has yet to answer, or to store, holds none of them up.
    endRegistration();
    unregistered_ = placed_;
    hostAnswered_ = false;
    if (newOwner.isEmpty()) {
        hostRegistered_ = false;
        hostPresenceChanged(wasPresent);
        settleOnceAnswered();
        return;
    }
    askForProcess();
    askForHost();
}

void StatusNotifierTray::askForHost() {
    const QString owner = watcherOwner_;
    whenAnswered(listener_.get(),
                 QDBusConnection(connectionName_).asyncCall(hostQuestion(owner), milliseconds(deadlines_.question)),
                 [this, owner](const QDBusMessage& reply) {
                     if (owner != watcherOwner_) return;
                     hostAnswered_ = true;
                     setHostRegistered(hostRegisteredIn(reply));
                     settleOnceAnswered();
                 });
}

void StatusNotifierTray::askForProcess() {
    const QString owner = watcherOwner_;
    whenAnswered(listener_.get(),
                 QDBusConnection(connectionName_)
                     .asyncCall(busQuestion("GetConnectionUnixProcessID", owner), milliseconds(deadlines_.question)),
                 [this, owner](const QDBusMessage& answer) {
                     if (owner != watcherOwner_) return;
                     WatcherProcess process{owner, std::nullopt, std::nullopt};
                     if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                         const unsigned pid = answer.arguments().constFirst().toUInt();
                         process.program = processName_(pid);
                         if (process.program == "waybar") {
                             process.iconSide = waybarTrayIconSide("/proc/" + std::to_string(pid));
                         }
                     }
                     watcherProcess_ = std::move(process);
                     settleOnceAnswered();
                     registerNext();
                 });
}

void StatusNotifierTray::setHostRegistered(bool registered) {
    const bool wasPresent = isHostPresent();
    hostRegistered_ = registered;
    hostPresenceChanged(wasPresent);
}

void StatusNotifierTray::hostPresenceChanged(bool wasPresent) {
    // Told only once settled: until then the answers make the first state.
    if (!settled_ || wasPresent == isHostPresent()) return;
    const auto& tell = isHostPresent() ? onHostAppeared : onHostGone;
    if (tell) tell();
}

void StatusNotifierTray::settleOnceAnswered() {
    if (settled_ || !ownerAnswered_) return;
    if (!watcherOwner_.isEmpty() && !(hostAnswered_ && knowsWatcherProcess())) return;
    settled_ = true;
    if (onSettled) onSettled();
}

void StatusNotifierTray::registerSoon() {
    // Without a bus nothing registers.
    if (registrationQueued_ || !listener_) return;
    registrationQueued_ = true;
    QTimer::singleShot(0, listener_.get(), [this] {
        registrationQueued_ = false;
        registerNext();
    });
}

void StatusNotifierTray::registerNext() {
    if (registering_ || registrationQueued_ || watcherOwner_.isEmpty() || !knowsWatcherProcess() ||
        unregistered_.empty()) {
        return;
    }
    // The host's own order: last first where it puts each new item at the left of the row.
    const bool lastFirst = TrayHostPrograms::placesNewItemsFirst(watcherProgram());
    StatusNotifierItem* item = lastFirst ? unregistered_.back() : unregistered_.front();
    std::erase(unregistered_, item);
    // To today's watcher's own connection, not to whoever holds the watcher's name by the time
    // the call arrives: the answer is that watcher's.
    QDBusMessage call =
        QDBusMessage::createMethodCall(watcherOwner_, kWatcherPath, kWatcherInterface, "RegisterStatusNotifierItem");
    // By the connection's unique name: the sender of the item's signals, so that a host that
    // matches signals by sender hears each item's own.
    call << item->busName();
    // Sent from the item's own connection, the owner of the name it gives.
    QDBusConnection connection(item->connectionName());
    registering_ = true;
    const int number = ++registration_;
    const QString busName = item->busName();
    whenAnswered(listener_.get(), connection.asyncCall(call, milliseconds(deadlines_.registration)),
                 [this, number, busName, id = QString::fromStdString(item->identity().id)](const QDBusMessage& answer) {
                     // From a watcher that is no longer the one: the item registers with today's anew.
                     if (number != registration_) return;
                     // A refusal is an error of the watcher's own. One from the bus or the connection
                     // (the watcher went, or was slow to answer) refuses nothing.
                     if (answer.type() == QDBusMessage::ErrorMessage && answer.service() == watcherOwner_) {
                         itemUnregistered(busName);
                     }
                     registered(id);
                 });
}

void StatusNotifierTray::registered(const QString& id) {
    if (!TrayHostPrograms::isXfcePanel(watcherProgram())) {
        finishRegistration();
        return;
    }
    if (!hearsXfconf_) {
        // Heard from now on; the stored list asked for below answers for what came before. From
        // any sender, told apart by the listener: a named one would have Qt ask the bus for its
        // owner and wait for the answer.
        hearsXfconf_ = QDBusConnection(connectionName_)
                           .connect(QString(), "/org/xfce/Xfconf", "org.xfce.Xfconf", "PropertyChanged",
                                    listener_.get(), SLOT(xfconfPropertyChanged(QString, QString, QDBusVariant)));
    }
    storing_ = id;
    const int number = registration_;
    QTimer::singleShot(deadlines_.store, listener_.get(), [this, number] {
        if (number == registration_) finishRegistration();
    });
    // The list as stored now: a known id is there already (a restarted panel stores nothing).
    QDBusMessage question =
        QDBusMessage::createMethodCall("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetAllProperties");
    question << QString("xfce4-panel") << QString("/plugins");
    whenAnswered(listener_.get(), QDBusConnection(connectionName_).asyncCall(question, milliseconds(deadlines_.store)),
                 [this, number](const QDBusMessage& reply) {
                     if (number != registration_) return;
                     if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                     xfconfOwner_ = reply.service();
                     QVariantMap properties;
                     reply.arguments().constFirst().value<QDBusArgument>() >> properties;
                     for (auto entry = properties.cbegin(); entry != properties.cend(); ++entry) {
                         if (entry.key().endsWith("/known-items")) storedIdsChanged(entry.value());
                     }
                 });
}

void StatusNotifierTray::storedIdsChanged(const QVariant& ids) {
    if (storing_ && holdsId(ids, *storing_)) finishRegistration();
}

void StatusNotifierTray::endRegistration() {
    storing_.reset();
    ++registration_;
    registering_ = false;
}

void StatusNotifierTray::finishRegistration() {
    endRegistration();
    registerNext();
}

void StatusNotifierTray::itemUnregistered(const QString& id) {
    // Watchers name an item by the name it registered with, some with its object's path after it.
    const QString name = id.section(QLatin1Char('/'), 0, 0);
    const auto found = std::find_if(placed_.begin(), placed_.end(),
                                    [&](const StatusNotifierItem* item) { return item->busName() == name; });
    if (found != placed_.end() && onItemDropped) onItemDropped((*found)->identity());
}

}  // namespace vexo

#include "StatusNotifierTray.moc"

#endif
