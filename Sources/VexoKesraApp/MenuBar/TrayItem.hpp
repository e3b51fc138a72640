#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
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
        /// A right click: the host shows the context menu.
        context,
        doubleClick,
        middleClick,
    };

    virtual ~TrayItem() = default;

    /// The item's identifier (such as "VexoKesra.Tray.cpu").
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

    /// Called for every activation.
    std::function<void(Activation)> onActivated;
};

}  // namespace vexo
