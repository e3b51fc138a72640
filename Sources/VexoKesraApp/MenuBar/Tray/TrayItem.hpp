#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QMenu;

namespace vexo {

/// One item of the desktop's system tray, as the menu-bar controller sees it. Removed from the
/// tray when destroyed. Main thread.
class TrayItem {
public:
    /// How the user reached the item.
    enum class Activation {
        /// A plain (left) click.
        trigger,
        /// A right click: the host shows the context menu itself.
        context,
        /// A right click on a host that leaves the context menu to the application.
        menuRequested,
        doubleClick,
        middleClick,
    };

    /// How an item is known: to the application, and to the hosts that list, sort or remember
    /// items.
    struct Identity {
        /// The application's own name for it (such as "VexoKesra.Tray.cpu").
        std::string name;
        /// What a host sorts and remembers it by; the items of one row sort in their order
        /// (such as "VexoKesra-01-cpu").
        std::string id;
        /// What a person reads in a host's settings (such as "VexoKesra — CPU").
        std::string title;
    };

    virtual ~TrayItem() = default;

    /// The application's name for the item (such as "VexoKesra.Tray.cpu").
    virtual const std::string& name() const = 0;
    /// The item's picture; `image` carries its device pixel ratio. A template picture counts only
    /// by its alpha and is tinted by hosts that can. The first picture places the item in the
    /// tray (a tray would draw an item without one as an empty slot).
    virtual void setPicture(const QImage& image, bool isTemplate) = 0;
    /// A square picture drawn by `draw` at the side, in pixels, that the tray's slot has when it
    /// shows it (a tray that picks among several sizes is offered `sides`). Replaces any picture;
    /// the first places the item, as above.
    virtual void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                                  bool isTemplate) = 0;
    virtual void setToolTip(const QString& text) = 0;
    /// Where the item is on the screen, in global coordinates; none when the host does not say.
    virtual std::optional<QRect> geometry() const = 0;
    /// The menu the host shows for a right click; not owned.
    virtual void setContextMenu(QMenu* menu) = 0;
    /// While `onActivated` runs: the activation token the host handed with the click (a
    /// StatusNotifierItem host's `ProvideXdgActivationToken`, which carries the click's time), with
    /// which the compositor lets a window the click opens take the focus; none when it handed
    /// none.
    virtual std::optional<std::string> activationToken() const = 0;

    /// Called for every activation, with the point the host says the user clicked at (global
    /// coordinates; none when the host does not say).
    std::function<void(Activation, std::optional<QPoint> at)> onActivated;
};

}  // namespace vexo
