#pragma once

#include <optional>

namespace vexo {

class StatusNotifierItem;

/// What a `StatusNotifierItem` tells the tray that made it, and the one thing it asks of it: the
/// item reports through this, never to the tray itself. Main thread.
class StatusNotifierItemOwner {
public:
    virtual ~StatusNotifierItemOwner() = default;

    /// The item has its first picture: it queues for registration with the watcher.
    virtual void itemPlaced(StatusNotifierItem& item) = 0;
    /// The item is going (its connection closes right after).
    virtual void itemRemoved(StatusNotifierItem& item) = 0;
    /// The side the host shows every picture at, when it scales whatever it is sent to one size;
    /// none for a host that picks among the sides offered.
    virtual std::optional<int> hostIconSide() const = 0;
};

}  // namespace vexo
