#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>

#include <QByteArray>
#include <QRectF>

class QPainter;

namespace vexo {

/// Shapes that are drawn the same at the same place every time (a gauge's track, a tile's
/// background), kept as pictures in device pixels and copied in instead of rasterised again.
/// A picture is drawn with the painter's own transform shifted by whole device pixels, so it
/// holds the very pixels a direct drawing would blend in and is copied pixel for pixel: the
/// result is the same as drawing directly, at the cost of a copy. A painter that rotates,
/// shears or scales unevenly, paints with an opacity or blends other than over draws directly.
struct DevicePixelStamp {
    /// Pictures kept per thread; a new one then takes the place of the one drawn longest ago.
    static constexpr std::size_t kept = 32;

    /// Paints what `draw` paints on a painter in its default state (it sets its own hints, pens
    /// and brushes) through the picture kept for `key`, the size of `bounds`, the painter's scale
    /// and the place of `bounds` within a device pixel. `draw` must stay within `bounds` but for
    /// its antialiased edge, and draw the same relative to `bounds` for one key; it draws in the
    /// painter's coordinates, at the place it is given.
    static void paint(QPainter& painter, const QRectF& bounds, const QByteArray& key,
                      const std::function<void(QPainter&)>& draw);

    /// A key: the kind of shape and the exact values it is drawn from (sizes, widths, colours as
    /// their `rgba()`), cheap to make on every paint.
    static QByteArray key(const char* kind, std::initializer_list<double> values);
};

}  // namespace vexo
