/*
 * Maps a temperature or a thermal state onto the kit's status colours, using a shared cyan for the
 * band between fine and warning.
 */
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"

#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {
// The cyan of the warm-but-fine band, made from its components (the same as `accentCyan`).
QColor cyan() {
    QColor c;
    c.setRgbF(56.0f / 255.0f, 232.0f / 255.0f, 1.0f, 1.0f);
    return c;
}
}  // namespace

QColor KesraColorSemantics::forTemperature(std::optional<double> celsius) {
    if (!celsius) return VexoGlassTokens::textSecondary();
    // A NaN fails every comparison below and falls through to `success`.
    if (*celsius >= 88) return VexoGlassTokens::danger();
    if (*celsius >= 72) return VexoGlassTokens::warning();
    if (*celsius >= 55) return cyan();
    return VexoGlassTokens::success();
}

QColor KesraColorSemantics::forThermalState(SystemThermalState state) {
    switch (state) {
        case SystemThermalState::nominal: return VexoGlassTokens::success();
        case SystemThermalState::fair: return cyan();
        case SystemThermalState::serious: return VexoGlassTokens::warning();
        case SystemThermalState::critical: return VexoGlassTokens::danger();
    }
    // Reached only for a value outside the four named states.
    return VexoGlassTokens::success();
}

}  // namespace vexo
