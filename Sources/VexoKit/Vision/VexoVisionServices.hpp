#pragma once

#include <array>
#include <string>
#include <vector>

#include "Platform/VisionEngine/BitmapImage.hpp"
#include "Platform/VisionEngine/VisionEngine.hpp"
#include "Platform/VisionEngine/VisionError.hpp"
#include "VexoKit/Vision/VexoOCRResult.hpp"

namespace vexo {

/// The kit's image services: text recognition, feature prints and image offsets. Synchronous and
/// stateless; every operation takes the engine to use, by default this machine's own.
struct VexoVisionServices {
    static constexpr const char* errorDomain = "VexoVisionServices";

    /// The text lines of `image`. Tries the chosen level with the engine's choice of device, then
    /// the chosen level on the CPU, then the fast level on the CPU, and returns the first pass
    /// that succeeds; when all fail, throws the last pass's platform::VisionError.
    static VexoOCRResult recognizeText(const platform::BitmapImage& image, const std::vector<std::string>& languages,
                                       bool accurate, platform::VisionEngine& engine = defaultEngine());

    /// The image's feature print. Throws platform::VisionError: the engine's, or the
    /// "VexoVisionServices" error with code 1 when the engine delivers none (always, on Linux).
    static platform::VisionEngine::FeaturePrintObservation featurePrint(
        const platform::BitmapImage& image, platform::VisionEngine& engine = defaultEngine());

    /// How far `from` is shifted against `to` as (dx, dy); the zero vector when the engine finds
    /// no alignment. Throws the engine's platform::VisionError.
    static std::array<double, 2> translationalOffset(const platform::BitmapImage& from, const platform::BitmapImage& to,
                                                     platform::VisionEngine& engine = defaultEngine());

    /// This machine's engine (Tesseract).
    static platform::VisionEngine& defaultEngine();
};

}  // namespace vexo
