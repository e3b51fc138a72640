#include "VexoKesraCore/Models/TextLengthLimit.hpp"

#include <vector>

#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string_view TextLengthLimit::prefix(std::string_view text) const {
    // Every character takes at least one byte, so a text of no more bytes than characters fits.
    if (text.size() <= characters) return text;
    const std::size_t budget = maxBytes();
    thread_local std::vector<std::size_t> boundaries;
    Graphemes::boundaries(text, boundaries);
    // boundaries[i] is where character i ends, for i from 1.
    std::size_t end = 0;
    for (std::size_t i = 1; i < boundaries.size() && i <= characters && boundaries[i] <= budget; ++i)
        end = boundaries[i];
    if (end == 0 && !text.empty()) {
        // A first character beyond the byte budget: cut it at the last code point that fits.
        end = budget;
        while (end > 0 && isContinuationByte(text[end])) --end;
    }
    return text.substr(0, end);
}

}  // namespace vexo
