#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"

namespace vexo {

class X11Connection;

/// What an X11 desktop says of its monitors' free parts, on a connection of its own: the root
/// window's `_GTK_WORKAREAS_D<n>` for the current desktop (`_NET_CURRENT_DESKTOP`),
/// `_NET_WORKAREA` and `_NET_CLIENT_LIST`, and the struts of the listed windows
/// (`_NET_WM_STRUT_PARTIAL`, else `_NET_WM_STRUT`). It reads them all once before `open` returns
/// (three pipelined rounds: the atoms, the root window's properties, the windows'), so the first
/// answer is the desktop's; afterwards it reads them again without waiting, from the main loop,
/// whenever one of them changes on the root window or on a window with a strut, or the screen is
/// resized, and tells the change handler when the answer changed.
class X11MonitorWorkAreas final : public MonitorWorkAreas {
public:
    /// The areas of `display` ($DISPLAY when absent); none without an X display.
    static std::shared_ptr<X11MonitorWorkAreas> open(const std::optional<std::string>& display = std::nullopt);
    ~X11MonitorWorkAreas() override;
    X11MonitorWorkAreas(const X11MonitorWorkAreas&) = delete;
    X11MonitorWorkAreas& operator=(const X11MonitorWorkAreas&) = delete;

    std::vector<std::optional<QRect>> areas(const std::vector<QRect>& monitors) override;
    void setChangeHandler(std::function<void()> handler) override;

    /// What the desktop said last.
    const Desktop& said() const { return known_; }

private:
    struct Reading;

    explicit X11MonitorWorkAreas(std::unique_ptr<X11Connection> connection);
    /// Reads everything again; after the reading under way when there is one.
    void read();
    /// Reads `_GTK_WORKAREAS_D<number>` for `reading`.
    void readMonitorWorkAreas(const std::shared_ptr<Reading>& reading, std::uint32_t number);
    /// A reply of `reading` was handled, after it counted in the requests it made: the reading
    /// ends with its last.
    void countOut(Reading& reading);
    void finish(Reading& reading);
    void handle(const xcb_generic_event_t& event);

    std::unique_ptr<X11Connection> x11_;
    xcb_atom_t currentDesktopAtom_ = XCB_ATOM_NONE;
    xcb_atom_t clientListAtom_ = XCB_ATOM_NONE;
    xcb_atom_t workAreaAtom_ = XCB_ATOM_NONE;
    xcb_atom_t strutAtom_ = XCB_ATOM_NONE;
    xcb_atom_t strutPartialAtom_ = XCB_ATOM_NONE;
    /// The desktop read last and its `_GTK_WORKAREAS_D<n>`.
    std::uint32_t desktopNumber_ = 0;
    xcb_atom_t monitorWorkAreasAtom_ = XCB_ATOM_NONE;
    QSize screen_;
    /// The windows with a strut whose property changes this connection hears.
    std::set<xcb_window_t> watched_;
    bool reading_ = false;
    bool readAgain_ = false;
    Desktop known_;
    std::function<void()> handler_;
};

}  // namespace vexo
