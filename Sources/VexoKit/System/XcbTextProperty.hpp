#pragma once

#include <cstdint>
#include <string>

#include <xcb/xcb.h>

namespace vexo {

/// Reads a window's text properties whole and decodes each as its type says (`X11Text`), so that
/// the program only ever holds valid UTF-8 of them, whatever bytes the client wrote. WM_CLASS is
/// STRING by the ICCCM, yet read in whatever type a client gave it.
struct XcbTextProperty {
    /// The most of one property read: 64 KiB, far more than any class or title; a longer one is
    /// cut on a character boundary.
    static constexpr std::uint32_t maxBytes = 64 * 1024;

    /// The class half of WM_CLASS ("instance\0class\0"); empty when the window has none.
    static std::string windowClass(xcb_connection_t* connection, xcb_window_t window);
};

}  // namespace vexo
