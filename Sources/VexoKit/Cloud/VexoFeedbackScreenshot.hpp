#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One image attached to a feedback report.
struct VexoFeedbackScreenshot {
    UUID id;
    /// The name sent with the upload (the upload removes quotes and line breaks from it).
    std::string filename;
    /// "image/png", "image/jpeg", …
    std::string mimeType;
    /// The image bytes.
    std::string data;

    bool operator==(const VexoFeedbackScreenshot&) const = default;

    /// The size of `data` as a file size: decimal units, "Zero KB", "1 byte", "512 bytes",
    /// "14 KB", "1.5 MB", "2.25 GB".
    std::string formattedSize() const;
    /// The rule of formattedSize() for any byte count.
    static std::string fileSizeText(std::int64_t bytes);
};

}  // namespace vexo
