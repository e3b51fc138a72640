#pragma once

// The application's tray items as a panel shows them, read from the screen's pixels: the panel's
// colour is the strip's most common one, an item is a run of columns holding other colours (its
// chip or its ink), apart from the next by at least three columns of panel, and what it shows is
// told by two colours, the brand mark's green and the network cell's cyan. Works for any panel a
// test can read the pixels of (an X screen through xcb here); GNOME Shell's panel is asked
// instead (see GnomeShellSession).

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vexo::testing {

/// One item in a row of the panel.
struct TrayRowItem {
    int left = 0;
    int right = 0;
    bool green = false;
    bool cyan = false;

    int centre() const { return (left + right) / 2; }
    /// "brand" (green alone), "network" (cyan alone), or "cpu" (neither, or both).
    std::string kind() const { return green && !cyan ? "brand" : cyan && !green ? "network" : "cpu"; }
};

/// Pixels of a rectangle of the screen, red, green and blue a byte each, row by row.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* pixel(int column, int row) const {
        return rgb.data() + 3 * (static_cast<std::size_t>(row) * width + column);
    }

    /// The items in the area, left to right (in screen coordinates).
    std::vector<TrayRowItem> items() const {
        std::vector<TrayRowItem> found;
        if (width <= 0 || height <= 0) return found;
        std::map<std::uint32_t, int> counts;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const std::uint8_t* p = pixel(column, row);
                ++counts[(std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]];
            }
        }
        const auto panel = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                           })->first;
        const int panelRGB[3] = {int(panel >> 16), int((panel >> 8) & 0xff), int(panel & 0xff)};
        int blank = 3;
        for (int column = 0; column < width; ++column) {
            bool ink = false, green = false, cyan = false;
            for (int row = 0; row < height; ++row) {
                const std::uint8_t* p = pixel(column, row);
                const int distance =
                    std::abs(p[0] - panelRGB[0]) + std::abs(p[1] - panelRGB[1]) + std::abs(p[2] - panelRGB[2]);
                ink = ink || distance > 60;
                // The brand mark's green or teal (for a light panel), and the network cell's cyan
                // or blue: well above red, one above the other.
                green = green || (p[1] >= 100 && p[1] > p[0] + 60 && p[1] > p[2] + 10);
                cyan = cyan || (p[2] >= 100 && p[2] > p[0] + 60 && p[2] > p[1]);
            }
            if (!ink) {
                ++blank;
                continue;
            }
            if (blank >= 3) found.push_back({x + column, x + column});
            blank = 0;
            TrayRowItem& item = found.back();
            item.right = x + column;
            item.green = item.green || green;
            item.cyan = item.cyan || cyan;
        }
        return found;
    }

    /// The items' kinds, left to right: "brand, network, cpu".
    std::string row() const {
        std::string text;
        for (const auto& item : items()) text += (text.empty() ? "" : ", ") + item.kind();
        return text;
    }
};

/// The pixels of a rectangle of an X display's screen; empty when they cannot be read.
inline ScreenArea readScreenArea(const std::string& display, int x, int y, int width, int height) {
    ScreenArea area{x, y, width, height, {}};
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                                              static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                                              static_cast<std::uint16_t>(height), ~0u),
                                nullptr),
            &std::free);
        // 32 bits a pixel, blue first.
        if (image && xcb_get_image_data_length(image.get()) >= width * height * 4) {
            const std::uint8_t* data = xcb_get_image_data(image.get());
            area.rgb.resize(3 * static_cast<std::size_t>(width) * height);
            for (int index = 0; index < width * height; ++index) {
                area.rgb[3 * index] = data[4 * index + 2];
                area.rgb[3 * index + 1] = data[4 * index + 1];
                area.rgb[3 * index + 2] = data[4 * index];
            }
        }
    }
    xcb_disconnect(connection);
    if (area.rgb.empty()) area.width = area.height = 0;
    return area;
}

}  // namespace vexo::testing
