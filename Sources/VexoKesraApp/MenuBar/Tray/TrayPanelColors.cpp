/*
 * Reads an XEmbed tray's colour property into its foreground colour, then judges the panel dark or
 * light from that colour's luminance.
 */
#include "VexoKesraApp/MenuBar/Tray/TrayPanelColors.hpp"

namespace vexo {

std::optional<TrayPanelColors> TrayPanelColors::fromCardinals(const std::vector<std::uint32_t>& values) {
    constexpr std::uint32_t full = 65535;
    // Fewer than three values, or any value above 65535, give none rather than a colour wrapped
    // into 16 bits by the casts.
    if (values.size() < 3) return std::nullopt;
    for (std::size_t index = 0; index < 3; ++index) {
        if (values[index] > full) return std::nullopt;
    }
    return TrayPanelColors{QColor::fromRgba64(static_cast<quint16>(values[0]), static_cast<quint16>(values[1]),
                                              static_cast<quint16>(values[2]))};
}

TrayAppearance TrayPanelColors::appearance() const {
    // Rec. 709 weights applied to the stored channels, not linearised ones: white text gives 1.0,
    // and so does a dark panel; black gives 0, a light one.
    const double luminance = 0.2126 * foreground.redF() + 0.7152 * foreground.greenF() + 0.0722 * foreground.blueF();
    return luminance >= 0.5 ? TrayAppearance::dark : TrayAppearance::light;
}

}  // namespace vexo
