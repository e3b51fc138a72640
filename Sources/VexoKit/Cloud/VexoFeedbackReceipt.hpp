#pragma once

#include <cstdint>
#include <string>

namespace vexo {

/// What the feedback endpoint answered to a successful upload.
struct VexoFeedbackReceipt {
    std::string referenceCode;
    std::int64_t attachmentsCount = 0;
    /// The text shown to the user.
    std::string message;

    bool operator==(const VexoFeedbackReceipt&) const = default;
};

}  // namespace vexo
