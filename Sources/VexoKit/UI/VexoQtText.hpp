#pragma once

#include <string_view>

#include <QString>

namespace vexo {

/// The core's text (UTF-8 bytes) as Qt's string, for a label or a tool tip.
inline QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vexo
