#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace vexo {

/// QR codes as images for other devices' cameras.
struct QRCodeImage {
    /// A black-on-white QR code of `text` (byte mode, error correction level M) with the standard
    /// quiet zone of four modules, scaled without smoothing to exactly `side` × `side` pixels
    /// (rounded): below one pixel per module, neighbouring modules merge. A side that rounds to
    /// nothing, is not a number, or is too large to allocate gives an empty (null) image.
    /// Nothing when the text can't be encoded.
    static std::optional<QImage> make(const std::string& text, double side);
};

}  // namespace vexo
