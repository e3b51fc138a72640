#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vexo {

/// Tells when GNOME Shell opens its overview (Activities, the Super key), which covers the
/// desktop and every window with the shell's own view: the shell says so on the session bus
/// (org.gnome.Shell's "OverviewActive"). Elsewhere, or without a session bus, it never tells.
/// The shell's own menus and its calendar say nothing an application can hear. Main thread.
class ShellOverviewWatcher final : public QObject {
    Q_OBJECT

public:
    /// `opened` runs each time the overview opens.
    explicit ShellOverviewWatcher(std::function<void()> opened, QObject* parent = nullptr);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    std::function<void()> opened_;
};

}  // namespace vexo
