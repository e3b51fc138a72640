#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "VexoKit/Design/Emblems/VexoEmblemImage.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// Turns an identity into pixels: the dispatcher over the artwork groups, the bitmap set up for
/// the design space, a process-wide cache of 256 images and PNG data. Safe on any thread.
struct VexoEmblemRenderer {
    /// The largest point size an image is drawn at; larger (and infinite) sizes draw at this.
    static constexpr double maximumPointSize = 1024;
    /// The largest bitmap `pngData` makes.
    static constexpr int maximumPixelSize = 8192;
    static constexpr int cacheLimit = 256;

    /// Draws the identity's emblem into a painter set up for the 100 × 100 design space.
    static bool drawFlatEmblem(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone);

    /// An n × n bitmap of the emblem on the white-glass tone: the design space's centre on the
    /// bitmap's centre, 60 units spanning 88 % of it. Null for n outside 1…maximumPixelSize.
    static QImage bitmap(VexoAppIdentity identity, int pixelSize);

    /// The point size an image is drawn at: at least 10, at most `maximumPointSize`.
    static double effectivePointSize(double pointSize);
    /// Pixels for a request: point size × scale (clamped to 1…3; not a number counts as 3),
    /// rounded half away from zero, at least 16.
    static int pixelCount(double pointSize, double scale);
    /// "<raw id>_<pixels>_glass" or "…_tpl".
    static QString cacheKey(VexoAppIdentity identity, int pixels, bool asTemplate);

    /// The cached image for the key of this request, drawn on a miss. Requests with equal pixel
    /// counts share one image, whose point size is that of the first request.
    static std::shared_ptr<const VexoEmblemImage> image(VexoAppIdentity identity, double pointSize, double scale,
                                                        bool asTemplate);
    /// The cached image under `key`, if any (no drawing).
    static std::shared_ptr<const VexoEmblemImage> cached(const QString& key);

    /// The emblem as PNG bytes, a square of `pixelSize`; empty when no bitmap can be made.
    static QByteArray pngData(VexoAppIdentity identity, int pixelSize);
};

}  // namespace vexo
