#pragma once

#include <functional>

#include <QRegion>

class QWidget;

namespace vexo {

/// The shape of a top-level window whose content leaves parts of it transparent, such as rounded
/// corners. An X11 desktop without a compositing manager shows no transparency: the transparent
/// pixels of a window stay black. There the window is cut to the area its content paints, with a
/// window shape (which also lets clicks on the cut-away parts reach the windows below, as they
/// would through transparent pixels on a Mac); elsewhere it keeps its whole rectangle.
struct VexoWindowShape {
    /// True where the transparent pixels of a window would not show what lies behind it: an X11
    /// display whose compositing-manager selection no client owns. Asked afresh on every `apply`;
    /// tests may replace it.
    static std::function<bool()>& needsShape();

    /// Cuts `window` to `area()` (window coordinates) where a shape is needed, asking for the area
    /// only then; otherwise gives it back its whole rectangle.
    static void apply(QWidget& window, const std::function<QRegion()>& area);

    /// The part of `widget` that its painting covers at least half opaquely, drawn afresh at one
    /// pixel per point.
    static QRegion paintedArea(QWidget& widget);
};

}  // namespace vexo
