#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"

namespace vexo::testing {

/// The document with every fan-curve identifier zeroed, so that two default documents made
/// at different times compare equal.
inline KesraAppConfiguration withoutCurveIDs(KesraAppConfiguration configuration) {
    for (auto& point : configuration.fanControl.curvePoints) point.id = UUID{};
    return configuration;
}

/// `piece` `times` over.
inline std::string repeatedText(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

/// A rule name as long as an older build let the user type it (a text field's default maximum,
/// 32,767 characters) in CJK, three bytes each.
inline std::string olderBuildsLongestName() {
    return repeatedText("\xE6\xBC\xA2", 32767);  // 漢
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
