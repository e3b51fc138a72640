#include "VexoKit/Vision/VexoOCRResult.hpp"

namespace vexo {

std::string VexoOCRResult::fullText() const {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i].text;
    }
    return text;
}

}  // namespace vexo
