/*
 * Forwards trimming to the shared Unicode text utility.
 */
#include "VexoKesraCore/Readers/ReaderText.hpp"

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

std::string_view ReaderText::trimWhitespaceAndNewlines(std::string_view text) {
    return UnicodeText::trimWhitespaceAndNewlines(text);
}

}  // namespace vexo
