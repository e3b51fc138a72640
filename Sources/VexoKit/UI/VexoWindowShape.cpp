#include "VexoKit/UI/VexoWindowShape.hpp"

#include <xcb/xcb.h>

#include <string>
#include <utility>
#include <vector>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

namespace {

/// Qt's X connection, and no client owns the compositing-manager selection of its screen.
bool x11WithoutCompositor() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return false;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
    // Qt's windows are on the first screen of its display.
    const std::string name = "_NET_WM_CM_S0";
    const auto atom = ownXcb(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    if (!atom) return false;
    const auto owner =
        ownXcb(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner == XCB_WINDOW_NONE;
}

}  // namespace

std::function<bool()>& VexoWindowShape::needsShape() {
    static std::function<bool()> needs = x11WithoutCompositor;
    return needs;
}

void VexoWindowShape::apply(QWidget& window, const std::function<QRegion()>& area) {
    const auto& needs = needsShape();
    if (needs && needs() && area) {
        // A widget draws only inside its mask: the area is found with the whole window.
        if (!window.mask().isEmpty()) window.clearMask();
        window.setMask(area());
    } else if (!window.mask().isEmpty()) {
        window.clearMask();
    }
}

QRegion VexoWindowShape::paintedArea(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The runs of covered pixels of each row; rows with the same runs as the row above make one
    // band with it, as a region keeps them.
    std::vector<QRect> rects;
    std::size_t bandStart = 0;
    std::vector<std::pair<int, int>> previous;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::vector<std::pair<int, int>> runs;
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool covered = x < image.width() && qAlpha(row[x]) >= 128;
            if (covered && start < 0) start = x;
            if (!covered && start >= 0) {
                runs.emplace_back(start, x - start);
                start = -1;
            }
        }
        if (y > 0 && runs == previous) {
            for (std::size_t index = bandStart; index < rects.size(); ++index) rects[index].setBottom(y);
            continue;
        }
        bandStart = rects.size();
        for (const auto& [left, width] : runs) rects.emplace_back(left, y, width, 1);
        previous = std::move(runs);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace vexo
