#include "VexoKesraApp/ViewModels/QRCodeImage.hpp"

#include <qrencode.h>

#include <climits>
#include <cmath>
#include <memory>

namespace vexo {

std::optional<QImage> QRCodeImage::make(const std::string& text, double side) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return std::nullopt;
    constexpr long long quietZone = 4;
    const long long width = code->width;
    const long long modules = width + 2 * quietZone;
    // Exactly the side asked for; a side that rounds to nothing, or is not a number, draws nothing.
    if (!(side >= 0.5)) return QImage();
    const double rounded = std::round(side);
    if (rounded > static_cast<double>(INT_MAX)) return QImage();
    const int pixels = static_cast<int>(rounded);

    // Too large to allocate: Qt gives a null image, which is returned as it is.
    QImage image(pixels, pixels, QImage::Format_Grayscale8);
    if (image.isNull()) return image;
    for (int y = 0; y < pixels; ++y) {
        uchar* row = image.scanLine(y);
        // Each pixel shows the module under it; below one pixel per module, neighbours merge.
        const long long moduleY = static_cast<long long>(y) * modules / pixels - quietZone;
        for (int x = 0; x < pixels; ++x) {
            const long long moduleX = static_cast<long long>(x) * modules / pixels - quietZone;
            const bool inside = moduleX >= 0 && moduleY >= 0 && moduleX < width && moduleY < width;
            const bool dark = inside && (code->data[moduleY * width + moduleX] & 1) != 0;
            row[x] = dark ? 0 : 255;
        }
    }
    return image;
}

}  // namespace vexo
