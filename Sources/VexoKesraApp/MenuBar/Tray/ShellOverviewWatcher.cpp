#include "VexoKesraApp/MenuBar/Tray/ShellOverviewWatcher.hpp"

#include <utility>

#ifdef VEXO_HAS_QTDBUS
#include <QDBusConnection>
#endif

namespace vexo {

ShellOverviewWatcher::ShellOverviewWatcher(std::function<void()> opened, QObject* parent)
    : QObject(parent), opened_(std::move(opened)) {
#ifdef VEXO_HAS_QTDBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
#endif
}

void ShellOverviewWatcher::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != QLatin1String("org.gnome.Shell")) return;
    const auto found = changed.find(QStringLiteral("OverviewActive"));
    if (found != changed.end() && found->toBool() && opened_) opened_();
}

}  // namespace vexo
