#include "VexoKesraApp/ViewModels/QRCodeImage.hpp"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vexo {

std::optional<QImage> QRCodeImage::make(const std::string& text, double side) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return std::nullopt;
    constexpr int quietZone = 4;
    const int modules = code->width + 2 * quietZone;
    const int pixels = std::max(modules, std::isfinite(side) ? static_cast<int>(std::lround(side)) : 0);

    QImage image(pixels, pixels, QImage::Format_Grayscale8);
    for (int y = 0; y < pixels; ++y) {
        uchar* row = image.scanLine(y);
        const int moduleY = y * modules / pixels - quietZone;
        for (int x = 0; x < pixels; ++x) {
            const int moduleX = x * modules / pixels - quietZone;
            const bool inside = moduleX >= 0 && moduleY >= 0 && moduleX < code->width && moduleY < code->width;
            const bool dark = inside && (code->data[moduleY * code->width + moduleX] & 1) != 0;
            row[x] = dark ? 0 : 255;
        }
    }
    return image;
}

}  // namespace vexo
