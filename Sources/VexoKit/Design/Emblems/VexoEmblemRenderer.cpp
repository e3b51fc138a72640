/*
 * Dispatches an identity to the artwork group that draws it, renders it into a square bitmap on
 * the white-glass tone, and caches the rendered images process-wide. `image` turns the point size
 * and scale into a pixel count and a key, then either returns the cached image or draws a new one
 * through `bitmap` and `drawFlatEmblem`. The cache and its mutex live in one function-local
 * static, and every cache read or write holds that lock. `pngData` encodes a bitmap without using
 * the cache.
 */
#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QBuffer>
#include <QCache>
#include <QPainter>

#include "VexoKit/Design/Emblems/VexoEmblemArtworkMedia.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemArtworkProductivity.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemArtworkSystemNet.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemPrimitive.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"
#include "VexoKit/Design/Emblems/VexoFlatDraw.hpp"

namespace vexo {
namespace {

using CachedImage = std::shared_ptr<const VexoEmblemImage>;

// QCache owns each heap-allocated shared_ptr it is given and deletes it on eviction; an image
// already handed out stays alive through its other shared_ptr copies.
struct ImageCache {
    std::mutex mutex;
    // Each insert costs 1, so the cache holds at most `cacheLimit` images.
    QCache<QString, CachedImage> images{VexoEmblemRenderer::cacheLimit};
};

ImageCache& cache() {
    static ImageCache shared;
    return shared;
}

// This relies on the order that `position` gives the identities: every identity from vexoGlance
// through vexoPrint, both ends included, counts as media.
bool isMedia(VexoAppIdentity identity) {
    const int at = position(identity);
    return at >= position(VexoAppIdentity::vexoGlance) && at <= position(VexoAppIdentity::vexoPrint);
}

/// The screen on its stand with a play triangle and a dot.
void drawAtelier(QPainter& painter, const VexoEmblemTone& tone) {
    using Primitive = VexoEmblemPrimitive;
    VexoFlatDraw::displayFrame(painter, tone);
    const Primitive details[] = {Primitive::figure("M 43 34 L 60 44.5 L 43 55 Z", Primitive::Ink::primary),
                                 Primitive::circle(67, 55, 4, Primitive::Ink::accent)};
    Primitive::draw(painter, tone, details);
}

}  // namespace

// The productivity group is tried first, and the system and network group last. A media identity
// always reports true, while the result of the last group is passed through.
bool VexoEmblemRenderer::drawFlatEmblem(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone) {
    if (VexoEmblemArtworkProductivity::draw(identity, painter, tone)) return true;
    if (isMedia(identity)) {
        if (identity == VexoAppIdentity::vexoAtelier) {
            drawAtelier(painter, tone);
        } else {
            VexoEmblemArtworkMedia::draw(identity, painter, tone);
        }
        return true;
    }
    return VexoEmblemArtworkSystemNet::draw(identity, painter, tone);
}

QImage VexoEmblemRenderer::bitmap(VexoAppIdentity identity, int pixelSize) {
    // Sizes outside 1…maximumPixelSize give a null image, as does an allocation that fails.
    if (pixelSize < 1 || pixelSize > maximumPixelSize) return {};
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double n = pixelSize;
    // Scales the design units so that 60 of them span 88 % of the bitmap. Example: n = 100 gives s
    // ≈ 1.467, so 60 units cover 88 pixels.
    const double s = n * 0.88 / 60;
    painter.translate(n / 2, n / 2);
    painter.scale(s, s);  // the image is y-down already, like the design space
    // With the two translations, the design point (50, 50) lands on the bitmap's centre.
    painter.translate(-50, -50);
    drawFlatEmblem(identity, painter, VexoEmblemTone::whiteGlass());
    // Ends painting before the image is returned, so every stroke is already in the pixels.
    painter.end();
    return image;
}

double VexoEmblemRenderer::effectivePointSize(double pointSize) {
    // Without this, a NaN would pass through `std::clamp` unchanged.
    if (std::isnan(pointSize)) return 10;
    return std::clamp(pointSize, 10.0, maximumPointSize);
}

int VexoEmblemRenderer::pixelCount(double pointSize, double scale) {
    const double k = std::isnan(scale) ? 3 : std::clamp(scale, 1.0, 3.0);
    // Example: 16 points at a scale of 2 gives 32 pixels; 5 points at a scale of 1 becomes 10 × 1
    // = 10, which is raised to 16.
    return std::max(16, static_cast<int>(std::round(effectivePointSize(pointSize) * k)));
}

// The template flag changes only the key and `isTemplate`; the pixels are drawn the same way
// either way.
QString VexoEmblemRenderer::cacheKey(VexoAppIdentity identity, int pixels, bool asTemplate) {
    return QString::fromLatin1(rawValue(identity).data(), static_cast<qsizetype>(rawValue(identity).size())) + u'_' +
           QString::number(pixels) + QLatin1String(asTemplate ? "_tpl" : "_glass");
}

std::shared_ptr<const VexoEmblemImage> VexoEmblemRenderer::cached(const QString& key) {
    auto& shared = cache();
    const std::lock_guard lock(shared.mutex);
    const CachedImage* hit = shared.images.object(key);
    return hit != nullptr ? *hit : nullptr;
}

std::shared_ptr<const VexoEmblemImage> VexoEmblemRenderer::image(VexoAppIdentity identity, double pointSize,
                                                                 double scale, bool asTemplate) {
    const double points = effectivePointSize(pointSize);
    const int pixels = pixelCount(pointSize, scale);
    const QString key = cacheKey(identity, pixels, asTemplate);
    // Drawing happens outside the lock, so a slow render does not block lookups on other threads.
    if (auto hit = cached(key)) return hit;

    auto made = std::make_shared<VexoEmblemImage>();
    made->pixels = bitmap(identity, pixels);
    // Example: 16 points at a scale of 2 gives 32 pixels and a device pixel ratio of 2.
    made->pixels.setDevicePixelRatio(pixels / points);
    made->pointSize = points;
    made->isTemplate = asTemplate;

    auto& shared = cache();
    const std::lock_guard lock(shared.mutex);
    // Another thread may have drawn the same key meanwhile: keep the first.
    if (const CachedImage* raced = shared.images.object(key)) return *raced;
    CachedImage result = made;
    // The cache takes ownership of this new shared_ptr; `result` is a separate reference that goes
    // to the caller.
    shared.images.insert(key, new CachedImage(result));
    return result;
}

QByteArray VexoEmblemRenderer::pngData(VexoAppIdentity identity, int pixelSize) {
    const QImage image = bitmap(identity, pixelSize);
    if (image.isNull()) return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Writing into the QBuffer fills `data`; if encoding fails, an empty array is returned instead
    // of a partial one.
    if (!image.save(&buffer, "PNG")) return {};
    return data;
}

}  // namespace vexo
