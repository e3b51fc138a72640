#pragma once

#include <string_view>

namespace vexo {

/// The live dashboard the LAN telemetry server answers at "/": one self-contained page (inline
/// style and script, no other file) that polls "/api/snapshot" once a second and fills itself
/// in place. Every text from the snapshot goes into the page as text, never as markup.
struct LANDashboardPage {
    /// The page, UTF-8.
    static std::string_view html();
};

}  // namespace vexo
