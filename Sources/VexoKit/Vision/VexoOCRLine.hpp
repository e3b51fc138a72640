#pragma once

#include <string>

#include "Platform/VisionEngine/VisionEngine.hpp"

namespace vexo {

/// One recognised line of text.
struct VexoOCRLine {
    std::string text;
    /// In normalised image coordinates (0 to 1, origin at the lower left).
    platform::VisionEngine::NormalizedRect boundingBox;
    /// 0 to 1.
    float confidence = 0;

    bool operator==(const VexoOCRLine&) const = default;
};

}  // namespace vexo
