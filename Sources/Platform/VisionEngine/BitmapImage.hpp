#pragma once

#include <cstdint>
#include <vector>

namespace vexo::platform {

/// A decoded bitmap: `width` × `height` pixels of 8-bit red, green, blue and alpha (not
/// premultiplied), rows from top to bottom without padding.
struct BitmapImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool isValid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    bool operator==(const BitmapImage&) const = default;
};

}  // namespace vexo::platform
