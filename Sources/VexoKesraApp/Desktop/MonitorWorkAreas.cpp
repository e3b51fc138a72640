/*
 * Turns what an X11 desktop publishes into the usable area of each monitor, and that into Qt's
 * logical pixels per screen. Raw CARDINAL lists pass through `rectangles` and `Strut::read`, which
 * drop anything beyond the protocol's 16-bit coordinates via `coordinate` and `edge`.
 * `usableAreas` then chooses, monitor by monitor, between a matching window-manager work area, the
 * single work area and the monitor cut by struts. `usableGeometries` converts screens to X pixels
 * with `ScreenPixels`, asks a `MonitorWorkAreas` for their areas and converts the answers back,
 * keeping Qt's available geometry where there is none; `desktop` hands out one shared X11 instance
 * while any caller holds it.
 */
#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "VexoKesraApp/Desktop/ScreenPixels.hpp"
#include "VexoKesraApp/Desktop/X11MonitorWorkAreas.hpp"

namespace vexo {

namespace {

/// The largest coordinate the X protocol carries (its positions are 16-bit signed).
constexpr std::uint32_t kLargestCoordinate = 32767;

/// `value` as a pixel count of the X screen, none beyond what the protocol carries.
std::optional<int> coordinate(std::uint32_t value) {
    // Anything above 32767 gives none, for example 40000; 32767 itself passes, so the cast to int
    // cannot overflow.
    if (value > kLargestCoordinate) return std::nullopt;
    return static_cast<int>(value);
}

/// An edge's thickness (none beyond `extent`, the screen's size across that edge) and the range it
/// covers along the edge (none when it starts beyond `length`, the edge's length, or runs
/// backwards; its end stops at the edge's last pixel).
struct Edge {
    int thickness = 0, start = 0, end = 0;
};
std::optional<Edge> edge(std::uint32_t thickness, std::uint32_t start, std::uint32_t end, int extent, int length) {
    const auto across = coordinate(thickness);
    const auto first = coordinate(start);
    // The whole edge is rejected when the thickness is unreadable or larger than the screen across
    // it, when the start is unreadable or at or past the edge's length, or when the range runs
    // backwards; a thickness equal to `extent` still passes.
    if (!across || *across > extent || !first || *first >= length || end < start) return std::nullopt;
    // An end past the edge, or too large to read, is clamped to the last pixel: thickness 30 with
    // range 0 to 5000 on a 1080-high left edge gives Edge{30, 0, 1079}.
    return Edge{*across, *first, std::min(coordinate(end).value_or(length - 1), length - 1)};
}

}  // namespace

MonitorWorkAreas::~MonitorWorkAreas() = default;

// Builds the 12 values in `_NET_WM_STRUT_PARTIAL` order from whichever property is usable, then
// checks each edge on its own through `edge`.
std::optional<MonitorWorkAreas::Strut> MonitorWorkAreas::Strut::read(const std::vector<std::uint32_t>& partial,
                                                                     const std::vector<std::uint32_t>& plain,
                                                                     QSize screen) {
    std::vector<std::uint32_t> values;
    // Values past the twelfth are ignored; a partial list shorter than 12 falls through to
    // `plain`.
    if (partial.size() >= 12) {
        values.assign(partial.begin(), partial.begin() + 12);
    } else if (plain.size() >= 4) {
        // Along the whole of each edge.
        const auto lastX = static_cast<std::uint32_t>(std::max(screen.width() - 1, 0));
        const auto lastY = static_cast<std::uint32_t>(std::max(screen.height() - 1, 0));
        // Layout: four thicknesses (left, right, top, bottom), then a start and end per edge in
        // the same order; left and right run along y, top and bottom along x. For example, a plain
        // 0, 0, 32, 0 on 1920 × 1080 becomes a top band 32 high across x 0 to 1919.
        values = {plain[0], plain[1], plain[2], plain[3], 0, lastY, 0, lastY, 0, lastX, 0, lastX};
    } else {
        return std::nullopt;
    }
    // Fields start at zero, so an edge that `edge` rejects reserves nothing while the other edges
    // still count.
    Strut strut;
    const int width = screen.width(), height = screen.height();
    // Left and right thicknesses are measured against the width and their ranges against the
    // height; top and bottom swap the two.
    if (const auto left = edge(values[0], values[4], values[5], width, height)) {
        strut.left = left->thickness, strut.leftStartY = left->start, strut.leftEndY = left->end;
    }
    if (const auto right = edge(values[1], values[6], values[7], width, height)) {
        strut.right = right->thickness, strut.rightStartY = right->start, strut.rightEndY = right->end;
    }
    if (const auto top = edge(values[2], values[8], values[9], height, width)) {
        strut.top = top->thickness, strut.topStartX = top->start, strut.topEndX = top->end;
    }
    if (const auto bottom = edge(values[3], values[10], values[11], height, width)) {
        strut.bottom = bottom->thickness, strut.bottomStartX = bottom->start, strut.bottomEndX = bottom->end;
    }
    return strut;
}

// Reads the list four values at a time; one to three trailing values are dropped.
std::vector<std::optional<QRect>> MonitorWorkAreas::rectangles(const std::vector<std::uint32_t>& values) {
    std::vector<std::optional<QRect>> list;
    for (std::size_t at = 0; at + 4 <= values.size(); at += 4) {
        const auto x = coordinate(values[at]), y = coordinate(values[at + 1]);
        const auto width = coordinate(values[at + 2]), height = coordinate(values[at + 3]);
        // Sizes must be positive and the far edge may reach 32768 at most: x 32000 with width 800
        // ends at 32800 and is rejected. Each part is at most 32767, so the sums fit in int.
        const bool valid = x && y && width && height && *width > 0 && *height > 0 &&
                           *x + *width <= static_cast<int>(kLargestCoordinate) + 1 &&
                           *y + *height <= static_cast<int>(kLargestCoordinate) + 1;
        // A rejected rectangle stays as none in its slot, so indices keep matching the property's
        // monitor order.
        list.push_back(valid ? std::optional<QRect>(QRect(*x, *y, *width, *height)) : std::nullopt);
    }
    return list;
}

std::vector<std::optional<QRect>> MonitorWorkAreas::usableAreas(const Desktop& desktop,
                                                                const std::vector<QRect>& monitors) {
    // Gets exactly one entry per monitor, in the order of `monitors`.
    std::vector<std::optional<QRect>> result;
    const QRect screen(QPoint(0, 0), desktop.screen);
    for (const QRect& monitor : monitors) {
        // The window manager's own area for this monitor.
        std::optional<QRect> matched;
        // Only areas lying wholly inside the monitor count; their order in `monitorWorkAreas`
        // plays no part.
        for (const QRect& area : desktop.monitorWorkAreas) {
            if (!monitor.contains(area)) continue;
            // The strict comparison keeps the earlier of two equally large areas.
            if (!matched || area.width() * area.height() > matched->width() * matched->height()) matched = area;
        }
        if (matched) {
            result.push_back(matched);
            continue;
        }
        const auto withinWorkArea = [&]() -> std::optional<QRect> {
            if (!desktop.workArea) return std::nullopt;
            const QRect within = desktop.workArea->intersected(monitor);
            return within.isEmpty() ? std::nullopt : std::optional<QRect>(within);
        };
        // With one monitor an empty intersection gives none, and the strut path is not tried.
        if (monitors.size() == 1 && desktop.workArea) {
            result.push_back(withinWorkArea());
            continue;
        }
        // The bottom and right bands are placed from the screen's size, so struts are used only
        // when that size is known and the window list was read; otherwise the work area is all
        // that remains.
        if (!desktop.listsWindows || desktop.screen.isEmpty()) {
            result.push_back(withinWorkArea());
            continue;
        }
        // The monitor less each strut that reaches into it and leaves some of it.
        QRect area = monitor;
        // Cuts accumulate: each strut is tested against the area that earlier struts already
        // shrank, and a cut is skipped when it would leave no row or column.
        for (const Strut& strut : desktop.struts) {
            if (strut.top > 0 &&
                QRect(QPoint(strut.topStartX, 0), QPoint(strut.topEndX, strut.top - 1)).intersects(area) &&
                strut.top <= area.bottom()) {
                // A top strut 30 thick across the full width moves the top of a monitor at y 0 to
                // 30; a monitor below at y 1080 is missed by rows 0 to 29 and stays whole.
                area.setTop(std::max(area.top(), strut.top));
            }
            // `bottomEdge` is the first reserved row, counted up from the screen's bottom: screen
            // height 2160 and bottom 40 give 2120, so rows 2120 to 2159 are reserved and an
            // affected area ends at 2119 at most.
            const int bottomEdge = screen.bottom() + 1 - strut.bottom;
            if (strut.bottom > 0 &&
                QRect(QPoint(strut.bottomStartX, bottomEdge), QPoint(strut.bottomEndX, screen.bottom()))
                    .intersects(area) &&
                bottomEdge > area.top()) {
                area.setBottom(std::min(area.bottom(), bottomEdge - 1));
            }
            if (strut.left > 0 &&
                QRect(QPoint(0, strut.leftStartY), QPoint(strut.left - 1, strut.leftEndY)).intersects(area) &&
                strut.left <= area.right()) {
                area.setLeft(std::max(area.left(), strut.left));
            }
            // `rightEdge` is the first reserved column, found from the screen's width in the same
            // way that `bottomEdge` is found from its height.
            const int rightEdge = screen.right() + 1 - strut.right;
            if (strut.right > 0 &&
                QRect(QPoint(rightEdge, strut.rightStartY), QPoint(screen.right(), strut.rightEndY)).intersects(area) &&
                rightEdge > area.left()) {
                area.setRight(std::min(area.right(), rightEdge - 1));
            }
        }
        result.push_back(area);
    }
    return result;
}

std::vector<QRect> MonitorWorkAreas::usableGeometries(MonitorWorkAreas* areas, const QList<QScreen*>& screens) {
    std::vector<QRect> monitors;
    for (const QScreen* screen : screens) {
        // The screen's geometry serves as both rectangle and reference, so its corner stays put
        // and only the size is scaled: a 1280 × 720 screen at (1920, 0) with ratio 1.5 becomes
        // 1920 × 1080 at (1920, 0).
        monitors.push_back(ScreenPixels::windowSystemRect(screen->geometry(), screen->geometry(), screen->devicePixelRatio()));
    }
    // A null `areas` gives an empty list, so every screen then falls back to Qt's available
    // geometry.
    const auto said = areas ? areas->areas(monitors) : std::vector<std::optional<QRect>>{};
    std::vector<QRect> geometries;
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const QScreen& screen = *screens[index];
        const auto position = static_cast<std::size_t>(index);
        // Answers are matched to screens by position; a shorter list or a none entry keeps
        // `availableGeometry`.
        geometries.push_back(
            position < said.size() && said[position]
                ? ScreenPixels::logicalRect(*said[position], screen.geometry(), screen.devicePixelRatio())
                : screen.availableGeometry());
    }
    return geometries;
}

QRect MonitorWorkAreas::usableGeometry(MonitorWorkAreas* areas, const QScreen& screen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // All screens are converted because the area for `screen` is found by its index in the
    // application's list.
    const auto found = std::find(screens.begin(), screens.end(), &screen);
    // A screen missing from that list gets Qt's own answer.
    if (found == screens.end()) return screen.availableGeometry();
    return usableGeometries(areas, screens)[static_cast<std::size_t>(found - screens.begin())];
}

QRect MonitorWorkAreas::usableGeometryAt(MonitorWorkAreas* areas, QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? usableGeometry(areas, *screen) : QRect(0, 0, 1280, 800);
}

std::shared_ptr<MonitorWorkAreas> MonitorWorkAreas::desktop() {
    // A weak pointer shares one instance among holders without keeping it alive: once every caller
    // has released it, the next call opens the display again.
    static std::weak_ptr<MonitorWorkAreas> shared;
    if (auto held = shared.lock()) return held;
    // Other platforms get null, and nothing is cached.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    // `open` may return null; storing that leaves the weak pointer empty, so a later call tries
    // again.
    std::shared_ptr<MonitorWorkAreas> made = X11MonitorWorkAreas::open();
    shared = made;
    return made;
}

}  // namespace vexo
