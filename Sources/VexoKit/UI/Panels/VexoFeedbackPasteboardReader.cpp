/*
 * Turns the clipboard's image into a feedback screenshot attachment. It tries PNG bytes as they
 * are, then TIFF data decoded and re-encoded as PNG, then any image the clipboard offers,
 * re-encoded as PNG. The first non-empty result gets a fresh identifier and a name built from the
 * timestamp.
 */
#include "VexoKit/UI/Panels/VexoFeedbackPasteboardReader.hpp"

#include <cmath>

#include <QBuffer>
#include <QImage>

namespace vexo {

namespace {

std::optional<std::string> pngBytes(const QImage& image) {
    // A null image, a failed encode or empty output all give none, which moves readPNG on to its
    // next step.
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

std::optional<std::string> readPNG(const VexoClipboard& clipboard) {
    if (const QByteArray png = clipboard.data(QStringLiteral("image/png")); !png.isEmpty()) return png.toStdString();
    if (const QByteArray tiff = clipboard.data(QStringLiteral("image/tiff")); !tiff.isEmpty()) {
        // TIFF data that fails to decode gives a null image, so the search falls through to the
        // clipboard's image.
        if (auto bytes = pngBytes(QImage::fromData(tiff, "TIFF"))) return bytes;
    }
    return pngBytes(clipboard.image());
}

}  // namespace

std::optional<VexoFeedbackScreenshot> VexoFeedbackPasteboardReader::read(const VexoClipboard& clipboard, Date now) {
    auto bytes = readPNG(clipboard);
    if (!bytes) return std::nullopt;
    const double seconds = unixSeconds(now);
    // Non-finite times, or times beyond what a long long holds, are named with 0. The rest are
    // truncated toward zero, so -1.5 becomes -1.
    const long long whole = std::isfinite(seconds) && std::fabs(seconds) < 9e18 ? static_cast<long long>(std::trunc(seconds)) : 0;
    return VexoFeedbackScreenshot{UUID::random(), "clipboard-" + std::to_string(whole) + ".png", "image/png",
                                  std::move(*bytes)};
}

}  // namespace vexo
