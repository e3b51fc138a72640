#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusMessage;

namespace vexo {

/// Tells when GNOME Shell opens its overview (Activities, the Super key), which covers the
/// desktop and every window with the shell's own view: the shell says so on the session bus
/// (org.gnome.Shell's "OverviewActive"). Elsewhere, or without a session bus, it never tells.
/// The shell's own menus and its calendar say nothing an application can hear. It asks the bus
/// nothing it waits for, on any desktop: it hears the change from every sender and keeps the one
/// from the name's owner, which it learns without waiting and follows as the name changes hands.
/// Main thread.
class ShellOverviewWatcher final : public QObject {
    Q_OBJECT

public:
    /// `opened` runs each time the overview opens. On the session bus, or on the bus connection
    /// that `busConnection` names (a QDBusConnection's name, connected already).
    explicit ShellOverviewWatcher(std::function<void()> opened, QObject* parent = nullptr,
                                  const QString& busConnection = {});

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                           const QDBusMessage& message);

private:
    std::function<void()> opened_;
    /// The unique name that owns org.gnome.Shell; empty while none does or the bus has yet to say.
    QString shellOwner_;
    /// The bus said the name changed hands, which outdates the answer to the first question.
    bool ownerChangeHeard_ = false;
};

}  // namespace vexo
