#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace vexo {

/// The part of each monitor that the desktop's panels and docks leave free, as the desktop says
/// it, for the HUD's anchors, the popover and the Studio. An X11 desktop says it
/// on its root window and the windows its window manager manages (`X11MonitorWorkAreas`); tests
/// script it (`FakeMonitorWorkAreas`). Qt knows only one work area for the whole X screen (and
/// with several monitors Qt 6.4 leaves even that out), so where the desktop says more, this wins.
/// Main thread.
class MonitorWorkAreas {
public:
    /// A window's reservation along the screen's edges (`_NET_WM_STRUT_PARTIAL`, 12 values): the
    /// thickness from each edge of the X screen and the range along that edge it covers (first and
    /// last pixel).
    struct Strut {
        int left = 0, right = 0, top = 0, bottom = 0;
        int leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
        int topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
        bool operator==(const Strut&) const = default;

        /// The strut of a window with the values of `_NET_WM_STRUT_PARTIAL` (`partial`, preferred
        /// when it has its 12 values) or else `_NET_WM_STRUT` (`plain`: 4 values, along the whole
        /// edge), on an X screen of `screen`. A thickness beyond the screen, or a range that starts
        /// beyond it or runs backwards, leaves that edge out; a range's end beyond the screen stops
        /// at its edge. None without either property.
        static std::optional<Strut> read(const std::vector<std::uint32_t>& partial,
                                         const std::vector<std::uint32_t>& plain, QSize screen);
    };

    /// What the desktop publishes, in pixels of the X screen.
    struct Desktop {
        QSize screen;
        /// The window manager's work area of each monitor on the current desktop, in its own
        /// order (`_GTK_WORKAREAS_D<n>`, which mutter publishes, on XWayland too); empty without.
        std::vector<QRect> monitorWorkAreas;
        /// The window manager lists the windows it manages (`_NET_CLIENT_LIST`), so `struts` holds
        /// the reservations of all of them.
        bool listsWindows = false;
        std::vector<Strut> struts;
        /// The one work area of the current desktop for the whole screen (`_NET_WORKAREA`).
        std::optional<QRect> workArea;
        bool operator==(const Desktop&) const = default;
    };

    virtual ~MonitorWorkAreas();

    /// The usable area of each of `monitors` (pixels of the X screen), none where the desktop
    /// says nothing of it.
    virtual std::vector<std::optional<QRect>> areas(const std::vector<QRect>& monitors) = 0;
    /// Called on the main thread after what the desktop says changed. Replaces an earlier
    /// callback; an empty one stops them.
    virtual void setChangeHandler(std::function<void()> handler) = 0;

    /// The usable area of each of `monitors` from what `desktop` says, each in the first way that
    /// gives one:
    /// - the window manager's work area that lies within the monitor (the largest, where several
    ///   do), matched by place rather than by order;
    /// - on a screen of one monitor, the work area (`workArea`) within it: the window manager's
    ///   own answer, which also keeps what it reserves by itself;
    /// - where the window manager lists its windows, the monitor less the struts that reach into
    ///   it: each cuts the monitor from the edge it reserves, where the range it covers along
    ///   that edge meets the monitor and leaves something of it;
    /// - the work area within the monitor.
    /// CARDINALs beyond the X protocol's coordinates were left out when they were read.
    static std::vector<std::optional<QRect>> usableAreas(const Desktop& desktop, const std::vector<QRect>& monitors);

    /// The rectangles of a list of CARDINALs that gives x, y, width and height for each
    /// (`_NET_WORKAREA`, `_GTK_WORKAREAS_D<n>`); a rectangle empty or beyond the X protocol's
    /// coordinates is left out, in its place.
    static std::vector<std::optional<QRect>> rectangles(const std::vector<std::uint32_t>& values);

    /// The usable area of each of `screens` in Qt's pixels: what `areas` says of its monitor,
    /// else its available geometry. `areas` may be null.
    static std::vector<QRect> usableGeometries(MonitorWorkAreas* areas, const QList<QScreen*>& screens);
    /// The usable area of the screen showing `point` (Qt's global coordinates), the primary
    /// screen's when none does; 1280 × 800 at the origin without any screen.
    static QRect usableGeometryAt(MonitorWorkAreas* areas, QPoint point);
    /// The usable area of `screen` (one of the application's screens).
    static QRect usableGeometry(MonitorWorkAreas* areas, const QScreen& screen);

    /// The desktop's areas for this process, shared by whoever holds them: on X11 (Qt's "xcb",
    /// XWayland included) read from the X display, read once before the first caller gets them;
    /// none elsewhere, where Qt's available geometry stands.
    static std::shared_ptr<MonitorWorkAreas> desktop();
};

}  // namespace vexo
