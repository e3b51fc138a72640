#pragma once

#include <string>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"

namespace vexo::testing {

/// The document with every fan-curve identifier zeroed, so that two default documents made
/// at different times compare equal.
inline KesraAppConfiguration withoutCurveIDs(KesraAppConfiguration configuration) {
    for (auto& point : configuration.fanControl.curvePoints) point.id = UUID{};
    return configuration;
}

/// The text within `limit` that takes the most room in a JSON file: every character but the last
/// a control character (one byte, written as the six of "\u0001"), the last a letter with as many
/// combining marks as the byte budget leaves room for.
inline std::string widestText(TextLengthLimit limit) {
    std::string text(limit.characters - 1, '\x01');
    text += 'e';
    while (text.size() + 2 <= limit.maxBytes()) text += "\xCC\x81";  // U+0301 COMBINING ACUTE ACCENT
    return text;
}

}  // namespace vexo::testing
