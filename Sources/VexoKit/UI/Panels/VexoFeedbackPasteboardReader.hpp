#pragma once

#include <optional>

#include "VexoKit/Cloud/VexoFeedbackScreenshot.hpp"
#include "VexoKit/UI/Panels/VexoClipboard.hpp"
#include "VexoKit/Utilities/Date.hpp"

namespace vexo {

/// Takes a screenshot for a feedback report from the clipboard as a PNG attachment.
struct VexoFeedbackPasteboardReader {
    /// PNG data that is not empty, as it is; else TIFF data re-encoded as PNG; else any image the
    /// clipboard offers, re-encoded as PNG. Named "clipboard-" + whole Unix seconds of `now` +
    /// ".png", typed "image/png", with a fresh identifier. None when no step gives PNG bytes.
    static std::optional<VexoFeedbackScreenshot> read(const VexoClipboard& clipboard, Date now);
};

}  // namespace vexo
