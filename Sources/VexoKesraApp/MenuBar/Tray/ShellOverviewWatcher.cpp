#include "VexoKesraApp/MenuBar/Tray/ShellOverviewWatcher.hpp"

#include <utility>

#ifdef VEXO_HAS_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#endif

namespace vexo {

namespace {

constexpr const char* kShell = "org.gnome.Shell";

}  // namespace

ShellOverviewWatcher::ShellOverviewWatcher(std::function<void()> opened, QObject* parent, const QString& busConnection)
    : QObject(parent), opened_(std::move(opened)) {
#ifdef VEXO_HAS_QTDBUS
    QDBusConnection bus = busConnection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(busConnection);
    if (!bus.isConnected()) return;
    // Without the service's name: with it, QtDBus would ask the bus who owns the name and wait for
    // the answer.
    bus.connect(QString(), "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    auto* owners = new QDBusServiceWatcher(kShell, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                shellOwner_ = owner;
                ownerChangeHeard_ = true;
            });
    // The owner now, asked after the watch began, so that no change between goes unheard; a
    // change heard before the answer came is the newer.
    auto* asked = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus", "GetNameOwner")
                      << QString::fromLatin1(kShell)),
        this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        if (reply.isValid() && !ownerChangeHeard_) shellOwner_ = reply.value();
    });
#endif
}

void ShellOverviewWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&,
                                             const QDBusMessage& message) {
#ifdef VEXO_HAS_QTDBUS
    if (shellOwner_.isEmpty() || message.service() != shellOwner_) return;
#else
    (void)message;
#endif
    if (interface != QLatin1String(kShell)) return;
    const auto found = changed.find(QStringLiteral("OverviewActive"));
    if (found != changed.end() && found->toBool() && opened_) opened_();
}

}  // namespace vexo
