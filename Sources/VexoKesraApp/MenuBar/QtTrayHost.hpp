#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "VexoKesraApp/MenuBar/TrayHost.hpp"

namespace vexo {

/// The desktop's system tray through `QSystemTrayIcon`: an XEmbed tray on X11, or a
/// StatusNotifierItem host where one runs. Its appearance is the desktop's colour-scheme
/// preference (the freedesktop portal's "org.freedesktop.appearance color-scheme"): dark unless
/// the desktop prefers light, as most panels are dark; asked again after the portal announces a
/// change.
class QtTrayHost final : public TrayHost {
public:
    QtTrayHost();
    ~QtTrayHost() override;
    QtTrayHost(const QtTrayHost&) = delete;
    QtTrayHost& operator=(const QtTrayHost&) = delete;

    bool isAvailable() const override;
    bool isDarkAppearance() const override;
    std::unique_ptr<TrayItem> addItem(const std::string& name) override;
    /// An XEmbed tray (trayer, the panels of X11 desktops) puts each newly embedded icon to the
    /// left of the ones before it.
    bool placesNewItemsFirst() const override { return true; }
    QPoint pointerPosition() const override;
    Qt::KeyboardModifiers keyboardModifiers() const override;

    /// The portal's colour-scheme value as the tray reads it: 2 (prefer light) is light, 1
    /// (prefer dark), 0 (no preference) and none (no portal) are dark.
    static bool isDarkScheme(std::optional<unsigned> colorScheme);

private:
    /// The last answer, until the desktop announces a change.
    mutable std::optional<bool> dark_;
    std::unique_ptr<QObject> watcher_;
};

}  // namespace vexo
