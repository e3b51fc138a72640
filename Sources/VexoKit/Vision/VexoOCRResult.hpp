#pragma once

#include <string>
#include <vector>

#include "VexoKit/Vision/VexoOCRLine.hpp"

namespace vexo {

/// The lines recognised in one image, in the order the engine reported them.
struct VexoOCRResult {
    std::vector<VexoOCRLine> lines;

    /// Every line's text, one line feed between lines (none after the last).
    std::string fullText() const;

    bool operator==(const VexoOCRResult&) const = default;
};

}  // namespace vexo
