#pragma once

#include <functional>
#include <memory>

#include <QPoint>

#include "VexoKesraApp/MenuBar/Tray/TrayItem.hpp"
#include "VexoKesraApp/Views/TrayAppearance.hpp"

namespace vexo {

/// The desktop's system tray: whether there is one, its appearance and new items. `QtTrayHost`
/// is the desktop's (a StatusNotifierItem host, else an embedding tray), `FakeTrayHost` records
/// for tests. Main thread.
class TrayHost {
public:
    virtual ~TrayHost() = default;

    /// False while the host still waits for the desktop's answers (which kind of tray runs):
    /// items are made once it is ready, on `onChanged`.
    virtual bool isReady() const = 0;
    /// False when the desktop shows no system tray (items then show nowhere).
    virtual bool isAvailable() const = 0;
    /// How the tray's panel reads: dark, light, or unknown when the desktop does not say.
    virtual TrayAppearance appearance() const = 0;
    /// False when the tray shows what a picture leaves transparent as black rather than as the
    /// panel (an XEmbed tray without an alpha channel); pictures then cover their whole slot.
    virtual bool offersTransparency() const = 0;
    /// A new item; the tray places it when it gets its first picture. It goes before the host.
    virtual std::unique_ptr<TrayItem> addItem(const TrayItem::Identity& identity) = 0;
    /// True when the items a row gains are to get their first pictures last to first for the row
    /// to read first to last: the tray places each new item, as it gets its first picture, to
    /// the left of those placed before it (an XEmbed tray whose program does,
    /// `TrayHostPrograms::placesNewItemsFirst`). False where the tray adds each at the end of the
    /// row or sorts the row, and where the items take their places in the host's order as they
    /// register, whatever order they were pictured in (a StatusNotifierItem host: by the same rule,
    /// for the program behind its watcher, in `StatusNotifierTray`). Asks, records nothing.
    virtual bool wantsNewItemsPicturedLastFirst() const = 0;
    /// The pointer, in global coordinates.
    virtual QPoint pointerPosition() const = 0;
    virtual Qt::KeyboardModifiers keyboardModifiers() const = 0;

    /// Called when the host is ready, and when the desktop's tray changed kind (a
    /// StatusNotifierItem host came where items had been made for an embedding tray, or went for
    /// good where an embedding tray is): items made before show nowhere and are to be made again.
    std::function<void()> onChanged;
    /// Called when the tray dropped an item it had accepted or refused it (the host does not
    /// show it), with the item's identity.
    std::function<void(const TrayItem::Identity&)> onItemDropped;
};

}  // namespace vexo
