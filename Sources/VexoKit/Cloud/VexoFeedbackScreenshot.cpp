#include "VexoKit/Cloud/VexoFeedbackScreenshot.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// `value` with `decimals` digits after the point, trailing zeros (and a bare point) dropped.
std::string trimmedFixed(double value, int decimals) {
    std::string text = CLocaleFormat::fixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

std::string VexoFeedbackScreenshot::formattedSize() const {
    return fileSizeText(static_cast<std::int64_t>(data.size()));
}

std::string VexoFeedbackScreenshot::fileSizeText(std::int64_t bytes) {
    if (bytes <= 0) return "Zero KB";
    if (bytes == 1) return "1 byte";
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    const double value = static_cast<double>(bytes);
    // Each unit shows as many decimals as the file sizes of the desktop do: none for KB, one for
    // MB, two above. A count that rounds up to 1000 of a unit moves on to the next one.
    if (std::round(value / 1e3) < 1000) return trimmedFixed(value / 1e3, 0) + " KB";
    if (std::round(value / 1e5) < 10000) return trimmedFixed(value / 1e6, 1) + " MB";
    if (std::round(value / 1e7) < 100000) return trimmedFixed(value / 1e9, 2) + " GB";
    return trimmedFixed(value / 1e12, 2) + " TB";
}

}  // namespace vexo
