#pragma once

#include <vector>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

namespace vexo {

/// The notch island: a band across the camera housing with fixed readings on a wing to either
/// side and a black gap over the housing (a thin divider on a screen without one).
struct HUDNotchIslandPresenter {
    struct Geometry {
        /// The published housing is wider than 80 points.
        bool hasNotch = false;
        /// The housing's width + 8, limited to 160…260 (only with a housing).
        double gapWidth = 0;
        /// The housing's height limited to 30…40, or 30 without one.
        double height = 30;
        bool operator==(const Geometry&) const = default;
    };

    struct Model {
        Geometry geometry;
        /// CPU, the clock (unlabelled) when known, TMP.
        std::vector<HUDReading> leftWing;
        /// RAM, VM (with VexoMemra and the metric enabled), GPU, then power (unlabelled) or else
        /// the fan ("F").
        std::vector<HUDReading> rightWing;
        bool operator==(const Model&) const = default;
    };

    static Geometry geometry(double notchWidth, double notchHeight);
    static Model present(const DesktopHUDInput& input);
};

}  // namespace vexo
