#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "VexoKesraApp/MenuBar/TrayHost.hpp"
#include "VexoKesraApp/MenuBar/TrayPanelColorsSource.hpp"

namespace vexo {

/// The desktop's system tray through `QSystemTrayIcon`: an XEmbed tray on X11, or a
/// StatusNotifierItem host where one runs. Its appearance is what the desktop says: the colours
/// the XEmbed tray asks its icons to use (`_NET_SYSTEM_TRAY_COLORS`), else the desktop's
/// colour-scheme preference (the freedesktop portal's "org.freedesktop.appearance color-scheme":
/// 1 prefers dark, 2 light), else unknown.
class QtTrayHost final : public TrayHost {
public:
    /// What the tray's appearance is read from.
    struct Environment {
        /// The tray's colours; absent: the X display's tray (none without a display).
        std::unique_ptr<TrayPanelColorsSource> panelColors{};
        /// The portal's colour-scheme value, none without a portal; absent: asked on the
        /// session bus.
        std::function<std::optional<unsigned>()> readColorScheme{};
    };

    QtTrayHost();
    explicit QtTrayHost(Environment environment);
    ~QtTrayHost() override;
    QtTrayHost(const QtTrayHost&) = delete;
    QtTrayHost& operator=(const QtTrayHost&) = delete;

    bool isAvailable() const override;
    TrayAppearance appearance() const override;
    /// What the XEmbed tray says of its icons' alpha channel; true without one.
    bool offersTransparency() const override;
    std::unique_ptr<TrayItem> addItem(const std::string& name) override;
    /// An XEmbed tray (trayer, the panels of X11 desktops) puts each newly embedded icon to the
    /// left of the ones before it.
    bool placesNewItemsFirst() const override { return true; }
    QPoint pointerPosition() const override;
    Qt::KeyboardModifiers keyboardModifiers() const override;

    /// The desktop announced a new colour scheme: the portal is asked again at the next use.
    void forgetColorScheme() { colorScheme_.reset(); }

private:
    std::unique_ptr<TrayPanelColorsSource> panelColors_;
    std::function<std::optional<unsigned>()> readColorScheme_;
    /// The portal's last answer (a blocking call on the session bus), until it announces a change.
    mutable std::optional<std::optional<unsigned>> colorScheme_;
    std::unique_ptr<QObject> watcher_;
};

}  // namespace vexo
